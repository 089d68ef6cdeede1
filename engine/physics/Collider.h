#pragma once
// Colliders: the shapes the physics world sees. A collider on an object with a Rigidbody (on
// itself or a parent) moves with that body; any other collider is static and follows its
// transform when code moves it. A trigger volume (isTrigger) reports entries and never pushes.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

namespace engine {

class Rigidbody;

/// Base of the collider shapes. Enabled state is the component's (SetEnabled): a disabled
/// collider leaves the world at once, and a pair it was part of is new again when it returns.
class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Cylinder };

  /// A trigger volume: no push, reports OnTriggerEnter instead of OnCollisionEnter.
  bool isTrigger = false;
  /// Centre of the shape in the object's local space (scaled with the object).
  Vector3 center;
  /// Friction and bounce.
  PhysicMaterial material;

  /// The enabled Rigidbody this collider moves with: on this object or the nearest parent that
  /// has one; nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  /// The owning object's tag equals `tag`.
  bool CompareTag(const std::string& tag) const;

  /// Which shape this is, with its size parameters in local units (unscaled).
  virtual Shape shape() const = 0;
  virtual std::array<float, 4> shapeParams() const = 0;

  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;
  /// Drops the slot the physics world keeps for a switched-off component.
  void OnDestroy() override;
};

/// An oriented box.
class BoxCollider : public Collider {
 public:
  const char* TypeName() const override { return "BoxCollider"; }
  /// Full edge lengths in local units.
  Vector3 size{1, 1, 1};

  Shape shape() const override { return Shape::Box; }
  std::array<float, 4> shapeParams() const override { return {size.x, size.y, size.z, 0}; }
  void Serialize(Archive& ar) override;
};

/// A sphere (scaled by the largest axis of the object's scale).
class SphereCollider : public Collider {
 public:
  const char* TypeName() const override { return "SphereCollider"; }
  float radius = 0.5f;

  Shape shape() const override { return Shape::Sphere; }
  std::array<float, 4> shapeParams() const override { return {radius, 0, 0, 0}; }
  void Serialize(Archive& ar) override;
};

/// A solid cylinder, for coins and round posts.
class CylinderCollider : public Collider {
 public:
  const char* TypeName() const override { return "CylinderCollider"; }
  float radius = 0.5f;
  /// Length along the axis.
  float height = 1.0f;
  /// Axis of the cylinder in local space: 0 = x, 1 = y, 2 = z.
  int direction = 1;

  Shape shape() const override { return Shape::Cylinder; }
  std::array<float, 4> shapeParams() const override {
    return {radius, height, static_cast<float>(direction < 0 || direction > 2 ? 1 : direction), 0};
  }
  void Serialize(Archive& ar) override;
};

}  // namespace engine
