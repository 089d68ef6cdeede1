// Driver verb of the tutorials: what the drag-car tutorial and the step tutorial show, so that a
// bot can follow the hand or the pointer as a player would.

#include "engine/core/DriverRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataManager.h"
#include "game/parking/MovableController.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialUI.h"

namespace game {

namespace {

engine::Json CarName(MovableController* car) { return car ? engine::Json(car->gameObject()->name) : engine::Json(); }

engine::Json DragTutorial() {
  TutorialManager* m = TutorialManager::Instance();
  TutorialUI* hand = TutorialUI::Instance();
  DataManager* data = DataManager::Instance();
  TutorialData* record = data ? data->GetTutorialData(0) : nullptr;
  return {{"running", m && m->IsDragCarTutorialRunning()},
          {"shown", hand && hand->IsShowDragCarTutorial()},
          {"done", record ? engine::Json(record->IsFinish()) : engine::Json()},
          {"car", CarName(m ? m->TutorialCar() : nullptr)}};
}

engine::Json StepTutorial() {
  engine::Json j = {{"Active", TutorialController::Active()},
                    {"CurrentStepId", TutorialController::CurrentStepId},
                    {"steps", TutorialController::steps.size()},
                    {"car", CarName(TutorialController::CurrentCar())}};
  const int id = TutorialController::CurrentStepId;
  j["direction"] = id >= 0 && id < static_cast<int>(TutorialController::steps.size())
                       ? engine::Json(SwipeDirectionName(TutorialController::steps[static_cast<size_t>(id)].direction))
                       : engine::Json();
  engine::GameObject* canvas = TutorialController::TutorialCanvas();
  j["canvas"] = canvas && canvas->activeInHierarchy();
  engine::ui::Image* pointer = TutorialController::PointerImage();
  engine::ui::RectTransform* area = TutorialController::TutorialCanvasRect();
  auto* rect = pointer ? dynamic_cast<engine::ui::RectTransform*>(pointer->transform()) : nullptr;
  if (pointer && rect && area && area->size().x > 0 && area->size().y > 0) {
    // The pointer is placed from the lower-left corner in canvas units: back to screen pixels.
    const engine::Vector2 p = rect->anchoredPosition();
    j["pointer"] = {{"screen",
                     {p.x / area->size().x * static_cast<float>(engine::Screen::width),
                      p.y / area->size().y * static_cast<float>(engine::Screen::height)}},
                    {"alpha", pointer->color.a}};
  } else {
    j["pointer"] = nullptr;
  }
  return j;
}

}  // namespace

REGISTER_DRIVER_VERB("tutorial",
                     "the drag-car tutorial (running, shown, done, car) and the step tutorial (Active, "
                     "CurrentStepId, steps, car, direction, canvas, pointer)",
                     engine::DriverArgSpec(), [](const engine::DriverArgs&, engine::Runtime&) {
                       return engine::DriverOk({{"drag", DragTutorial()}, {"step", StepTutorial()}});
                     });

}  // namespace game
