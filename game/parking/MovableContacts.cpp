// What a car does when it touches something: the bounce back onto the grid, the shake of what it
// hit, and the end of a knocked-over car's flight.

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenService.h"
#include "game/parking/MovableController.h"
#include "game/parking/ParkingCalls.h"

namespace game {

using engine::Vector3;

namespace {
constexpr float kBounceDistance = 0.3f;
// Seconds for each half of the bounce, out and back, so the whole bounce lasts about 0.15 s.
constexpr float kBouncePhase = 0.075f;
constexpr float kKnockedOverDelay = 1.0f;

// Nearest integer, halves to the even one whatever the rounding mode.
float RoundHalfEven(float v) {
  float r = std::round(v);
  // std::round sends halves away from zero, so exact halves are redone at half scale: 2.5 gives 2
  // * round(1.25) = 2, and 3.5 gives 2 * round(1.75) = 4.
  if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v / 2.0f);
  return r;
}

// A yaw read back from a rotation can be a hair off a right angle; that still counts as it.
bool YawIs(float yaw, float angle) { return std::fabs(yaw - angle) < 1e-3f; }
}  // namespace

// Rounds the footprint's corner, not the pivot, so the offset comes off first and goes back on
// last. The third of a unit taken off along the move favours the cell behind: moving in +x, a
// corner at 4.6 becomes 4.27 and snaps to 4, while 4.9 becomes 4.57 and snaps to 5.
Vector3 MovableController::SnapToGrid(Vector3 position, Vector3 offset, Vector3 direction) {
  Vector3 p = position - offset;
  return Vector3{RoundHalfEven(p.x - direction.x / 3.0f), 0, RoundHalfEven(p.z - direction.z / 3.0f)} + offset;
}

void MovableController::OnCollisionEnter(const engine::Collision& collision) {
  if (isFinishing_) return;
  if (isAttack) {
    // Landed after a knock-over: it leaves with its coin a second later.
    isFinishing_ = true;
    // The flag is set before the wait, so further contacts during that second return at the top
    // and cannot start a second finish.
    StartCoroutine(FinishAfterKnockOver());
    return;
  }
  // Only the moving car answers a contact; a standing one is shaken through the mover's call to
  // Collide.
  if (!isMoving) return;

  engine::GameObject* other = collision.gameObject;
  const bool obstacle = other && other->layer() == kObstacleLayer;
  if (obstacle) {
    parking::ShakeObstacle(other, movementDirection);
  } else if (other && !(collision.collider && collision.collider->gameObject()->CompareTag("WorldSpaceButton"))) {
    auto* car = collision.transform ? collision.transform->gameObject()->GetComponent<MovableController>() : nullptr;
    // A car that is already tilting is left out: a second shake would save the tilted pose as the
    // one to restore.
    if (car && !car->IsTilting() && !car->isMoving) car->Collide(movementDirection);
  }
  if (isCollisionMovement) return;  // a second contact of the same bounce only shakes

  if (obstacle) {
    parking::PlayObstacleHit();
  } else {
    if (hitParticle) {
      Vector3 local = hitParticle->transform()->localPosition();
      // The effect's local z takes the sign of the driving direction, which puts it at the end
      // that leads.
      local.z = isMovingBackwards ? -std::fabs(local.z) : std::fabs(local.z);
      hitParticle->transform()->SetLocalPosition(local);
      hitParticle->Play();
    }
    parking::PlayHornShort(isBoat);
  }
  if (rb) rb->velocity = Vector3{};
  // The move ends one physics step later. The bounce flag set below already keeps FixedUpdate from
  // driving on meanwhile, and the transform as target lets Disable cancel the call.
  engine::TweenService::Get().NextPhysicsStep([this] { isMoving = false; }).SetTarget(transform());
  // Must come before the bounce starts, because CollisionMovement takes the current position as
  // its resting place.
  SetPosition(SnapToGrid(Position(), offset, movementDirection));
  isCollisionMovement = true;
  StartCoroutine(CollisionMovement());
  parking::VibrateShort();
  parking::RefreshTransparentCars();
}

engine::Routine MovableController::FinishAfterKnockOver() {
  co_await engine::WaitForSeconds(kKnockedOverDelay);
  FinishCar();
}

engine::Routine MovableController::CollisionMovement() {
  const Vector3 rest = Position();
  const Vector3 out = rest + movementDirection * kBounceDistance;
  Vector3 from = rest;
  for (int phase = 0; phase < 2; ++phase) {
    const Vector3 to = phase == 0 ? out : rest;
    float elapsed = 0;
    while (elapsed < kBouncePhase) {
      co_await engine::NextFrame{};
      elapsed += engine::Time::deltaTime();
      // The fraction is not clamped, so a long frame can overshoot. The next phase therefore
      // starts from the position really reached, and the last line of the routine sets the exact
      // resting place.
      SetPosition(from + (to - from) * (elapsed / kBouncePhase));
    }
    from = Position();
  }
  SetPosition(rest);
  isCollisionMovement = false;
}

void MovableController::Collide(Vector3 direction) {
  isTilting_ = true;
  float yaw = Euler().y;
  float a = (YawIs(yaw, 90) || YawIs(yaw, 270)) ? 1.0f : -1.0f;
  float b = (YawIs(yaw, 180) || YawIs(yaw, 0) || YawIs(yaw, 360)) ? 1.0f : -1.0f;
  StartCoroutine(Collision(direction.z * a, direction.x * b));
}

// Plays the shake table on the body child, each entry easing from the last pose to its own tilt
// about (0, 90, 0). The saved angles are put back at the end, whatever the table holds.
engine::Routine MovableController::Collision(float xRotation, float zRotation) {
  if (!collidablePart) {
    // Collide has already raised the flag, so it must be lowered here too, or the car would count
    // as tilting and miss later shakes.
    isTilting_ = false;
    co_return;
  }
  const Vector3 saved = collidablePart->localEulerAngles();
  const engine::Quaternion turn = engine::Quaternion::Euler(0, Euler().y + 90.0f, 0);
  const Vector3 rest{0, 90, 0};
  Vector3 start = saved;
  const int entries = parking::ShakeEntryCount();
  for (int i = 0; i < entries; ++i) {
    float duration = 0, tilt = 0;
    int ease = 0;
    parking::ShakeEntry(i, duration, tilt, ease);
    const Vector3 target = turn * Vector3{xRotation, 0, zRotation} * tilt + rest;
    Vector3 pose = start;
    float elapsed = 0;
    while (elapsed < duration) {
      co_await engine::NextFrame{};
      elapsed += engine::Time::deltaTime();
      // Clamped so that the last frame of an entry eases to its end value even when the frame runs
      // past the duration.
      float t = std::min(1.0f, elapsed / duration);
      pose = start + (target - start) * engine::EaseEvaluate(static_cast<engine::Ease>(ease), t);
      collidablePart->SetLocalEulerAngles(pose);
    }
    start = pose;
  }
  collidablePart->SetLocalEulerAngles(saved);
  isTilting_ = false;
}

}  // namespace game
