/*
 * Grows, tests and transforms boxes stored as centre and half sizes, going through min and max
 * corners where that is simpler.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

void Bounds::Encapsulate(Vector3 p) {
  Vector3 lo = Vector3::Min(min(), p), hi = Vector3::Max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

// The two opposite corners are enough, since every other corner mixes their coordinates.
void Bounds::Encapsulate(const Bounds& b) {
  Encapsulate(b.min());
  Encapsulate(b.max());
}

// Points exactly on a face count as inside.
bool Bounds::Contains(Vector3 p) const {
  Vector3 d = p - center;
  return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
}

Bounds Bounds::Transformed(const Bounds& local, const glm::mat4& m) {
  // Arvo's method: the new half sizes are the absolute matrix times the old ones.
  glm::vec3 c = glm::vec3(m * glm::vec4(local.center.x, local.center.y, local.center.z, 1.0f));
  Bounds out;
  out.center = {c.x, c.y, c.z};
  // Taking absolute values keeps half sizes positive under rotation and mirroring: a quarter turn
  // about y makes (1, 2, 3) into (3, 2, 1).
  float e[3] = {local.extents.x, local.extents.y, local.extents.z};
  float r[3] = {0, 0, 0};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) r[row] += std::fabs(m[col][row]) * e[col];
  out.extents = {r[0], r[1], r[2]};
  return out;
}

}  // namespace engine
