#pragma once
// Axis-aligned bounding boxes in world space (renderer bounds, visibility tests).

#include <glm/glm.hpp>

#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned box given by its centre and half sizes.
struct Bounds {
  Vector3 center;
  Vector3 extents;
  Bounds() = default;
  Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  /// Grows the box to hold a point.
  void Encapsulate(Vector3 p);
  /// Grows the box to hold another box.
  void Encapsulate(const Bounds& b);
  bool Contains(Vector3 p) const;
  /// The box around a local box after a transform matrix.
  static Bounds Transformed(const Bounds& local, const glm::mat4& m);
};

}  // namespace engine
