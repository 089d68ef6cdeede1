#pragma once
// Rigid bodies: objects the physics world moves (gravity, velocity, forces) or that code moves
// while the world still reports their contacts.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Axes a body may not move along or turn about (world axes). The values match the usual
/// engine numbering, so scene files can write them as numbers (FreezeAll = 126).
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// How AddForce and friends read their argument.
enum class ForceMode {
  Force = 0,           // newtons, spread over the step (uses the mass)
  Acceleration = 5,    // units/s², spread over the step (ignores the mass)
  Impulse = 1,         // newton-seconds, at once (uses the mass)
  VelocityChange = 2,  // units/s, at once (ignores the mass)
};

/// A body with mass. Its colliders are those on its object and its children (down to another
/// Rigidbody). Values set here take effect at the next physics step; velocity and
/// angularVelocity read back what the last step left.
///
/// A body with every axis frozen (constraints = FreezeAll) and useGravity off is moved by
/// setting its transform and still reports contacts with everything; freeing the constraints
/// hands it to the simulation. A kinematic body (isKinematic) is also moved by its transform but
/// pushes dynamic bodies, reports triggers, and reports contacts only with non-kinematic bodies.
class Rigidbody : public Component {
 public:
  const char* TypeName() const override { return "Rigidbody"; }

  /// Kilograms; must be > 0 (smaller values are raised to 0.0001).
  float mass = 1.0f;
  /// Linear damping per second (0 = none); velocity is divided by (1 + drag * step) each step.
  float drag = 0.0f;
  /// Angular damping per second, as drag.
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  /// World velocity, units/s.
  Vector3 velocity;
  /// World angular velocity, radians/s.
  Vector3 angularVelocity;

  /// Adds a force (world) through the centre of mass for the next step.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Adds a force in the body's own axes.
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Adds a force at a world point: the force plus the torque about the centre of mass.
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  /// Adds a torque (world axes, newton-metres for Force).
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  /// Drops forces and torques added since the last step.
  void ClearForces();
  /// World position of the centre of mass (the object's origin).
  Vector3 worldCenterOfMass() const;
  /// The object's world position and rotation (the body's pose).
  Vector3 position() const;
  Quaternion rotation() const;
  /// Moves the body by code (sets the transform); the next step takes it from there.
  void MovePosition(Vector3 position);
  void MoveRotation(Quaternion rotation);

  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;
  /// Drops the slot the physics world keeps for a switched-off component.
  void OnDestroy() override;

  // Forces waiting for the next step (read by the physics world).
  struct Pending {
    Vector3 force, torque;           // spread over the step
    Vector3 impulse, torqueImpulse;  // at once
    Vector3 velocityChange, angularVelocityChange;
    void Clear() { *this = Pending{}; }
  };
  Pending pending;
  /// What the world last wrote into velocity and angularVelocity: a different value means code
  /// set them.
  Vector3 syncedVelocity, syncedAngularVelocity;
  /// Velocity before the last step (for Collision.relativeVelocity).
  Vector3 velocityBeforeStep;
};

/// Keeps pushing its object's Rigidbody: the forces are added on every physics step.
class ConstantForce : public Component {
 public:
  const char* TypeName() const override { return "ConstantForce"; }
  /// World force.
  Vector3 force;
  /// Force in the body's own axes.
  Vector3 relativeForce;
  /// World torque.
  Vector3 torque;
  /// Torque in the body's own axes.
  Vector3 relativeTorque;

  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
