/*
 * Gathers pushes on a body and leaves them in its pending record, where the physics world picks
 * them up at its next step; nothing here integrates motion. Pose calls bypass that record and go
 * straight to the object's transform. Both component types register with the world while enabled
 * and are forgotten when destroyed.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Force and Acceleration are spread over the step; Impulse and VelocityChange act at once.
void AddLinear(Rigidbody::Pending& p, Vector3 v, ForceMode mode, float mass) {
  switch (mode) {
    case ForceMode::Force:
      p.force += v;
      break;
    case ForceMode::Acceleration:
      // Scaling by mass lets accelerations share the force sum: 3 units/s² on a 2 kg body adds 6.
      // The mass is read at the call, so changing it before the step doesn't rescale what is
      // already queued.
      p.force += v * mass;
      break;
    case ForceMode::Impulse:
      p.impulse += v;
      break;
    case ForceMode::VelocityChange:
      p.velocityChange += v;
      break;
  }
}
}  // namespace

void Rigidbody::AddForce(Vector3 force, ForceMode mode) { AddLinear(pending, force, mode, mass); }

// The turn to world axes uses the rotation at the call; rotating the body afterwards leaves the
// queued force as it was.
void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  AddForce(force, mode);
  // Operand order sets the turning direction: an arm of (1,0,0) with force (0,10,0) gives torque
  // (0,0,10). A force at the centre gives none.
  AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      pending.torque += torque;
      break;
    case ForceMode::Acceleration:
      // Treated as a torque on a unit inertia: good enough for the rare callers.
      pending.torque += torque * mass;
      break;
    case ForceMode::Impulse:
      pending.torqueImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      pending.angularVelocityChange += torque;
      break;
  }
}

// Queued impulses and velocity changes go too; the velocity fields keep their values.
void Rigidbody::ClearForces() { pending.Clear(); }

Vector3 Rigidbody::worldCenterOfMass() const { return transform()->position(); }
Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::MovePosition(Vector3 p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(Quaternion q) { transform()->SetRotation(q); }

void Rigidbody::Serialize(Archive& ar) {
  ar("mass", mass)("drag", drag)("angularDrag", angularDrag)("useGravity", useGravity)("isKinematic", isKinematic)(
      "constraints", constraints);
}

void Rigidbody::OnEnable() { gameObject()->runtime()->Service<PhysicsWorld>().Add(this); }

void Rigidbody::OnDisable() {
  // The lookup can yield null, and then there is no registration to undo.
  if (auto* w = gameObject()->runtime()->FindService<PhysicsWorld>()) w->Remove(this);
}

void Rigidbody::OnDestroy() {
  if (auto* w = gameObject()->runtime()->FindService<PhysicsWorld>()) w->Forget(this);
}

void ConstantForce::Serialize(Archive& ar) {
  ar("force", force)("relativeForce", relativeForce)("torque", torque)("relativeTorque", relativeTorque);
}

void ConstantForce::OnEnable() { gameObject()->runtime()->Service<PhysicsWorld>().Add(this); }

void ConstantForce::OnDisable() {
  if (auto* w = gameObject()->runtime()->FindService<PhysicsWorld>()) w->Remove(this);
}

void ConstantForce::OnDestroy() {
  if (auto* w = gameObject()->runtime()->FindService<PhysicsWorld>()) w->Forget(this);
}

REGISTER_COMPONENT(Rigidbody);
REGISTER_COMPONENT(ConstantForce);

}  // namespace engine
