// The step tutorial: one car at a time, a pointer showing the swipe, and only the shown swipe
// accepted.

#include "game/tutorial/TutorialController.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/UiWalk.h"
#include "game/camera/CameraController.h"
#include "game/flow/GameUIController.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/parking/MovableController.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

REGISTER_COMPONENT(TutorialController);

namespace {
engine::StaticReset resetTutorialController([] {
  TutorialController::instance = nullptr;
  TutorialController::steps.clear();
  TutorialController::tutorial = nullptr;
  TutorialController::CurrentStepId = -1;
  TutorialController::pointerCase = {};
  TutorialController::SetActive(false);
});

engine::Camera* BoardCamera() {
  engine::Camera* camera = CameraController::MainCamera();
  return camera ? camera : engine::Camera::main();
}
}  // namespace

TutorialController::TutorialController() {
  CurrentStepId = -1;
  steps.clear();
}

void TutorialController::Serialize(engine::Archive& ar) {
  ar("tutorialCanvas", tutorialCanvas)("tutorialCanvasRect", tutorialCanvasRect)("pointerImage", pointerImage);
  if (ar.IsWriting()) {
    bool active = active_;
    int step = CurrentStepId;
    ar("Active", active)("CurrentStepId", step);
  }
}

void TutorialController::Awake() {
  instance = this;
  CurrentStepId = -1;
  steps.clear();
  if (!database) database = &engine::Runtime::Current().Service<LevelDatabaseService>().tutorials;
}

void TutorialController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

const TutorialDatabase* TutorialController::Database() { return instance ? instance->database : nullptr; }
engine::GameObject* TutorialController::TutorialCanvas() { return instance ? instance->tutorialCanvas.Get() : nullptr; }
engine::ui::RectTransform* TutorialController::TutorialCanvasRect() {
  return instance ? instance->tutorialCanvasRect : nullptr;
}
engine::ui::Image* TutorialController::PointerImage() { return instance ? instance->pointerImage : nullptr; }

void TutorialController::EnableCanvas(bool value) {
  if (engine::GameObject* canvas = TutorialCanvas()) canvas->SetActive(value);
}

void TutorialController::StopPointer() {
  if (instance) instance->StopAllCoroutines();
  pointerCase.Kill();
}

void TutorialController::Init(const Level* level) {
  StopPointer();
  const TutorialDatabase* db = Database();
  tutorial = db && level ? db->Find(level) : nullptr;
  active_ = tutorial != nullptr;
  steps.clear();
  CurrentStepId = -1;
  EnableCanvas(active_);
  if (!active_) {
    LevelObjectsSpawner::ResetInteractables();
    return;
  }
  for (int i = 0; i < tutorial->StepsCount(); ++i) {
    const TutorialInfo::TutorialStep& s = tutorial->GetStep(i);
    MovableController* car = LevelObjectsSpawner::GetCar(s.carId);
    if (!car) {
      // A step without its car could never be done, and every other car would stay locked.
      engine::Debug::LogError("教程步骤的车辆不存在: " + std::to_string(s.carId) + "，教程取消");
      tutorial = nullptr;
      active_ = false;
      steps.clear();
      EnableCanvas(false);
      LevelObjectsSpawner::ResetInteractables();
      return;
    }
    steps.push_back({car, s.direction});
  }
  CurrentStepId = 0;
  SetInteractables();
  // No replay or skip in the middle of the lesson. (The shop button stays where the level put
  // it: it stands over the top of the lot, where it would take the swipes meant for cars.)
  if (GameUIController* menu = UIController::GameUI())
    for (engine::ui::Button* b : {menu->replayButton, menu->skipButton})
      if (b) b->gameObject()->SetActive(false);
}

MovableController* TutorialController::CurrentCar() {
  if (CurrentStepId < 0 || CurrentStepId >= static_cast<int>(steps.size())) return nullptr;
  return steps[static_cast<size_t>(CurrentStepId)].movable.Get();
}

void TutorialController::SetInteractables() {
  MovableController* car = CurrentCar();
  if (!car) return;
  LevelObjectsSpawner::SetInteractables(car);
  if (instance) instance->StartCoroutine(PointerAnimation());
}

