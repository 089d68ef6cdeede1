// The drive of a car that has reached a road: wait for the road to clear, drive to the lot's
// edge, turn onto the road and drive to its end; and the coin it pays on the way.

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenService.h"
#include "game/parking/MovableController.h"
#include "game/parking/ParkingCalls.h"

namespace game {

using engine::Mathf;
using engine::Vector3;

namespace {
// Takes a car from its first touch of a road to the road's far end. The trigger raises
// isFinishing_ and starts one chain of coroutines: wait for other leaving cars, drive to the lot's
// edge, turn a quarter circle, then run to the finish position, after which CarFinished gets the
// car. finishSnap_ records the stage and pose ahead of each leg. The coin is paid and the number
// of cars left lowered as soon as the wait is over, before the car sets off.
constexpr float kQuarterArc = 3.926991f;  // a quarter circle of radius 2.5
// Must change together with kQuarterArc (pi * 2.5 / 2 = 3.927): the turn takes its duration from
// the arc and its path from the radius.
constexpr float kTurnRadius = 2.5f;
constexpr float kBrake = 400.0f;           // deceleration of the reverse-and-go manoeuvre
constexpr float kReverseOvershoot = 1.5f;  // a reversing car turns this far beyond the edge
constexpr float kWaitCheck = 0.5f;
constexpr float kNudge = 0.3f;
constexpr float kNudgeTime = 0.15f;
constexpr float kArrived = 0.001f;
}  // namespace

void MovableController::SetWake(bool shown) {
  if (!isBoat || !exhaustParticle || exhaustParticle->transform()->childCount() == 0) return;
  exhaustParticle->transform()->GetChild(0)->gameObject()->SetActive(shown);
}

// The floor has to be above zero: MoveToTarget steps by this value and MoveInCircle divides by it,
// so at 0 neither would ever end.
float MovableController::TurnSpeed() const { return std::max(speed, kMinTurnSpeed); }

void MovableController::OnTriggerEnter(engine::Collider* other) {
  if (!isMoving || isFinishing_ || isCollisionMovement) return;
  // A walker's trigger reaches ahead of it onto the lot; it is not a road.
  if (!other || parking::IsWalkerTrigger(other)) return;
  engine::Debug::Log("-------------上马路");
  // Raised before the coroutine starts, so that road triggers met later on the way out are turned
  // away above and cannot start a second drive.
  isFinishing_ = true;
  road_ = other->transform();
  StartCoroutine(OneRoadToFinsh(parking::FinishPosition(road_)));
  parking::PlayDrivingAway(isBoat);
}

engine::Routine MovableController::OneRoadToFinsh(Vector3 finishPosition) {
  co_await MoveToFinishPos(finishPosition);
  engine::Debug::Log("移动到马路终点----------------");
  if (exhaustParticle) exhaustParticle->Stop();
  SetWake(false);
  isFinishing_ = false;
  parking::CarFinished(this);
}

engine::Routine MovableController::MoveToFinishPos(Vector3 finishPosition) {
  finishSnap_.finishPosition = finishPosition;
  finishSnap_.Save(FinishStage::WAITING, Position(), Euler());
  co_await MoveToRoadFinish(finishSnap_);
}

// snap is a copy, so the stage tested here stays as it was on entry while finishSnap_ moves on.
// Coming from MoveToFinishPos it is WAITING, and every leg runs in turn.
engine::Routine MovableController::MoveToRoadFinish(FinishSnap snap) {
  if (snap.stage <= FinishStage::WAITING) co_await IsOtherFinishingMovableClose();

  if (snap.stage <= FinishStage::MOVING_IN_PARKING) {
    if (exhaustParticle) exhaustParticle->Play();
    SetWake(true);
    if (mFinishEvent) mFinishEvent();
    GetCoin();
    const engine::Vector2 lot = parking::LotSize();
    const float beyond = isMovingBackwards ? kReverseOvershoot : 0.0f;
    Vector3 p = Position();
    Vector3 edge{p.x, 0, p.z};
    // One axis of the target moves to the edge while the other keeps the car's lane. On a lot 10
    // deep, a car heading towards +z stops at z = 10, or at 11.5 when reversing; towards -z the
    // values are 0 and -1.5.
    if (movementDirection.z > 0.5f)
      edge.z = lot.y + beyond;
    else if (movementDirection.z < -0.5f)
      edge.z = -beyond;
    else if (movementDirection.x > 0.5f)
      edge.x = lot.x + beyond;
    else
      edge.x = -beyond;
    finishSnap_.Save(FinishStage::MOVING_IN_PARKING, Position(), Euler());
    co_await MoveToTarget(edge, false);
  }

  if (snap.stage <= FinishStage::ROTATING) {
    finishSnap_.Save(FinishStage::ROTATING, Position(), Euler());
    if (isMovingBackwards)
      co_await BeckwardsCircle();
    else
      co_await MoveInCircle();
    engine::Debug::Log(isMovingBackwards ? "----------转弯  True" : "----------转弯  False");
  }

  finishSnap_.Save(FinishStage::FINISHING, Position(), Euler());
  if (parking::ShouldFinishLevel()) parking::StartFinishLevel(this);
  co_await MoveToTarget(finishSnap_.finishPosition, true);
}

engine::Routine MovableController::IsOtherFinishingMovableClose() {
  while (parking::OtherLeavingCarClose(this)) {
    isWaitingForOtherCarToPass_ = true;
    if (collidablePart) {
      // A small lurch towards the way out, and back.
      Vector3 rest = collidablePart->localPosition();
      // Out and back take 0.15 s each, 0.3 s in all, which fits in the 0.5 s pause before the next
      // pass. With a shorter pause, rest would be read in mid-lurch and the body would creep from
      // its place.
      Vector3 lurch = rest + Vector3{0, 0, isMovingBackwards ? -kNudge : kNudge};
      auto& tweens = engine::TweenService::Get();
      engine::Transform* part = collidablePart;
      tweens.DOLocalMove(part, lurch, kNudgeTime).SetEase(engine::Ease::OutQuad).OnComplete([part, rest] {
        engine::TweenService::Get().DOLocalMove(part, rest, kNudgeTime).SetEase(engine::Ease::InOutSine);
      });
    }
    parking::PlayHornShort(isBoat);
    co_await engine::WaitForSeconds(kWaitCheck);
  }
  isWaitingForOtherCarToPass_ = false;
}

engine::Routine MovableController::MoveToTarget(Vector3 target, bool final) {
  while (true) {
    co_await engine::NextFrame{};
    Vector3 p = Vector3::MoveTowards(Position(), target, TurnSpeed() * engine::Time::deltaTime());
    SetPosition(p);
    // On the last stretch a car that is out of view is done early, wherever it is; without a
    // renderer it drives the whole way.
    if (final && movableRenderer && !movableRenderer->isVisible()) {
      parking::PlayFinish();
      co_return;
    }
    if (Vector3::Distance(p, target) <= kArrived) co_return;
  }
}

engine::Routine MovableController::MoveInCircle() {
  const float y0 = Euler().y;
  const float v = TurnSpeed();
  char line[96];  // the turn's lines are formatted on the stack, as the coin's are
  std::snprintf(line, sizeof line, "转弯 0 ----  %f %f", static_cast<double>(y0), static_cast<double>(speed));
  engine::Debug::Log(line);
  const float duration = kQuarterArc / v;
  const float w = static_cast<float>(CircleDir) * 90.0f / duration;
  // Gives the car's place relative to the centre. At yaw 0 that is (-2.5, 0, 0), so the centre
  // lies 2.5 to its right; with CircleDir at 1, the end at yaw 90 is (0, 0, 2.5), which is 2.5
  // sideways and 2.5 ahead of the start.
  auto onCircle = [](float yawDeg) {
    float r = yawDeg * Mathf::Deg2Rad;
    return Vector3{std::cos(r + Mathf::PI), 0, std::sin(r)} * kTurnRadius;
  };
  const Vector3 centre = Position() - onCircle(y0);
  std::snprintf(line, sizeof line, "转弯 1 ----  %f", static_cast<double>(w));
  engine::Debug::Log(line);
  float t = 0;
  while (true) {
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime();
    const bool done = t >= duration;
    const float y = done ? y0 + static_cast<float>(CircleDir) * 90.0f : y0 + w * t;
    SetPosition(centre + onCircle(y));
    SetEuler({0, y, 0});
    if (done) co_return;
  }
}

engine::Routine MovableController::BeckwardsCircle() {
  const float v0 = TurnSpeed();
  const float duration = v0 / kBrake;
  // The braking distance: at speed 20 it is 0.5 units in 0.05 s. The radius below then makes s / r
  // equal pi / 4 at any speed, so each phase turns the car 45 degrees and the two together 90.
  const float s = kBrake * duration * duration / 2.0f;
  const float r = 4.0f * s / Mathf::PI;
  const float theta0 = Euler().y * Mathf::Deg2Rad;

  // Phase 1: reversing and braking on a circle to the car's right.
  const Vector3 c1 = Position() - Vector3{std::cos(theta0 + Mathf::PI), 0, std::sin(theta0)} * r;
  const float theta1 = theta0 - s / r;
  float t = 0;
  while (true) {
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime();
    const bool done = t >= duration;
    const float v = TurnSpeed();
    const float theta = done ? theta1 : theta0 - (v * t - kBrake * t * t / 2.0f) / r;
    SetPosition(c1 + Vector3{std::cos(theta + Mathf::PI), 0, std::sin(theta)} * r);
    SetEuler({0, theta * Mathf::Rad2Deg, 0});
    if (done) break;
  }

  // Phase 2: forwards and speeding up on a circle to the car's left.
  const Vector3 c2 = Position() - Vector3{std::cos(theta1), 0, std::sin(theta1 + Mathf::PI)} * r;
  // The yaw keeps falling although the car now drives forwards, because the centre has changed
  // sides. c2 is taken from the pose in which phase 1 ended, so it cannot be computed before that
  // loop.
  const float theta2 = theta1 - s / r;
  t = 0;
  while (true) {
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime();
    const bool done = t >= duration;
    const float theta = done ? theta2 : theta1 - (kBrake * t * t / 2.0f) / r;
    SetPosition(c2 + Vector3{std::cos(theta), 0, std::sin(theta + Mathf::PI)} * r);
    SetEuler({0, theta * Mathf::Rad2Deg, 0});
    if (done) co_return;
  }
}

void MovableController::GetCoin() {
  parking::EarnLevelCoin();
  GetCoinAnimation();
  engine::Debug::Log("获得金币");
  parking::RefreshTransparentCars();
  parking::SetCarsLeft(parking::CarsLeft() - 1);
  char line[48];  // formatted on the stack: one line per leaving car
  std::snprintf(line, sizeof line, "剩余车数  %d", parking::CarsLeft());
  engine::Debug::Log(line);
}

void MovableController::GetCoinAnimation() {
  if (engine::GameObject* coin = parking::TakeCoin()) {
    engine::Transform* t = coin->transform();
    t->SetPosition(Position());
    t->SetEulerAngles({90, 0, 0});
    t->SetLocalScale({1.3f, 1.3f, 1.3f});
    auto& tweens = engine::TweenService::Get();
    tweens.DOMove(t, Position() + Vector3{0, 5, 0}, 0.5f);
    engine::Ref<engine::GameObject> ref(coin);
    // Both tweens last 0.5 s, so the coin is given back from this one alone; doing it from both
    // would return it twice.
    tweens.DORotate(t, {90, 0, 360}, 0.5f).OnComplete([ref] {
      if (ref) parking::ReturnCoin(ref.Get());
    });
  }
  parking::PlayCoin(0.75f);
}

// Settles a car that leaves without the drive: the coin and the count go through GetCoin as on the
// road, and SpinAway takes the place of the route.
void MovableController::FinishCar() {
  isActive = false;
  GetCoin();
  SpinAway();
}

}  // namespace game
