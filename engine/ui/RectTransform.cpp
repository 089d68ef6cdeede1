/*
 * Keeps a rect's local position and its anchored fields in step, in both directions. Setters store
 * a field and derive the local position through AnchorReference, and ApplyLayout carries the
 * change on to the child rects. A move made from outside arrives in Changed, which derives the
 * anchored position instead. The flags applying_ and reparenting_ make Changed skip that step
 * while the class itself is moving the object.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

REGISTER_COMPONENT(RectTransform);

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  ApplyLayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  ApplyLayout();
}

void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchored_ = v;
  ApplyOwnPosition();
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  anchored_ = {v.x, v.y};
  // The z is written under the flag, because Changed would otherwise rebuild anchored_ from the
  // old x and y and lose the value just stored.
  applying_ = true;
  Vector3 p = localPosition();
  SetLocalPosition({p.x, p.y, v.z});
  applying_ = false;
  ApplyOwnPosition();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect p = ParentRect();
  // Solves size() for the delta: with a parent 400 wide, anchors at 0.25 and 0.75 and a wanted
  // width of 300, the delta is 300 - 0.5 * 400 = 100.
  if (axis == Axis::Horizontal)
    sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * p.width;
  else
    sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * p.height;
  ApplyLayout();
}

Rect RectTransform::ParentRect() const {
  // rect() asks its own parent in turn, so each call climbs the chain of rects and nothing is
  // cached.
  if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
  return {};
}

Vector2 RectTransform::size() const {
  Rect p = ParentRect();
  return {sizeDelta_.x + (anchorMax_.x - anchorMin_.x) * p.width,
          sizeDelta_.y + (anchorMax_.y - anchorMin_.y) * p.height};
}

Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  Rect r = rect();
  out[0] = {r.xMin(), r.yMin(), 0};
  out[1] = {r.xMin(), r.yMax(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  GetLocalCorners(out);
  for (int i = 0; i < 4; ++i) out[i] = TransformPoint(out[i]);
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
  // A rect scaled to nothing in x or y covers no point (the inverse transform would map every
  // point onto its pivot, so a hidden button would take every press on the screen).
  Vector3 scale = lossyScale();
  if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;
  Vector3 local = InverseTransformPoint(world);
  Rect r = rect();
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void RectTransform::SetIgnoreSafeArea(bool value) {
  if (ignoreSafeArea_ == value) return;
  ignoreSafeArea_ = value;
  ApplyLayout();
}

bool RectTransform::SpansScreen(int axis) const {
  auto on = [axis](Vector2 v) { return axis == 0 ? v.x : v.y; };
  // Climbs until a root canvas answers by its render mode; that canvas's own anchors are not
  // tested. An offset on the way, a parent that is not a rect, or the end of the chain gives
  // false.
  for (const RectTransform* r = this; r; r = dynamic_cast<const RectTransform*>(r->parent())) {
    if (const Canvas* c = r->gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas())
      return c->renderMode == RenderMode::ScreenSpace;
    if (on(r->anchorMin_) != 0 || on(r->anchorMax_) != 1 || on(r->sizeDelta_) != 0 || on(r->anchored_) != 0)
      return false;
  }
  return false;
}

void RectTransform::LayoutAnchors(Vector2& min, Vector2& max) const {
  min = anchorMin_;
  max = anchorMax_;
  if (ignoreSafeArea_ || !Screen::HasSafeInsets()) return;
  auto* p = dynamic_cast<const RectTransform*>(parent());
  if (!p) return;
  const Rect safe = Screen::SafeArea();
  const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // Turns a fraction of the safe area into one of the whole screen: with a width of 1000 and a
  // safe area from 50 to 950, anchor 0 becomes 0.05 and 1 becomes 0.95. Both anchors stay equal,
  // so size(), which reads the stored ones, still agrees.
  if (min.x == max.x && p->SpansScreen(0)) min.x = max.x = (safe.x + min.x * safe.width) / w;
  if (min.y == max.y && p->SpansScreen(1)) min.y = max.y = (safe.y + min.y * safe.height) / h;
}

Vector2 RectTransform::AnchorReference() const {
  Rect p = ParentRect();
  Vector2 min, max;
  LayoutAnchors(min, max);
  // For a parent rect from -200 to 200 and anchors 0 and 1, pivot 0.5 gives 0 and pivot 0 gives
  // -200.
  Vector2 a0{p.x + min.x * p.width, p.y + min.y * p.height};
  Vector2 a1{p.x + max.x * p.width, p.y + max.y * p.height};
  return {a0.x + (a1.x - a0.x) * pivot_.x, a0.y + (a1.y - a0.y) * pivot_.y};
}

void RectTransform::ApplyOwnPosition() {
  Vector2 ref = AnchorReference();
  applying_ = true;
  SetLocalPosition({ref.x + anchored_.x, ref.y + anchored_.y, localPosition().z});
  applying_ = false;
}

void RectTransform::ApplyChildren() {
  // Rects below a plain Transform are not reached; their parent rect is zero, so this rect's size
  // does not matter to them.
  for (Transform* ch : children())
    if (auto* r = dynamic_cast<RectTransform*>(ch)) r->ApplyLayout();
}

void RectTransform::ApplyLayout() {
  ApplyOwnPosition();
  ApplyChildren();
}

void RectTransform::Changed() {
  Transform::Changed();
  if (applying_ || reparenting_) return;
  // Someone moved the object by its local or world position: the anchored position follows.
  Vector2 ref = AnchorReference();
  Vector3 p = localPosition();
  anchored_ = {p.x - ref.x, p.y - ref.y};
}

void RectTransform::SetParent(Transform* newParent, bool worldPositionStays) {
  // Holds Changed off during the move, since the branch that keeps the layout needs anchored_ as
  // it was before.
  reparenting_ = true;
  Transform::SetParent(newParent, worldPositionStays);
  reparenting_ = false;
  if (worldPositionStays) {
    // The world pose stayed: express it against the new parent's rect.
    Vector2 ref = AnchorReference();
    Vector3 p = localPosition();
    anchored_ = {p.x - ref.x, p.y - ref.y};
    // This object's position is already right, but its size may depend on the new parent, and the
    // children's anchors refer to that size.
    ApplyChildren();
  } else {
    // The layout stayed: place it in the new parent's rect.
    ApplyLayout();
  }
}

void RectTransform::CopyFrom(const Transform& other) {
  Transform::CopyFrom(other);
  if (auto* o = dynamic_cast<const RectTransform*>(&other)) {
    anchorMin_ = o->anchorMin_;
    anchorMax_ = o->anchorMax_;
    pivot_ = o->pivot_;
    anchored_ = o->anchored_;
    sizeDelta_ = o->sizeDelta_;
    return;
  }
  // A plain transform becomes a rect: keep where it was.
  Vector2 ref = AnchorReference();
  Vector3 p = localPosition();
  anchored_ = {p.x - ref.x, p.y - ref.y};
}

void RectTransform::Serialize(Archive& ar) {
  if (ar.IsReading()) {
    // Reading the base fields must not make Changed derive anchored_ from anchors that are not
    // read yet.
    applying_ = true;
    Transform::Serialize(ar);
    applying_ = false;
    ar("anchorMin", anchorMin_)("anchorMax", anchorMax_)("pivot", pivot_)("sizeDelta", sizeDelta_);
    if (ar.json().contains("anchoredPosition")) {
      ar("anchoredPosition", anchored_);
    } else if (ar.json().contains("position")) {
      // The conversion needs the anchors, pivot and size read above. When both keys are present,
      // anchoredPosition wins; when neither they nor "type" are, anchored_ keeps its value.
      Vector2 ref = AnchorReference();
      Vector3 p = localPosition();
      anchored_ = {p.x - ref.x, p.y - ref.y};
    } else if (ar.json().contains("type")) {
      // A whole rect written in a scene or template (not one field set on a live object) that
      // leaves its anchored position out sits on its anchors, whatever the parent's pivot.
      anchored_ = {};
    }
    ApplyLayout();
  } else {
    Transform::Serialize(ar);
    ar("anchorMin", anchorMin_)("anchorMax", anchorMax_)("pivot", pivot_)("anchoredPosition", anchored_)("sizeDelta",
                                                                                                         sizeDelta_);
  }
}

}  // namespace engine::ui
