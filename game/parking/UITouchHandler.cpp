/*
 * Turns pointer events on the board into car drives, prop uses and presses of in-world buttons. A
 * press casts a ray from the board's camera and either spends a prop charge on the car it finds or
 * arms that car in dragData; a drag then drives the armed car and disarms it. Releases ignore the
 * armed car and act on the game's stage, behind a touch switch that presses and drags do not
 * check. Start holds back drags and releases for a while, but not presses.
 */
#include "game/parking/UITouchHandler.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/flow/TimerManager.h"
#include "game/parking/MovableController.h"
#include "game/parking/ParkingCalls.h"

namespace game {

using engine::Vector2;

REGISTER_COMPONENT(UITouchHandler);

namespace {
// One switch for the whole program, not one per handler, so panels can set it without having a
// handler at hand.
bool touchEnabled = false;
constexpr int kShortenProp = 3;
constexpr int kHyalineProp = 4;
constexpr int kLongCar = 9;

engine::StaticReset resetTouch([] {
  touchEnabled = false;
  UITouchHandler::CanReplay = false;
});
}  // namespace

bool UITouchHandler::Enabled() { return touchEnabled; }
void UITouchHandler::SetEnabled(bool value) { touchEnabled = value; }

// Creating a handler switches releases off, so SetEnabled(true) must come after construction.
UITouchHandler::UITouchHandler() { touchEnabled = false; }

void UITouchHandler::Serialize(engine::Archive& ar) {
  // Only written: reading an archive back restores none of these values.
  if (ar.IsWriting()) {
    bool on = touchEnabled;
    ar("isActive", isActive)("isMouseDown", isMouseDown)("Enabled", on);
  }
}

void UITouchHandler::Start() {
  // The timer may fire after this handler is gone. The reference is tested first because the
  // lambda also holds a bare this.
  engine::Ref<engine::GameObject> self(gameObject());
  auto* timers = TimerManager::Instance();
  if (!timers) {
    isActive = true;
    return;
  }
  timers->AddTimer(
      [self, this] {
        if (self) isActive = true;
      },
      kStartDelay);
}

MovableController* UITouchHandler::PickCar(Vector2 screen) {
  engine::Camera* camera = parking::MainCamera();
  if (!camera) return nullptr;
  engine::RaycastHit hit;
  engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
  // A see-through car is picked too, so that the player can drive it through the others: that
  // is what the prop is for. The prop checks below never apply to a car that is see-through.
  if (!engine::Physics::Raycast(ray, hit, kPickRayLength, engine::LayerMask::GetMask({"Movable", "Hyaline"})))
    return nullptr;
  return hit.transform()->gameObject()->GetComponent<MovableController>();
}

void UITouchHandler::OnPointerDown(engine::ui::PointerEventData& e) {
  MovableController* car = PickCar(e.position);
  if (!car) return;
  car->OnMouseDown();
  if (!car->IsInteractable()) return;

  int& shorten = parking::ShortenCharges();
  // The cast cuts off decimals, so a length of 9.4 also counts as 9. This test comes first and
  // returns: with both props armed a long car is shortened, and one press spends one charge at
  // most.
  if (shorten >= 1 && static_cast<int>(car->Length()) == kLongCar && !car->isHyaline) {
    shorten -= 1;
    car->ChangeModel();
    parking::ResetPropButton(kShortenProp);
    return;
  }
  int& hyaline = parking::HyalineCharges();
  // A car overlapping another keeps the charge unspent, and the press arms it for a drag instead.
  if (hyaline >= 1 && !car->isHyaline && !parking::OverlapsOtherCar(car)) {
    hyaline -= 1;
    car->HyalineModel();
    parking::ResetPropButton(kHyalineProp);
    return;
  }
  isMouseDown = true;
  dragData.Movable = car;
  dragData.Placement = car->Placement();
  dragData.PressPosition = e.position;
}

void UITouchHandler::OnDrag(engine::ui::PointerEventData& e) {
  if (!isActive || !isMouseDown || !parking::CountdownRunning()) return;
  MovableController* car = dragData.Movable.Get();
  if (car && car->Placement() != dragData.Placement) {
    // The armed car has left the lot since the press.
    isMouseDown = false;
    dragData.Movable.Reset();
    return;
  }
  if (!car || car->isAttack) return;
  // Measured from the finger back to the press: pressed at (300, 200) and now at (240, 200) gives
  // (60, 0), so a swipe to the left has a positive x. Its length of 60 passes the threshold;
  // exactly 50 would not.
  Vector2 delta = dragData.PressPosition - e.position;
  if (delta.magnitude() <= kDragThreshold) return;
  if (parking::TutorialActive()) {
    // A refused swipe leaves the car armed, so the same press can still turn into the right one.
    if (!parking::TutorialApprove(car, delta)) return;
    car->TryMove(delta);
    isMouseDown = false;
    parking::TutorialNextStep();
    return;
  }
  car->TryMove(delta);
  isMouseDown = false;
}

bool UITouchHandler::PressWorldButton(Vector2 screen) {
  engine::Camera* camera = parking::MainCamera();
  if (!camera) return false;
  engine::RaycastHit hit;
  engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
  if (!engine::Physics::Raycast(ray, hit, engine::Physics::MaxRayLength, 1 << MovableController::kWorldButtonLayer))
    return false;
  if (!hit.collider || !hit.collider->gameObject()->CompareTag("WorldSpaceButton")) return false;
  engine::ui::EventSystem::ExecuteSubmit(hit.collider->gameObject());
  return true;
}

void UITouchHandler::OnPointerUp(engine::ui::PointerEventData& e) {
  if (!isActive || !touchEnabled) return;
  if (parking::LuckyBoxShown()) {
    // A release that misses the buttons goes on to the checks below.
    if (PressWorldButton(e.position)) return;
  }
  // In the win stage a release beside the buttons collects the coins, then still reaches the start
  // check.
  if (parking::WinStage()) {
    if (PressWorldButton(e.position)) return;
    parking::CollectLevelCoins();
    parking::CountTurnTowardsAdverts();
  }
  if (parking::StartStage() && parking::GameReady() && parking::LastLevelCleared()) parking::StartMainGame();
}

}  // namespace game
