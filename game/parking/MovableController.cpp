/*
 * Runs a pooled car from placement to removal. Init takes a level record and resets pose, state,
 * materials and grey level; TryMove then turns a swipe into an axis and starts the move, and
 * FixedUpdate drives it. The flash and the grey fade share one property block, while transparency
 * swaps whole materials and the layer. A car leaves through SpinAway, and Disable cancels whatever
 * is still running, so Init must come again before its next use.
 */
#include "game/parking/MovableController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Shader.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenService.h"
#include "game/level/Placement.h"
#include "game/parking/ParkingCalls.h"

namespace game {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

REGISTER_COMPONENT(MovableController);

namespace {
const char* BoolText(bool v) { return v ? "True" : "False"; }

// The start colour of the flash and the colour it dips to.
Color FlashBase() { return Color{0x25 / 255.0f, 0x25 / 255.0f, 0x25 / 255.0f, 1.0f}; }
constexpr Color kFlashDip{0.1f, 0.1f, 0.1f, 0.1f};
constexpr float kFlashPhase = 0.2f;
constexpr float kTintDuration = 1.0f;
constexpr float kLastMoveRay = 20.0f;
}  // namespace

int MovableController::ALBEDO_ID() {
  // The name is looked up on the first call only; later calls return the stored id.
  static const int id = engine::Shader::PropertyToID("_Albedo");
  return id;
}

int MovableController::GRAYSCALE_INTENSITY_ID() {
  static const int id = engine::Shader::PropertyToID("_GrayscaleIntensity");
  return id;
}

MovableController::MovableController() { isInteractable_ = true; }

void MovableController::Serialize(engine::Archive& ar) {
  ar("acceleration", acceleration)("maxSpeed", maxSpeed)("movableRenderer", movableRenderer)(
      "movableRendererArry", movableRendererArry)("collidablePart", collidablePart)("exhaustParticle", exhaustParticle)(
      "hitParticle", hitParticle)("MaterialGroup", MaterialGroup)("initMaterial", initMaterial)("CircleDir", CircleDir);
  // Read-only views of the state for the driver and tests.
  if (ar.IsWriting()) {
    int stage = static_cast<int>(finishSnap_.stage);
    bool finishing = isFinishing_, waiting = isWaitingForOtherCarToPass_, interactable = isInteractable_,
         tilting = isTilting_;
    ar("isActive", isActive)("isMoving", isMoving)("speed", speed)("isCollisionMovement", isCollisionMovement)(
        "isAttack", isAttack)("isHyaline", isHyaline)("isMovingBackwards", isMovingBackwards)(
        "movementDirection", movementDirection)("offset", offset)("IsFinishing", finishing)(
        "IsWaitingForOtherCarToPass", waiting)("IsInteractable", interactable)("IsTilting", tilting)("finishStage",
                                                                                                     stage);
  }
}

void MovableController::Start() {
  rb = gameObject()->GetComponent<engine::Rigidbody>();
  isTilting_ = false;
  isWaitingForOtherCarToPass_ = false;
  isCollisionMovement = false;
  isActive = false;
}

// --- Properties -------------------------------------------------------------------------------

Vector3 MovableController::Position() const { return transform()->position(); }
void MovableController::SetPosition(Vector3 p) { transform()->SetPosition(p); }
Vector3 MovableController::Euler() const { return transform()->eulerAngles(); }
void MovableController::SetEuler(Vector3 e) { transform()->SetEulerAngles(e); }
engine::Quaternion MovableController::Rotation() const { return transform()->rotation(); }
void MovableController::SetRotation(engine::Quaternion q) { transform()->SetRotation(q); }
float MovableController::Length() const { return data_.element ? data_.element->Size().y : 0.0f; }
// The pivot lies in the middle of the length, so a car of length 4 has its front end 2 units ahead
// of it.
Vector3 MovableController::ForwardPosition() const { return Position() + transform()->forward() * (Length() / 2); }
Vector3 MovableController::BackPosition() const { return Position() - transform()->forward() * (Length() / 2); }

// --- Placement --------------------------------------------------------------------------------

void MovableController::Init(const MovableObjectData& data) {
  ++placement_;
  data_ = data;
  // The copy in data_ serves for reading values, while the address identifies the record itself,
  // which a copy could not do.
  dataRecord_ = &data;
  if (!rb) rb = gameObject()->GetComponent<engine::Rigidbody>();
  if (isAttack) {
    // Knocked over in an earlier level: frozen and weightless again.
    if (rb) {
      rb->constraints = engine::RigidbodyConstraints::FreezeAll;
      rb->useGravity = false;
      rb->velocity = Vector3{};
      rb->angularVelocity = Vector3{};
    }
    isAttack = false;
  }
  isBoat = collidablePart && collidablePart->gameObject()->name == "boat";

  Vector2 footprint = data.element ? data.element->Size() : Vector2{};
  if (data.isDefault) {
    SetPosition({data.position.x, 0, data.position.y});
    SetEuler({0, static_cast<float>(data.angle), 0});
  } else {
    SetEuler({0, static_cast<float>(data.angle), 0});
    offset = PlacementOffset(data.angle, footprint);
    // Record rows count against world z, hence the flip: on a lot 10 deep, a record y of 3 becomes
    // z = 7. The offset then leads from this corner to the pivot.
    Vector3 corner{data.position.x, 0, parking::LotSize().y - data.position.y};
    SetPosition(corner + offset + AngleCorrection(data.angle));
  }

  isMoving = false;
  speed = 0;
  movementDirection = Vector3{};
  isInteractable_ = true;
  // Sets the grey level at once. SetInteractable would return early or start a one-second fade.
  SetGrey(0);
  isCollisionMovement = false;
  finishSnap_.stage = FinishStage::WAITING;
  isActive = false;

  if (!MaterialGroup.empty()) {
    int index = engine::Random::Range(0, static_cast<int>(MaterialGroup.size()));
    if (movableRenderer) {
      movableRenderer->SetSharedMaterial(MaterialGroup[static_cast<size_t>(index)]);
      // The list is replaced by the variant just picked, so ending a temporary material brings
      // back this colour and not that of an earlier placement.
      initMaterialList.clear();
      initMaterialList.push_back(movableRenderer->sharedMaterial());
    }
  } else if (initMaterialList.empty()) {
    if (movableRendererArry.empty()) {
      if (movableRenderer) initMaterialList.push_back(movableRenderer->sharedMaterial());
    } else {
      for (auto* r : movableRendererArry)
        if (r) initMaterialList.push_back(r->sharedMaterial());
    }
  }

  if (exhaustParticle) exhaustParticle->Stop();
  // Comes after the material list is filled, because ending transparency restores the materials
  // from that list.
  CloseHyline();

  if (isBoat) {
    if (exhaustParticle && exhaustParticle->transform()->childCount() > 0)
      exhaustParticle->transform()->GetChild(0)->gameObject()->SetActive(false);
    // The delay grows with the record's y, so boats in different rows start bobbing at different
    // times: y = 4 waits 0.2 s.
    if (gameObject()->activeInHierarchy()) StartCoroutine(StartBobbing(data.position.y * 0.05f));
  }
}

engine::Routine MovableController::StartBobbing(float delay) {
  co_await engine::WaitForSeconds(delay);
  if (auto* animator = collidablePart ? collidablePart->gameObject()->GetComponent<engine::Animator>() : nullptr)
    animator->SetBool("shake", true);
}

// --- Moves ------------------------------------------------------------------------------------

void MovableController::TryMove(Vector2 delta) {
  char line[48];  // formatted on the stack: one line per swipe
  // Fits with room to spare: 12 bytes of UTF-8 text, two spaces, at most two times "False" and the
  // end mark make 25.
  std::snprintf(line, sizeof line, "点击移动  %s%s", BoolText(isActive), BoolText(isCollisionMovement));
  engine::Debug::Log(line);
  // A car put back into its pool is not on the lot: it has nothing to drive on.
  if (!isActive || isCollisionMovement || !gameObject()->activeInHierarchy()) return;
  // Once the car is on the road it drives by itself: a drag now would zero the speed the turn
  // is driven at and charge a move that does nothing.
  if (isFinishing_) return;

  bool alongX = DrivesAlongX(data_.angle);
  Vector3 axis = alongX ? Vector3{1, 0, 0} : Vector3{0, 0, 1};
  float component = alongX ? delta.x : delta.y;
  // The swipe is press minus current position, so its sign is turned round: pressed at x = 300 and
  // now at 420 gives -120, which drives towards +x.
  movementDirection = component > 0 ? axis * -1.0f : axis;
  // The car stands along this axis, so the product is close to 1 or -1; the threshold of 0.5
  // leaves room for rounding in the rotation.
  isMovingBackwards = Vector3::Dot(movementDirection, transform()->forward()) < 0.5f;
  speed = 0;
  isMoving = true;

  StartCoroutine(Shine());
  parking::VibrateShort();

  int steps = parking::StepsLeft();
  // The move has already started at this point, so returning here skips only the charge. The ray
  // is cast only when one step and one car are left.
  if (steps == 1 && parking::CarsLeft() == 1 && testLast()) return;  // the last move out is free
  parking::SetStepsLeft(steps - 1);
  parking::AddUsedSteps(1);
}

bool MovableController::testLast() const {
  engine::RaycastHit hit;
  Vector3 origin = Position() + Vector3{0, 1, 0};
  // Only the nearest hit counts: a hit on another layer, or none within the ray's length, means
  // the way out is free.
  if (engine::Physics::Raycast(origin, movementDirection.normalized(), hit, kLastMoveRay) && hit.collider &&
      hit.transform()->gameObject()->layer() == kObstacleLayer) {
    engine::Debug::Log("---------------出不去");
    return false;
  }
  return true;
}

void MovableController::FixedUpdate() {
  if (!isMoving) return;
  float dt = engine::Time::fixedDeltaTime();
  // Speed builds up even while the exit route or a bounce holds back the movement below. With the
  // default values and a step of 0.02 s it gains 1.2 per step and is capped at 20 on the 17th.
  if (speed < maxSpeed) speed = std::min(maxSpeed, speed + acceleration * dt);
  if (isFinishing_ || isCollisionMovement) return;
  SetPosition(Position() + movementDirection * (speed * dt));
}

// --- Flash and grey fade ----------------------------------------------------------------------

void MovableController::ApplyBlock() {
  // The whole block is handed over each time, so a flash step keeps the current grey level and a
  // grey step keeps the current flash colour.
  if (movableRenderer) movableRenderer->SetPropertyBlock(propertyBlock_);
}

void MovableController::SetGrey(float value) {
  propertyBlock_.SetFloat(GRAYSCALE_INTENSITY_ID(), value);
  ApplyBlock();
}

// Dips from the base colour and returns, 0.2 s each way. The two eases mirror each other: halfway
// through either phase k is about 0.71.
engine::Routine MovableController::Shine() {
  const Color base = FlashBase();
  for (int phase = 0; phase < 2; ++phase) {
    float elapsed = 0;
    while (elapsed < kFlashPhase) {
      elapsed += engine::Time::deltaTime();
      float t = std::min(1.0f, elapsed / kFlashPhase);
      float k = phase == 0 ? engine::EaseEvaluate(engine::Ease::OutSine, t)
                           : 1.0f - engine::EaseEvaluate(engine::Ease::InSine, t);
      propertyBlock_.SetColor(ALBEDO_ID(), Color::Lerp(base, kFlashDip, k));
      ApplyBlock();
      co_await engine::NextFrame{};
    }
  }
  propertyBlock_.SetColor(ALBEDO_ID(), base);
  ApplyBlock();
}

void MovableController::SetInteractable(bool value) {
  // An unchanged value must not start the fade again, since a fade always begins at the opposite
  // end and the car would visibly jump.
  if (value == isInteractable_) return;
  isInteractable_ = value;
  if (gameObject()->activeInHierarchy()) {
    StartCoroutine(ChangeTint());
  } else {
    // An inactive object cannot run the fade, so the end value is set directly.
    SetGrey(value ? 0.0f : 1.0f);
  }
}

engine::Routine MovableController::ChangeTint() {
  // Read once at the start, so this fade keeps its direction even if the flag changes while it
  // runs.
  const bool becameInteractable = isInteractable_;
  float elapsed = 0;
  while (true) {
    elapsed += engine::Time::deltaTime();
    float t = std::min(1.0f, elapsed / kTintDuration);
    SetGrey(becameInteractable ? 1.0f - t : t);
    // Tested after SetGrey, so the final value of exactly 0 or 1 is applied before the loop ends.
    if (elapsed >= kTintDuration) break;
    co_await engine::NextFrame{};
  }
}

// --- Materials and transparency ----------------------------------------------------------------

void MovableController::changMaterial(engine::MaterialRef material) {
  if (movableRendererArry.empty()) {
    if (movableRenderer) movableRenderer->SetSharedMaterial(material);
  } else {
    for (auto* r : movableRendererArry)
      if (r) r->SetSharedMaterial(material);
  }
}

void MovableController::recoverMaterial() {
  if (initMaterial && movableRenderer) {
    engine::Debug::Log("恢复模型  1");
    movableRenderer->SetSharedMaterial(initMaterial);
  }
  if (initMaterialList.empty()) return;
  if (movableRendererArry.empty()) {
    // Written after initMaterial, so on the main renderer the recorded material wins whenever
    // there is one.
    if (movableRenderer) movableRenderer->SetSharedMaterial(initMaterialList[0]);
  } else {
    for (size_t i = 0; i < initMaterialList.size() && i < movableRendererArry.size(); ++i)
      if (movableRendererArry[i]) movableRendererArry[i]->SetSharedMaterial(initMaterialList[i]);
  }
}

void MovableController::HyalineModel() {
  // The flag pairs this method with CloseHyline, so layer and material change together and only
  // once per use.
  if (isHyaline) return;
  gameObject()->SetLayer(engine::LayerMask::NameToLayer("Hyaline"));
  changMaterial(gameObject()->runtime()->Service<engine::MaterialLibrary>().Get(parking::HyalineMaterialName()));
  isHyaline = true;
}

void MovableController::CloseHyline() {
  if (!isHyaline) return;
  gameObject()->SetLayer(engine::LayerMask::NameToLayer("Movable"));
  recoverMaterial();
  isHyaline = false;
}

// --- Shortening, press, disable ---------------------------------------------------------------

void MovableController::SpinAway() {
  auto& tweens = engine::TweenService::Get();
  tweens.DORotate(transform(), {0, 360, 0}, 0.8f);
  tweens.DOScale(transform(), 0.0f, 0.8f).OnComplete([this] { parking::CarFinished(this); });
}

void MovableController::ChangeModel() {
  // The short car is requested while this one still stands unshrunk in its place. Clearing
  // isActive then makes TryMove refuse swipes during the spin.
  parking::ReplaceWithShortCar(this);
  isActive = false;
  SpinAway();
}

void MovableController::OnMouseDown() {
  // The callback is optional, and calling an empty std::function would throw.
  if (mDragCarTutorialEvent) mDragCarTutorialEvent();
}

void MovableController::Disable() {
  // Tweens and delays of this car die with it: a pooled car must not finish a spin, shake or
  // knock-over of an earlier level once it stands in the next one.
  auto& tweens = engine::TweenService::Get();
  tweens.KillTarget(transform());
  // The body child is a tween target of its own, so cancelling the car's transform does not reach
  // it.
  if (collidablePart) tweens.KillTarget(collidablePart);
  gameObject()->SetActive(false);
  ++placement_;
  // Cleared by hand because the routines stopped below never reach their own last lines. A tilt or
  // bounce flag left set would block shakes or moves later.
  isMoving = false;
  isFinishing_ = false;
  isTilting_ = false;
  isCollisionMovement = false;
  StopAllCoroutines();
}

}  // namespace game
