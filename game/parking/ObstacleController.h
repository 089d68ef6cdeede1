#pragma once
// A static obstacle of a level (bollard, fence, hydrant, ...): placed from its level record,
// painted for the lot or the sea, optionally running a cycle of poses (a barrier that opens and
// closes), and shaken when a car hits it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/tween/Ease.h"
#include "game/level/LevelData.h"

namespace engine {
class Transform;
class BoxCollider;
class Animator;
class ParticleSystem;
}  // namespace engine

namespace game {

/// One pose of an obstacle's cycle.
struct MoveData {
  engine::Ease easeFunction = engine::Ease::Linear;
  float duration = 1.0f;
  engine::Vector3 position;    // local position of the moved part in this pose
  bool isInteractable = true;  // whether the blocking collider is on in this pose

  engine::Ease EaseFunction() const { return easeFunction; }
  float Duration() const { return duration; }
  engine::Vector3 Position() const { return position; }
  bool IsSnteractable() const { return isInteractable; }
  void Serialize(engine::Archive& ar);
};

/// A static obstacle on the lot (layer 9).
class ObstacleController : public engine::Component {
 public:
  const char* TypeName() const override { return "ObstacleController"; }
  void Serialize(engine::Archive& ar) override;
  void OnDisable() override;

  /// The body: takes the material and is tilted by a car's hit.
  engine::Transform* collidablePart = nullptr;
  /// Optional hit animation (an Animator with one trigger per hit side) and hit effect.
  engine::Animator* collisionAnimation = nullptr;
  engine::ParticleSystem* collisionParticle = nullptr;
  /// The hit effect turns towards the side it was hit from.
  bool changeRotation = false;
  /// The obstacle runs its pose cycle.
  bool isMoving = false;
  /// The part moved by the pose cycle, and the collider it switches.
  engine::Transform* movablePart = nullptr;
  engine::BoxCollider* blockingCollider = nullptr;
  std::vector<MoveData> movementData;
  /// Entry 0 on the lot, entry 1 at sea; empty keeps the template's material.
  std::vector<engine::MaterialRef> materials;
  /// From the footprint's grid corner to the pivot.
  engine::Vector3 offset;

  bool IsTilting() const { return isTilting_; }
  const ObstacleData& Data() const { return data_; }
  engine::Quaternion Rotation() const;
  void SetRotation(engine::Quaternion q);
  engine::Vector3 EulerAngles() const;
  void SetEulerAngles(engine::Vector3 e);
  engine::Vector3 Position() const;
  void SetPosition(engine::Vector3 p);

  /// Places the obstacle from its record, picks its material and starts its pose cycle.
  void Init(const ObstacleData& obstacleData);
  /// Stops the shake and every routine.
  void Disable();
  /// A car hit the obstacle coming from `direction`: tilt it away, fire the hit animation and
  /// play the hit effect.
  void Collide(engine::Vector3 direction);
  /// The shake: the body tilts through the configured stages and comes back to its pose.
  engine::Routine Collision(float xRotation, float zRotation);
  /// The side trigger a hit from `direction` fires on an obstacle of yaw `yaw`, or "" for none.
  static const char* HitTrigger(engine::Vector3 direction, float yaw);
  /// True while no collider of layer 8 (cars) stands inside the blocking collider's box.
  bool IsBlockingBoxFree() const;

  /// Layer of obstacles and the layer cars are on.
  static constexpr int kObstacleLayer = 9;
  static constexpr int kMovableLayer = 8;

 protected:
  /// Set by the shake (the car's contact handler runs it through Collide).
  void SetTilting(bool value) { isTilting_ = value; }

 private:
  engine::Routine PoseCycle();

  bool isTilting_ = false;
  ObstacleData data_;
  engine::Vector3 particleEuler_;  // the hit effect's own local euler angles
  bool particleEulerKept_ = false;
};

}  // namespace game
