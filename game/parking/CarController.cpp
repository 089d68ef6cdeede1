/*
 * Moves its object along a set world direction. GetMoveDirection turns a drag into a sign, and
 * from then on Update shifts the object every frame until the sign is zero again.
 */
#include "game/parking/CarController.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

REGISTER_COMPONENT(CarController);

void CarController::Serialize(engine::Archive& ar) {
  ar("moveToward", moveToward)("moveSpeed", moveSpeed)("moveDirection", moveDirection)("isArrive", isArrive);
}

void CarController::GetMoveDirection(engine::Vector3 d) {
  // Only the sign of the dot product counts, not the length of the drag. A drag at right angles
  // gives 0 and takes the first branch.
  if (engine::Vector3::Dot(moveToward, d) >= 0) {
    moveDirection = -1;
    engine::Debug::Log("向前移动");
  } else {
    moveDirection = 1;
    engine::Debug::Log("向后移动");
  }
}

void CarController::Update() {
  if (moveDirection == 0) return;
  engine::Vector3 p = transform()->position();
  transform()->SetPosition(
      engine::Vector3::MoveTowards(p, p + moveToward, moveSpeed * moveDirection * engine::Time::deltaTime()));
}

void CarController::SetIsArrive(bool value) {
  isArrive = value;
  gameObject()->SetActive(value);
}

}  // namespace game
