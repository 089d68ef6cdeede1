// Driver verb of the tutorials: what the drag-car tutorial and the step tutorial show, so that a
// bot can follow the hand or the pointer as a player would.

#include "engine/core/DriverRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWalk.h"
#include "game/data/DataManager.h"
#include "game/parking/MovableController.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialUI.h"

namespace game {

namespace {

// A null car becomes an empty Json value, so callers can pass a missing tutorial car or step car
// straight in.
engine::Json CarName(MovableController* car) { return car ? engine::Json(car->gameObject()->name) : engine::Json(); }

// Reads player record 0, the same one the tutorial manager marks on finishing. A null "done" means
// there is no record to ask, while false means the tutorial is still to be done.
engine::Json DragTutorial() {
  TutorialManager* m = TutorialManager::Instance();
  TutorialUI* hand = TutorialUI::Instance();
  DataManager* data = DataManager::Instance();
  TutorialData* record = data ? data->GetTutorialData(0) : nullptr;
  // "running" turns true before "shown": the manager's timer brings the hand in kShowDelay (0.4 s)
  // after the start, so a bot must wait for "shown" before following the hand.
  return {{"running", m && m->IsDragCarTutorialRunning()},
          {"shown", hand && hand->IsShowDragCarTutorial()},
          {"done", record ? engine::Json(record->IsFinish()) : engine::Json()},
          {"car", CarName(m ? m->TutorialCar() : nullptr)}};
}

engine::Json StepTutorial(engine::Runtime& rt) {
  engine::Json j = {{"Active", TutorialController::Active()},
                    {"CurrentStepId", TutorialController::CurrentStepId},
                    {"steps", TutorialController::steps.size()},
                    {"car", CarName(TutorialController::CurrentCar())}};
  const int id = TutorialController::CurrentStepId;
  // CurrentStepId starts at -1 and the list may be empty, so both bounds are checked before
  // indexing. With two steps, ids 0 and 1 give a direction name; -1 or 2 gives an empty value.
  j["direction"] = id >= 0 && id < static_cast<int>(TutorialController::steps.size())
                       ? engine::Json(SwipeDirectionName(TutorialController::steps[static_cast<size_t>(id)].direction))
                       : engine::Json();
  engine::GameObject* canvas = TutorialController::TutorialCanvas();
  // Also false when the canvas is missing or when a parent object is switched off.
  j["canvas"] = canvas && canvas->activeInHierarchy();
  engine::ui::Image* pointer = TutorialController::PointerImage();
  auto* rect = pointer ? dynamic_cast<engine::ui::RectTransform*>(pointer->transform()) : nullptr;
  if (pointer && rect) {
    // Where the pointer is drawn: its centre on the screen once the canvases are fitted.
    engine::ui::RefreshLayout(rt);
    engine::Vector3 c[4];
    rect->GetWorldCorners(c);
    // Corners 0 and 2 are diagonal, so their mean is the centre: (100, 200) and (180, 280) give
    // (140, 240).
    const engine::Vector3 mid = (c[0] + c[2]) * 0.5f;
    // The position is reported even for a faded pointer; alpha tells whether it can be seen.
    j["pointer"] = {{"screen", {mid.x, mid.y}}, {"alpha", pointer->color.a}};
  } else {
    j["pointer"] = nullptr;
  }
  return j;
}

}  // namespace

REGISTER_DRIVER_VERB("tutorial",
                     "the drag-car tutorial (running, shown, done, car) and the step tutorial (Active, "
                     "CurrentStepId, steps, car, direction, canvas, pointer)",
                     engine::DriverArgSpec(), [](const engine::DriverArgs&, engine::Runtime& rt) {
                       return engine::DriverOk({{"drag", DragTutorial()}, {"step", StepTutorial(rt)}});
                     });

}  // namespace game
