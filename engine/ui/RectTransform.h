#pragma once
// The transform of user-interface objects: a rectangle placed relative to its parent's rectangle
// by anchors, a pivot, an anchored position and a size delta.
//
// Layout rule (all in the parent's local units):
//   parent rect P (relative to the parent's pivot; zero-sized when the parent is not a rect)
//   anchor corners  A0 = P.min + anchorMin * P.size,  A1 = P.min + anchorMax * P.size
//   size            = sizeDelta + (anchorMax - anchorMin) * P.size
//   localPosition   = lerp(A0, A1, pivot) + anchoredPosition      (z is kept as it is)
//   own rect        = (-pivot * size, size), relative to the pivot
// The anchored fields are the truth; localPosition follows them. Setting localPosition (or a
// world position) directly moves the anchored position to match, as a player of the layout would
// expect.
//
// The screen's safe area (engine/core/Screen.h): when the parent spans the whole screen along an
// axis (a screen canvas, or rects stretched over all of one, with no offsets), an anchor that is
// a single point on that axis (an edge, the centre) is taken as that fraction of the safe area
// instead: a top bar stays under the notch, a bottom button above the home bar, a centred panel
// in the middle of what the player sees, while rects stretched over the screen still cover all
// of it. Rects placed over points of the 3D scene opt out (SetIgnoreSafeArea).

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine::ui {

/// A Transform with a rectangle laid out against the parent's rectangle.
class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  const char* TypeName() const override { return "RectTransform"; }

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchored_; }
  Vector3 anchoredPosition3D() const { return {anchored_.x, anchored_.y, localPosition().z}; }
  Vector2 sizeDelta() const { return sizeDelta_; }

  /// Sets the lower-left anchor (fractions of the parent rect).
  void SetAnchorMin(Vector2 v);
  /// Sets the upper-right anchor (fractions of the parent rect).
  void SetAnchorMax(Vector2 v);
  /// Sets the pivot (fractions of the own rect); the anchored position stays, so the rect moves.
  void SetPivot(Vector2 v);
  /// Sets the pivot's offset from the anchor reference point.
  void SetAnchoredPosition(Vector2 v);
  /// Sets the anchored position and the local z.
  void SetAnchoredPosition3D(Vector3 v);
  /// Sets the size beyond the anchors' span (the size itself when both anchors coincide).
  void SetSizeDelta(Vector2 v);
  /// Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// The rect in local units, relative to the pivot.
  Rect rect() const;
  /// Width and height of the rect.
  Vector2 size() const;
  /// The four corners in local units: bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 out[4]) const;
  /// The four corners in world space (screen pixels under a screen-space canvas).
  void GetWorldCorners(Vector3 out[4]) const;
  /// True when a world point, taken into the rect's plane, lies inside the rect.
  bool ContainsWorldPoint(Vector3 world) const;

  /// Whether this rect's anchors refer to the whole screen even where the safe area is smaller
  /// (a widget that follows a point of the 3D scene). Not saved: the code that places it says so.
  bool ignoreSafeArea() const { return ignoreSafeArea_; }
  void SetIgnoreSafeArea(bool value);
  /// Whether this rect spans the whole screen along an axis (0 x, 1 y): the rect of a root
  /// screen canvas, or one stretched over all of such a rect (anchors 0 and 1, no offsets).
  bool SpansScreen(int axis) const;

  /// The rect of the parent (zero at the origin when the parent is not a rect transform).
  Rect ParentRect() const;
  /// Recomputes localPosition from the anchored fields, then the children's (their anchors refer
  /// to this rect). The layout calls it; game code rarely needs to.
  void ApplyLayout();

  void SetParent(Transform* newParent, bool worldPositionStays = true) override;
  void CopyFrom(const Transform& other) override;
  void Serialize(Archive& ar) override;

 protected:
  void Changed() override;

 private:
  Vector2 AnchorReference() const;
  /// The anchors the layout uses: the stored ones, or their place in the safe area (above).
  void LayoutAnchors(Vector2& min, Vector2& max) const;
  void ApplyChildren();
  void ApplyOwnPosition();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchored_{};
  Vector2 sizeDelta_{100, 100};
  bool applying_ = false;
  bool reparenting_ = false;
  bool ignoreSafeArea_ = false;
};

}  // namespace engine::ui
