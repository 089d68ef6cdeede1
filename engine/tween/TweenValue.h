#pragma once
// The value a tween drives, whatever its type: up to four floats (float, Vector2, Vector3,
// Color), so that one pooled record serves every kind of tween.

#include "engine/core/Math.h"

namespace engine {

/// Up to four floats interpolated component by component.
struct TweenValue {
  float v[4] = {0, 0, 0, 0};

  static TweenValue From(float f) { return {{f, 0, 0, 0}}; }
  static TweenValue From(Vector2 a) { return {{a.x, a.y, 0, 0}}; }
  static TweenValue From(Vector3 a) { return {{a.x, a.y, a.z, 0}}; }
  static TweenValue From(Color c) { return {{c.r, c.g, c.b, c.a}}; }

  float AsFloat() const { return v[0]; }
  Vector2 AsVector2() const { return {v[0], v[1]}; }
  Vector3 AsVector3() const { return {v[0], v[1], v[2]}; }
  Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }

  /// a + (b - a) * t for every component; t is not clamped (back and elastic overshoot).
  static TweenValue LerpUnclamped(const TweenValue& a, const TweenValue& b, float t) {
    TweenValue r;
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * t;
    return r;
  }
};

}  // namespace engine
