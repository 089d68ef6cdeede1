// Built-in meshes every project has: "Plane" (1 x 1 in the x-z plane, facing up, uv 0..1 across
// it) and "Cube" (1 x 1 x 1 around its centre).

#include "engine/render/MeshLibrary.h"

namespace engine {
namespace {

void Quad(Mesh& m, Vector3 c, Vector3 u, Vector3 v, Vector3 n) {
  // Corners c - u - v .. c + u + v, wound clockwise seen from the side n points to.
  uint32_t b = uint32_t(m.vertices.size());
  Vector3 p[4] = {c - u - v, c - u + v, c + u + v, c + u - v};
  Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  bool flip = Vector3::Dot(Vector3::Cross(p[1] - p[0], p[2] - p[0]), n) < 0;
  for (int i = 0; i < 4; ++i) {
    Vertex vx;
    vx.position = p[i];
    vx.normal = n;
    vx.uv = uv[i];
    m.vertices.push_back(vx);
  }
  if (flip)
    m.indices.insert(m.indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
  else
    m.indices.insert(m.indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

Mesh BuildPlane() {
  Mesh m;
  Quad(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {0, 1, 0});
  return m;
}

Mesh BuildCube() {
  Mesh m;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.0f, 1.0f}) {
      Vector3 n, u, v;
      n[axis] = s;
      u[(axis + 1) % 3] = 0.5f;
      v[(axis + 2) % 3] = 0.5f;
      Quad(m, n * 0.5f, u, v, n);
    }
  return m;
}

}  // namespace

REGISTER_MESH("Plane", BuildPlane);
REGISTER_MESH("Cube", BuildCube);

}  // namespace engine
