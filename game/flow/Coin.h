#pragma once
// One reward coin of the level-complete rain: it falls on real physics, bounces on the lot's
// floor, is pulled towards the panel's coin icon and is collected when it reaches the gather
// trigger, or after two seconds of pull whatever happens.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
class ConstantForce;
}  // namespace engine

namespace game {

/// A pooled rain coin (on each copy of the coin template).
class Coin : public engine::Component {
 public:
  const char* TypeName() const override { return "Coin"; }
  void Awake() override;
  void Serialize(engine::Archive& ar) override;
  /// The pull: stronger the longer it lasts; after two seconds the coin is collected anyway.
  void FixedUpdate() override;
  /// The first touch of the floor starts the pull 0.7 s later.
  void OnCollisionEnter(const engine::Collision& collision) override;
  /// The gather trigger collects a coin that may be collected.
  void OnTriggerEnter(engine::Collider* other) override;

  /// Places the coin, activates it and throws it with `initialVelocity`.
  void Init(engine::Vector3 initialVelocity, engine::Vector3 position, engine::Quaternion rotation, float scale);
  /// Clears the flags, the pull and the shrink.
  void Disable();

  /// Seconds of pull after which a coin is collected wherever it is.
  static constexpr float kMaxPullTime = 2.0f;
  /// Seconds after its throw at which a coin that has not touched the floor is pulled anyway.
  static constexpr float kLandTimeout = 4.0f;

  engine::Rigidbody* coinRigidbody = nullptr;
  engine::ConstantForce* coinConstantForce = nullptr;
  bool forceEnabled = false;
  /// Has touched the floor.
  bool collided = false;
  /// May be collected by the gather trigger.
  bool triggerable = false;
  /// Seconds since the pull began.
  float timeAlive = 0;

 private:
  engine::Routine StartPull();
  engine::Routine LandAnyway();
  void Collect(bool platformVibration);
  void ResetState();
  engine::Vector3 TowardsGatherPoint() const;
  bool collecting_ = false;
  int life_ = 0;  // counts the coin's throws, so a delayed step of an earlier throw does nothing
};

}  // namespace game
