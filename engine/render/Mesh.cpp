/*
 * Numbers meshes from one atomic counter and fits their boxes to their vertices.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {

Mesh::Mesh() {
  static std::atomic<uint64_t> next{1};
  id_ = next++;
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds = Bounds();
    return;
  }
  // Positions from x = -1 to 3 give centre 1 and extents 2, half the width.
  Vector3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = Vector3::Min(lo, v.position);
    hi = Vector3::Max(hi, v.position);
  }
  bounds.center = (lo + hi) * 0.5f;
  bounds.extents = (hi - lo) * 0.5f;
}

}  // namespace engine
