#pragma once
// A car of a parking level (a boat at sea): placed on the lot from its level record, driven
// along its own axis by a swipe, stopped and bounced back by what it hits, and driven off the
// lot along the road once it reaches a road trigger. One pooled component serves many levels.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "game/level/LevelData.h"

namespace engine {
class Transform;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace game {

/// How far a car has got on its way out of the lot; only grows during the route.
enum class FinishStage : int32_t { WAITING = 0, MOVING_IN_PARKING = 1, ROTATING = 2, FINISHING = 3 };

/// Progress of the exit route: the stage, the pose saved when it began and the road's end point.
struct FinishSnap {
  FinishStage stage = FinishStage::WAITING;
  engine::Vector3 position;
  engine::Vector3 euler;
  engine::Vector3 finishPosition;
  /// Overwrites stage, position and euler; the end point stays.
  void Save(FinishStage s, engine::Vector3 p, engine::Vector3 e) {
    stage = s;
    position = p;
    euler = e;
  }
};

/// The car component (layer "Movable"; its rigid body is frozen and moved by its transform).
class MovableController : public engine::Component {
 public:
  using FinishEvent = std::function<void()>;
  using DragCarTutorialEvent = std::function<void()>;

  MovableController();
  const char* TypeName() const override { return "MovableController"; }
  void Serialize(engine::Archive& ar) override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

  // --- Editor values -----------------------------------------------------------------------
  /// Speed gain per second while driving, units/s².
  float acceleration = 60.0f;
  /// Speed cap, units/s.
  float maxSpeed = 20.0f;
  /// The main body renderer (it carries the property block of the flash and the grey fade).
  engine::MeshRenderer* movableRenderer = nullptr;
  /// Further body renderers; when not empty, material swaps go to these instead.
  std::vector<engine::MeshRenderer*> movableRendererArry;
  /// The body child (model and collider): tilted by a shake, nudged while waiting, bobbed at sea.
  engine::Transform* collidablePart = nullptr;
  /// Exhaust while driving out; for a boat its first child is the wake.
  engine::ParticleSystem* exhaustParticle = nullptr;
  /// Impact effect of a bounce.
  engine::ParticleSystem* hitParticle = nullptr;
  /// Colour variants; one is picked at random on every placement.
  std::vector<engine::MaterialRef> MaterialGroup;
  /// Optional: put back on the main renderer when a temporary material ends.
  engine::MaterialRef initMaterial;
  /// Sign of the exit turn (1 turns right when driving forwards).
  int CircleDir = 1;

  // --- State -------------------------------------------------------------------------------
  /// The car accepts moves (false until the spawner's spawn animation ends).
  bool isActive = false;
  /// The car is a boat (its body child is named "boat").
  bool isBoat = false;
  /// Current speed, units/s.
  float speed = 0;
  /// From the grid corner of the footprint to the pivot: R(angle) · (Size.x, 0, −Size.y) / 2.
  engine::Vector3 offset;
  /// Unit world axis of the current move (±x or ±z).
  engine::Vector3 movementDirection;
  /// The car's physics body.
  engine::Rigidbody* rb = nullptr;
  /// The car's own materials, put back after a temporary one.
  std::vector<engine::MaterialRef> initMaterialList;
  bool isMoving = false;
  /// Knocked over by a walker and flying under physics.
  bool isAttack = false;
  bool isMovingBackwards = false;
  /// The bounce-back is running; no move is accepted.
  bool isCollisionMovement = false;
  /// Transparent (drives through other cars).
  bool isHyaline = false;

  /// Shader property ids of "_Albedo" and "_GrayscaleIntensity".
  static int ALBEDO_ID();
  static int GRAYSCALE_INTENSITY_ID();

  // --- Properties --------------------------------------------------------------------------
  bool IsActive() const { return isActive; }
  void SetIsActive(bool value) { isActive = value; }
  bool IsTilting() const { return isTilting_; }
  bool IsWaitingForOtherCarToPass() const { return isWaitingForOtherCarToPass_; }
  bool IsInteractable() const { return isInteractable_; }
  /// The road trigger entered on leaving the lot, or nullptr.
  engine::Transform* Road() const { return road_; }
  /// On its way out (or frozen after a knock-over).
  bool IsFinishing() const { return isFinishing_; }
  void SetIsFinishing(bool value) { isFinishing_ = value; }
  /// The record the car was placed from.
  const MovableObjectData& Data() const { return data_; }
  /// The level's own record passed to the last Init (the spawner keys saved state by it).
  const MovableObjectData* DataRecord() const { return dataRecord_; }
  /// A copy of the exit route's progress.
  FinishSnap Snap() const { return finishSnap_; }
  engine::Vector3 Position() const;
  void SetPosition(engine::Vector3 p);
  engine::Vector3 Euler() const;
  void SetEuler(engine::Vector3 e);
  engine::Quaternion Rotation() const;
  void SetRotation(engine::Quaternion q);
  /// Centre of the front end and of the rear end.
  engine::Vector3 ForwardPosition() const;
  engine::Vector3 BackPosition() const;
  engine::Transform* CollidablePart() const { return collidablePart; }
  bool IsMoving() const { return isMoving; }
  /// Footprint length of the car's kind (Size.y), 0 without a kind.
  float Length() const;
  /// Grows each time the pooled car is placed on a lot or put away: what was done to the car
  /// as it stood before (an arming for a drag) does not carry over to its next placement.
  unsigned Placement() const { return placement_; }

