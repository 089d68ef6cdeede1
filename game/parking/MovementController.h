#pragma once
// A walker: a moving obstacle that walks one unit at a time back and forth along the points of
// its path, turns back in front of a parked car, and knocks over a car driven into it (which
// costs the player 10 moves).

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/level/LevelData.h"

namespace engine {
class Transform;
class Animator;
}  // namespace engine

namespace game {

class MovableController;

/// The controller of a walker (pooled, initialised by the spawner).
class MovementController : public engine::Component {
 public:
  const char* TypeName() const override { return "MovementController"; }
  void Serialize(engine::Archive& ar) override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnDisable() override;

  /// The body, carrying the animator.
  engine::Transform* collidablePart = nullptr;
  /// (Size.x, 0, -Size.y) / 2, not rotated.
  engine::Vector3 offset;
  /// Index of the path point walked to; +1 towards the end of the path, -1 back.
  int aimPoint = 1;
  int aimDir = 1;
  /// Unit direction of the current step.
  engine::Vector3 direction;
  engine::Animator* animator = nullptr;
  /// The walker walks; false after Disable.
  bool isActive = false;

  const MovementData& Data() const { return data_; }
  /// The walker's world position.
  engine::Vector3 FirstPosition() const;
  void SetFirstPosition(engine::Vector3 p);

  /// Places the walker on the first point of its path and starts walking.
  void Init(const MovementData& data);
  /// One step towards the current aim point (nothing while inactive).
  void moveAction();
  /// Stops walking and cancels the walk and attack sequences.
  void Disable();

  /// Ids of the walk and attack sequences of this walker.
  // Asked on every step of the walk: made once per name.
  const std::string& MoveId() const { return CachedId(moveId_, "move_"); }
  const std::string& AttackId() const { return CachedId(attackId_, "attack_"); }
  const std::string& CachedId(std::string& id, std::string_view prefix) const {
    const std::string& n = name();
    if (id.size() != prefix.size() + n.size() || id.compare(0, prefix.size(), prefix) != 0 ||
        id.compare(prefix.size(), std::string::npos, n) != 0) {
      id.assign(prefix);
      id += n;
    }
    return id;
  }
  mutable std::string moveId_, attackId_;

  /// The layer cars are on.
  static constexpr int kMovableLayer = 8;
  /// Moves a car driven into a walker costs.
  static constexpr int kAttackSteps = 10;
  /// Seconds after a knock-over by which the car must have come down and touched something.
  static constexpr float kRecoverAfter = 4.0f;
  /// Shows the loss of moves on the HUD (the HUD sets it).
  static std::function<void(int)> ShowStepReduceCallback;

  /// Sets a knocked-over car that is still flying back upright at `cell`, frozen and parked.
  static void RecoverKnockedOverCar(MovableController* car, engine::Vector3 cell);

 private:
  engine::Vector3 PathPoint(int index) const;
  void Attack(MovableController* car);

  MovementData data_;
};

}  // namespace game
