#pragma once
// Position, rotation and scale of a game object, relative to its parent, and the hierarchy.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Every game object has exactly one Transform (or a subclass such as RectTransform).
class Transform : public Component {
 public:
  const char* TypeName() const override { return "Transform"; }

  // Local values, relative to the parent.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Changed();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Changed();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Changed();
  }
  /// Local euler angles in degrees, each in [0, 360).
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  // World values.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  /// Product of the scales up the hierarchy (exact when no parent is rotated non-uniformly).
  Vector3 lossyScale() const;
  /// Sets world position and rotation in one call.
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  /// World directions of the local axes.
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  /// Turns the object so that its forward points along `dir` (world).
  void SetForward(Vector3 dir) { SetRotation(Quaternion::LookRotation(dir, Vector3::up())); }
  void SetRight(Vector3 dir) { SetRotation(Quaternion::FromToRotation(Vector3::right(), dir)); }

  /// Local point -> world point (scale, rotation and position of every level).
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  /// Local direction -> world direction (rotation only).
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
  /// Local vector -> world vector (rotation and scale).
  Vector3 TransformVector(Vector3 local) const;

  /// Moves by a world offset (or local when `relativeToSelf`).
  void Translate(Vector3 delta, bool relativeToSelf = false);
  /// Rotates by euler degrees about the local axes (or world axes when !relativeToSelf).
  void Rotate(Vector3 euler, bool relativeToSelf = true);
  /// Turns forward towards a world point.
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world pose is kept, else the local values are.
  /// Virtual so that a rect transform can keep its anchored layout.
  virtual void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// Child by name, or a path of names separated by '/'; nullptr when none.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Topmost ancestor (itself when it has no parent).
  Transform* root() const;
  /// True when this is `t` or one of its descendants.
  bool IsChildOf(const Transform* t) const;
  /// Path from the root's child level, for example "Canvas/Panel/Text_N".
  std::string Path() const;

  void Serialize(Archive& ar) override;

  /// Counts changes of the local pose; physics uses it to notice moves by code.
  uint64_t version() const { return version_; }

  // Used by GameObject when swapping a Transform for a RectTransform; virtual so that the new
  // transform can derive its own fields from the copied pose.
  virtual void CopyFrom(const Transform& other);

 protected:
  virtual void Changed() { ++version_; }

 private:
  friend class GameObject;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;
};

}  // namespace engine
