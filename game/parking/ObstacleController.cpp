/*
 * Sets an obstacle on its cells, moves its part through timed poses and makes it lean when hit.
 * Init applies the level data and starts PoseCycle for a moving obstacle; that coroutine tweens
 * movablePart and switches blockingCollider while the component is enabled. Collide works apart
 * from it: it fires the animation and particles, then passes a signed push to Collision, which
 * tilts collidablePart through the configured stages. isTilting_ is up from the start of Collide
 * until the tilt ends or is cut short.
 */
#include "game/parking/ObstacleController.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenService.h"
#include "game/flow/GameConfigurations.h"
#include "game/flow/GameState.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/level/Placement.h"

namespace game {

using engine::Vector3;

REGISTER_COMPONENT(ObstacleController);

void MoveData::Serialize(engine::Archive& ar) {
  ar("easeFunction", easeFunction)("duration", duration)("position", position)("isInteractable", isInteractable);
}

void ObstacleController::Serialize(engine::Archive& ar) {
  ar("collidablePart", collidablePart)("collisionAnimation", collisionAnimation)(
      "collisionParticle", collisionParticle)("changeRotation", changeRotation)("isMoving", isMoving)(
      "movablePart", movablePart)("blockingCollider", blockingCollider)("movementData", movementData)(
      "materials", materials)("offset", offset);
}

void ObstacleController::OnDisable() { isTilting_ = false; }

engine::Quaternion ObstacleController::Rotation() const { return transform()->rotation(); }
void ObstacleController::SetRotation(engine::Quaternion q) { transform()->SetRotation(q); }
Vector3 ObstacleController::EulerAngles() const { return transform()->eulerAngles(); }
void ObstacleController::SetEulerAngles(Vector3 e) { transform()->SetEulerAngles(e); }
Vector3 ObstacleController::Position() const { return transform()->position(); }
void ObstacleController::SetPosition(Vector3 p) { transform()->SetPosition(p); }

void ObstacleController::Init(const ObstacleData& obstacleData) {
  data_ = obstacleData;
  if (!materials.empty() && collidablePart) {
    if (auto* renderer = collidablePart->gameObject()->GetComponent<engine::MeshRenderer>()) {
      // Slot 1 serves sea levels and slot 0 the others; a missing or null entry leaves the
      // renderer's material as it is.
      size_t slot = GameState::levelType == LevelType::sea ? 1 : 0;
      if (slot < materials.size() && materials[slot]) renderer->SetSharedMaterial(materials[slot]);
    }
  }
  engine::Vector2 footprint = data_.element ? data_.element->Size() : engine::Vector2{1, 1};
  float depth = LevelObjectsSpawner::CurrentLotDepth();
  offset = data_.isDefault ? Vector3{} : PlacementOffset(data_.angle, footprint);
  SetEulerAngles({0, static_cast<float>(data_.angle), 0});
  SetPosition(PlaceElement(data_.position, data_.angle, data_.isDefault, footprint, depth));
  // Each Init of a moving obstacle starts a cycle, so Disable has to stop the old one before the
  // obstacle is set up again. An empty pose list is kept out because PoseCycle would loop on it
  // without ever yielding.
  if (isMoving && !movementData.empty()) StartCoroutine(PoseCycle());
  isTilting_ = false;
}

void ObstacleController::Disable() {
  isTilting_ = false;
  StopAllCoroutines();
}

bool ObstacleController::IsBlockingBoxFree() const {
  if (!blockingCollider) return true;
  // The collider's centre is local, so it is turned with the obstacle before it is added to the
  // position.
  Vector3 centre = Position() + Rotation() * blockingCollider->center;
  Vector3 half = blockingCollider->size * 0.5f;
  return !engine::Physics::CheckBox(centre, half, Rotation(), 1 << kMovableLayer);
}

engine::Routine ObstacleController::PoseCycle() {
  while (enabled()) {
    for (const MoveData& pose : movementData) {
      // Only a collider about to go from off to on waits here, so that it does not become solid
      // around a car standing in it.
      if (blockingCollider && !blockingCollider->enabled() && pose.isInteractable) {
        while (!IsBlockingBoxFree()) co_await engine::WaitForSeconds(0.1f);
      }
      if (movablePart)
        engine::TweenService::Get()
            .DOLocalMove(movablePart, pose.position, pose.duration)
            .SetEase(pose.easeFunction)
            .SetTarget(this);
      if (blockingCollider) blockingCollider->SetEnabled(pose.isInteractable);
      co_await engine::WaitForSeconds(pose.duration);
      co_await engine::NextFrame{};
    }
  }
}

namespace {

// A yaw read back from the transform, in [0, 360), with the rounding noise of the rotation
// taken off (so a placed 90 reads as 90, while 89.5 stays 89.5).
float CleanYaw(float yaw) {
  // For example 89.99998 becomes 90, and -90 ends up as 270, which lets Collide compare yaws with
  // ==.
  float y = std::round(yaw * 1000.0f) / 1000.0f;
  y = std::fmod(y, 360.0f);
  if (y < 0) y += 360.0f;
  return y == 360.0f ? 0.0f : y;
}

bool Same(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-6f; }

}  // namespace

const char* ObstacleController::HitTrigger(Vector3 direction, float yaw) {
  // The comparisons are exact, so direction must be a unit vector along an axis; whatever matches
  // none of the first three counts as -z.
  float h = direction.x == 1 ? 90.0f : direction.x == -1 ? 270.0f : direction.z == 1 ? 0.0f : 180.0f;
  // The side that was struck, seen from the obstacle: at yaw 0 a push towards +x gives (-1, 0, 0),
  // the 90 degrees trigger. At a yaw such as 45 nothing matches, and the empty string makes
  // Collide skip the animation.
  Vector3 d = engine::Quaternion::Euler(0, h - yaw, 0) * Vector3{0, 0, -1};
  if (Same(d, {0, 0, 1})) return "Collided Trigger";
  if (Same(d, {-1, 0, 0})) return "Collided 90 Degrees Trigger";
  if (Same(d, {0, 0, -1})) return "Collided 180 Degrees Trigger";
  if (Same(d, {1, 0, 0})) return "Collided 270 Degrees Trigger";
  return "";
}

void ObstacleController::Collide(Vector3 direction) {
  isTilting_ = true;
  float yaw = CleanYaw(EulerAngles().y);
  // These signs work together with the yaw + 180 rotation in Collision so that the part leans the
  // way it was pushed. At yaw 0 a push towards +z gives -1 about x, which that rotation turns into
  // +1.
  float a = (yaw == 90.0f || yaw == 270.0f) ? 1.0f : -1.0f;
  float b = (yaw == 180.0f || yaw == 0.0f) ? 1.0f : -1.0f;
  float h = direction.x == 1 ? 90.0f : direction.x == -1 ? 270.0f : direction.z == 1 ? 0.0f : 180.0f;
  if (collisionAnimation) {
    const char* trigger = HitTrigger(direction, yaw);
    if (*trigger) collisionAnimation->SetTrigger(trigger);
  }
  if (collisionParticle) {
    engine::Transform* pt = collisionParticle->transform();
    // The angles are kept on the first hit only, because they are overwritten below; reading them
    // again would add each hit's heading to the last one.
    if (!particleEulerKept_) {
      particleEuler_ = pt->localEulerAngles();
      particleEulerKept_ = true;
    }
    if (changeRotation) pt->SetEulerAngles(particleEuler_ + Vector3{0, h, 0});
    collisionParticle->Play();
  }
  if (!isActiveAndEnabled()) {
    isTilting_ = false;
    return;
  }
  StartCoroutine(Collision(direction.z * a, direction.x * b));
}

engine::Routine ObstacleController::Collision(float xRotation, float zRotation) {
  if (!collidablePart) {
    isTilting_ = false;
    co_return;
  }
  // The part has to be at rest on entry, since the pose read here is the one put back at the end.
  Vector3 saved = collidablePart->localEulerAngles();
  Vector3 start = saved;
  engine::Quaternion r = engine::Quaternion::Euler(0, EulerAngles().y + 180.0f, 0);
  for (const CollisionData& stage : GameState::GameConfigurations().CollisionData()) {
    Vector3 target = r * Vector3{xRotation, 0, zRotation} * stage.offset;
    float elapsed = 0;
    Vector3 last = start;
    while (elapsed < stage.duration) {
      co_await engine::NextFrame{};
      elapsed += engine::Time::deltaTime();
      float k = engine::EaseEvaluate(stage.easeFunction, engine::Mathf::Clamp01(elapsed / stage.duration));
      last = start + (target - start) * k;
      collidablePart->SetLocalEulerAngles(last);
    }
    // The next stage goes on from the angle last shown, so there is no jump between stages; one
    // with a duration of 0 changes nothing.
    start = last;
  }
  collidablePart->SetLocalEulerAngles(saved);
  isTilting_ = false;
}

}  // namespace game
