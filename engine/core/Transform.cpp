/*
 * Keeps a pose relative to the parent and works out world values by walking up the parent chain on
 * each call; no world value is stored. World setters convert their argument into the parent's
 * space and end in the local setters, which report the change through Changed. SetParent keeps
 * both ends of the link in step, the child's parent pointer and the parent's child list, and tells
 * the runtime about root and active state. Serialize and CopyFrom write the fields directly and
 * count the change themselves.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

// Solves parent * local = q for the local rotation, so the parent's inverse has to stand on the
// left.
void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 p = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes the levels from the root down, the reverse of TransformPoint, and within a level takes
// off position, then rotation, then scale. With position (1, 0, 0), scale 2 and no rotation or
// parent, world x = 5 becomes 4 and then 2. An axis with a scale near zero has no inverse and
// gives 0 instead of infinity.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Quaternion::Inverse(localRotation_) * (p - localPosition_);
  auto inv = [](float s) { return std::fabs(s) < 1e-12f ? 0.0f : 1.0f / s; };
  return {p.x * inv(localScale_.x), p.y * inv(localScale_.y), p.z * inv(localScale_.z)};
}

Vector3 Transform::TransformVector(Vector3 local) const {
  Vector3 v = localRotation_ * Vector3::Scale(local, localScale_);
  return parent_ ? parent_->TransformVector(v) : v;
}

void Transform::Translate(Vector3 delta, bool relativeToSelf) {
  SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 euler, bool relativeToSelf) {
  Quaternion q = Quaternion::Euler(euler);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (relativeToSelf)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  Vector3 d = worldPoint - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf also accepts the object itself, so self-parenting is refused here too. A cycle would
  // make the loops that walk up the parents run forever.
  if (newParent && newParent->IsChildOf(this)) {
    Log::Write(LogLevel::Error, "SetParent: '" + name() + "' cannot become a child of its own descendant");
    return;
  }
  // The world pose is read before the links change, because afterwards these calls would go
  // through the new parent.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  GameObject* go = gameObject();
  if (go && go->runtime()) go->runtime()->SetRoot(go, parent_ == nullptr);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // The local scale is the old world scale divided by the new parent's: 6 under a parent of 3
    // gives 2. A parent axis near zero cannot be divided by, so that axis keeps the world value.
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  Changed();
  if (go && go->runtime()) go->runtime()->RefreshActive(go);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Write(LogLevel::Error, "Transform child out of bounds: " + std::to_string(index) + " of '" + name() + "'");
    return nullptr;
  }
  return children_[static_cast<size_t>(index)];
}

// Takes one path part per round: "A/B" looks for A among this object's children, then for B among
// A's. The first match in sibling order wins, and objects being destroyed are skipped.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject() && c->gameObject()->name == part && !c->gameObject()->IsDestroying()) {
        next = c;
        break;
      }
    cur = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
  const std::vector<Transform*>* list = nullptr;
  std::vector<Transform*> rootsT;
  if (parent_) {
    list = &parent_->children_;
  } else if (gameObject() && gameObject()->runtime()) {
    for (GameObject* g : gameObject()->runtime()->roots()) rootsT.push_back(g->transform());
    list = &rootsT;
  }
  if (!list) return 0;
  auto it = std::find(list->begin(), list->end(), this);
  return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  // The range is taken after the removal. With four children, index 4 is cut to 3, which is the
  // end of the shortened list; SetAsLastSibling relies on this.
  index = std::max(0, std::min(index, static_cast<int>(c.size())));
  c.insert(c.begin() + index, this);
  Changed();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == t) return true;
  return false;
}

std::string Transform::Path() const {
  std::string p = name();
  for (Transform* t = parent_; t; t = t->parent_) p = t->name() + "/" + p;
  return p;
}

// Writes the rotation as euler angles but also reads a "rotation" quaternion, which wins when both
// are present. Reading sets the fields directly, so a load counts as one change.
void Transform::Serialize(Archive& ar) {
  Vector3 pos = localPosition_, scale = localScale_;
  Vector3 euler = localRotation_.eulerAngles();
  ar("position", pos)("scale", scale);
  if (ar.IsReading()) {
    if (ar.json().contains("rotation")) {
      Quaternion q = localRotation_;
      ar("rotation", q);
      localRotation_ = q.normalized();
    } else {
      ar("euler", euler);
      localRotation_ = Quaternion::Euler(euler);
    }
    localPosition_ = pos;
    localScale_ = scale;
    Changed();
  } else {
    ar("euler", euler);
  }
}

// Copies this side of the links; the parent's child list and the children's parent pointers are
// not touched here. The version goes one past the source's, so a reader that remembers the old
// number notices a change.
void Transform::CopyFrom(const Transform& o) {
  localPosition_ = o.localPosition_;
  localRotation_ = o.localRotation_;
  localScale_ = o.localScale_;
  parent_ = o.parent_;
  children_ = o.children_;
  version_ = o.version_ + 1;
}

}  // namespace engine
