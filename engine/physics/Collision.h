#pragma once
// What the physics world reports and answers: contact points, the Collision handed to
// OnCollisionEnter, ray-cast hits, surface materials and how queries treat trigger volumes.

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// One point where two colliders touch.
struct ContactPoint {
  /// World point halfway between the two surfaces.
  Vector3 point;
  /// Unit normal pointing from the other collider towards this one.
  Vector3 normal;
  /// Signed distance between the surfaces (negative while they overlap).
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

/// A contact as seen by one of the two objects (OnCollisionEnter). Every pointer describes the
/// other party. Valid only during the callback.
struct Collision {
  /// The other collider.
  Collider* collider = nullptr;
  /// The other collider's rigid body, or nullptr when it has none.
  Rigidbody* rigidbody = nullptr;
  /// The other party's object: its rigid body's object when it has one, else the collider's.
  GameObject* gameObject = nullptr;
  /// The transform of that object.
  Transform* transform = nullptr;
  /// Velocity of this body relative to the other just before the step that made the contact.
  Vector3 relativeVelocity;
  /// The touching points of this pair, at most four.
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

/// Answer of a ray cast.
struct RaycastHit {
  /// The collider hit, or nullptr when nothing was hit.
  Collider* collider = nullptr;
  /// World point of the hit.
  Vector3 point;
  /// Surface normal at the hit, unit length.
  Vector3 normal;
  /// Distance from the ray's origin to the point.
  float distance = 0;

  /// The collider's rigid body, or nullptr.
  Rigidbody* rigidbody() const;
  /// The transform of the object hit: the rigid body's when the collider has one, else the collider's.
  Transform* transform() const;
};

/// Whether a query sees trigger volumes.
enum class QueryTriggerInteraction {
  UseGlobal = 0,  // as Physics::queriesHitTriggers says (true unless changed)
  Ignore = 1,
  Collide = 2,
};

/// Friction and bounce of a collider's surface. Two touching surfaces use the average of
/// their values.
struct PhysicMaterial {
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  /// 0 = no bounce, 1 = keeps all its speed.
  float bounciness = 0.0f;

  template <class A>
  void Serialize(A& ar) {
    ar("dynamicFriction", dynamicFriction)("staticFriction", staticFriction)("bounciness", bounciness);
  }
};

}  // namespace engine
