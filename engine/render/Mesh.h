#pragma once
// Triangle meshes on the CPU: the models are built in code and handed to the GL backend, which
// uploads each mesh once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

/// One corner of a triangle. The colour's alpha is the paint mask: 1 takes the material's
/// "_Color", 0 keeps the vertex colour (tyres, windows and lamps keep theirs on every skin).
struct Vertex {
  Vector3 position;
  Vector3 normal{0, 1, 0};
  Color color = Color::white();
  Vector2 uv;
};

/// An indexed triangle list; front faces wind clockwise seen from outside.
class Mesh {
 public:
  Mesh();
  std::string name;
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  /// Local bounds; RecalculateBounds after changing vertices.
  Bounds bounds;
  void RecalculateBounds();
  /// Unique for the process, never reused: the backend's key for uploaded buffers.
  uint64_t id() const { return id_; }

 private:
  uint64_t id_;
};

/// Meshes are immutable once built and shared.
using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace engine
