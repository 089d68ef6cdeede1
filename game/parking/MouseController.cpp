/*
 * Turns a drag of the primary mouse button into a driving direction. The press casts a ray and
 * keeps the object it hits together with the press point; the release hands the vector between the
 * two points to that object's CarController, which then moves by itself.
 */
#include "game/parking/MouseController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/parking/CarController.h"
#include "game/parking/ParkingCalls.h"

namespace game {

REGISTER_COMPONENT(MouseController);

void MouseController::Update() {
  engine::Camera* camera = parking::MainCamera();
  if (engine::Input::GetMouseButtonDown(0)) {
    engine::Debug::Log("鼠标左键按下");
    engine::RaycastHit hit;
    if (camera && engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition), hit)) {
      engine::GameObject* go = hit.transform()->gameObject();
      engine::Debug::Log("hit" + go->name);
      picked = go;
      origin = camera->WorldToScreenPoint(engine::Input::mousePosition);
    }
  }
  if (engine::Input::GetMouseButtonUp(0)) {
    engine::Debug::Log("鼠标左键弹出");
    // A release before any press has hit something has no object to steer, so it ends here.
    if (!picked || !camera) return;
    target = camera->WorldToScreenPoint(engine::Input::mousePosition);
    engine::Vector3 direction = target - origin;
    if (auto* car = picked->GetComponent<CarController>()) {
      car->GetMoveDirection(direction);
    } else {
      engine::Debug::Log("脚本不存在");
    }
  }
}

}  // namespace game