bool TutorialController::PointerPath(Vector2& from, Vector2& to) {
  MovableController* car = CurrentCar();
  engine::Camera* camera = BoardCamera();
  engine::ui::RectTransform* canvas = TutorialCanvasRect();
  if (!car || !camera || !canvas) return false;
  // The canvases are fitted to the screen when they are drawn or touched; a size read between
  // (a run without a window) must see the same fit.
  engine::ui::RefreshLayout(engine::Runtime::Current());
  const Vector2 size = canvas->size();
  auto toCanvas = [&](Vector3 world) {
    Vector3 s = camera->WorldToScreenPoint(world + Vector3{0, 1, 0});
    return Vector2{s.x / static_cast<float>(engine::Screen::width) * size.x,
                   s.y / static_cast<float>(engine::Screen::height) * size.y};
  };
  const Vector2 a = toCanvas(car->ForwardPosition());
  const Vector2 b = toCanvas(car->BackPosition());
  bool swap = false;
  switch (steps[static_cast<size_t>(CurrentStepId)].direction) {
    case SwipeDirection::Left:
      swap = a.x > b.x;
      break;
    case SwipeDirection::Top:
      swap = a.y < b.y;
      break;
    case SwipeDirection::Right:
      swap = a.x < b.x;
      break;
    case SwipeDirection::Down:
      swap = a.y > b.y;
      break;
  }
  from = swap ? a : b;
  to = swap ? b : a;
  return true;
}

namespace {
// How far the pointer is along its way, 0 to 1 (the move tween's value).
float pointerProgress = 0;

// Puts the pointer `t` of the way along the current step's path, as the car is seen now: the
// camera may still be turning towards the lot while the first round runs.
void PlacePointer(engine::ui::RectTransform* rect, float t) {
  Vector2 from, to;
  if (rect && TutorialController::PointerPath(from, to)) rect->SetAnchoredPosition(from + (to - from) * t);
}
}  // namespace

engine::Routine TutorialController::PointerAnimation() {
  while (true) {
    engine::ui::Image* pointer = PointerImage();
    auto* rect = pointer ? dynamic_cast<engine::ui::RectTransform*>(pointer->transform()) : nullptr;
    Vector2 from, to;
    if (!rect || !PointerPath(from, to)) co_return;
    engine::Ref<engine::ui::RectTransform> place(rect);
    // The pointer follows the car on the screen, whatever the safe area is.
    rect->SetIgnoreSafeArea(true);

    // At the start, fading in.
    rect->SetAnchoredPosition(from);
    pointerCase = engine::ui::DOFade(pointer, 1, kFadeSeconds);
    for (float t = 0; t < kFadeSeconds; t += engine::Time::deltaTime()) {
      PlacePointer(place.Get(), 0);
      co_await engine::NextFrame{};
    }
    // Along the car to its end.
    pointerProgress = 0;
    pointerCase = engine::TweenService::Get()
                      .To(
                          pointer, [] { return pointerProgress; },
                          [place](float v) {
                            pointerProgress = v;
                            PlacePointer(place.Get(), v);
                          },
                          1.0f, kMoveSeconds)
                      .SetEase(engine::Ease::InOutSine);
    co_await engine::WaitForSeconds(kMoveSeconds);
    // Out, and a rest before the next round.
    pointerCase = engine::ui::DOFade(pointer, 0, kFadeSeconds);
    co_await engine::WaitForSeconds(kRestSeconds);
  }
}

SwipeDirection TutorialController::Classify(Vector2 delta) {
  if (std::fabs(delta.x) > std::fabs(delta.y)) return delta.x > 0 ? SwipeDirection::Left : SwipeDirection::Right;
  return delta.y > 0 ? SwipeDirection::Down : SwipeDirection::Top;
}

bool TutorialController::Approve(Vector2 delta) {
  if (CurrentStepId < 0 || CurrentStepId >= static_cast<int>(steps.size())) return false;
  return Classify(delta) == steps[static_cast<size_t>(CurrentStepId)].direction;
}

void TutorialController::FadePointerOut(engine::Action whenDone) {
  engine::ui::Image* pointer = PointerImage();
  if (!pointer) {
    whenDone();
    return;
  }
  pointerCase = engine::ui::DOFade(pointer, 0, kFadeSeconds).OnComplete(std::move(whenDone));
}

void TutorialController::NextStep() {
  CurrentStepId += 1;
  StopPointer();
  if (CurrentStepId < static_cast<int>(steps.size())) {
    const int step = CurrentStepId;
    FadePointerOut([step] {
      if (CurrentStepId == step) SetInteractables();
    });
    return;
  }
  CurrentStepId = -1;
  active_ = false;
  FadePointerOut([] {
    if (active_) return;  // a new level's tutorial began during the fade
    EnableCanvas(false);
    LevelObjectsSpawner::ResetInteractables();
  });
}

}  // namespace game