  // --- Operations --------------------------------------------------------------------------
  /// Places and resets the car from its record (the record must outlive the car's level).
  void Init(const MovableObjectData& data);
  /// Starts a move from a swipe (screen pixels, press minus current position) and charges it.
  void TryMove(engine::Vector2 delta);
  /// Greys the car out (false) or back (true) over one second.
  void SetInteractable(bool value);
  /// Hides the car and stops everything it does.
  void Disable();
  void AddFinishCarEvent(FinishEvent callback) { mFinishEvent = std::move(callback); }
  void AddDragCarTutorialEvent(DragCarTutorialEvent callback) { mDragCarTutorialEvent = std::move(callback); }
  /// The shorten prop: a short car takes this one's place and this one spins away.
  void ChangeModel();
  /// The transparency prop: the car drives through other cars until the spawner ends it.
  void HyalineModel();
  /// Ends transparency.
  void CloseHyline();
  /// Puts one material on the car's body.
  void changMaterial(engine::MaterialRef material);
  /// Puts the car's own materials back.
  void recoverMaterial();
  /// A press on the car's collider (the touch handler forwards the press it picked).
  void OnMouseDown();

  /// The car was hit by a moving car coming along `direction`: shake it.
  void Collide(engine::Vector3 direction);
  /// Leaves without the road: a coin, a spin and a shrink, then the level lifecycle removes it.
  void FinishCar();
  /// Pays the car's coin and counts it as gone.
  void GetCoin();
  /// The coin rising and spinning above the car.
  void GetCoinAnimation();

  // --- Routines (public so that tests and the tutorial can run them) ------------------------
  engine::Routine Collision(float xRotation, float zRotation);
  engine::Routine CollisionMovement();
  engine::Routine OneRoadToFinsh(engine::Vector3 finishPosition);
  engine::Routine MoveToFinishPos(engine::Vector3 finishPosition);
  engine::Routine MoveToRoadFinish(FinishSnap snap);
  engine::Routine IsOtherFinishingMovableClose();
  engine::Routine MoveToTarget(engine::Vector3 target, bool final);
  engine::Routine MoveInCircle();
  engine::Routine BeckwardsCircle();

  /// The slowest speed a turn is driven at (a turn divides by the speed).
  static constexpr float kMinTurnSpeed = 1.0f;
  /// Layer numbers the car relies on.
  static constexpr int kMovableLayer = 8;
  static constexpr int kObstacleLayer = 9;
  static constexpr int kWorldButtonLayer = 10;

  FinishEvent mFinishEvent;
  DragCarTutorialEvent mDragCarTutorialEvent;

 private:
  /// With one move and one car left: true unless an obstacle lies within 20 units ahead.
  bool testLast() const;
  engine::Routine Shine();
  engine::Routine ChangeTint();
  engine::Routine StartBobbing(float delay);
  engine::Routine FinishAfterKnockOver();
  void ApplyBlock();
  void SetGrey(float value);
  unsigned placement_ = 0;
  /// Spins and shrinks the car away; then the level lifecycle removes it.
  void SpinAway();
  void SetWake(bool shown);
  /// The speed the exit route drives at, never below kMinTurnSpeed.
  float TurnSpeed() const;
  /// The grid position a bounce puts the car back on (halves go to the even cell).
  static engine::Vector3 SnapToGrid(engine::Vector3 position, engine::Vector3 offset, engine::Vector3 direction);

  MovableObjectData data_;
  const MovableObjectData* dataRecord_ = nullptr;
  FinishSnap finishSnap_;
  engine::MaterialPropertyBlock propertyBlock_;
  engine::Transform* road_ = nullptr;
  bool isTilting_ = false;
  bool isWaitingForOtherCarToPass_ = false;
  bool isInteractable_ = true;
  bool isFinishing_ = false;
};

}  // namespace game
