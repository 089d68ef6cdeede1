#pragma once
// A small toolkit for the game's procedural low-poly models: convex solids (boxes with chamfered
// edges, prisms from a side profile, cylinders, cones, lofts) and flat decals, flat shaded, with a
// vertex colour per part and the paint mask in the colour's alpha.

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace game::models {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

/// A colour of a model part; `paint` marks the parts that take the skin colour of the material.
struct Paint {
  Color color;
  bool paint = false;
};

/// Paint helpers: a fixed colour, or the skin colour tinted by `shade` (white = the skin as is).
Paint Fixed(Color c);
Paint Skin(Color shade = Color::white());
/// "#rrggbb" to a colour (the palettes are written as hex codes).
Color Hex(const char* html);

/// The axis a cylinder or cone runs along.
enum class Axis { X, Y, Z };

/// Appends parts to one mesh. Every solid is closed and convex on its own; its faces wind
/// clockwise seen from outside (cross(b - a, c - a) points out), as the renderer expects.
class MeshBuilder {
 public:
  /// Places every following part: rotated by `yawDegrees` about y, then moved by `offset`.
  void SetPlacement(Vector3 offset, float yawDegrees = 0);
  void ResetPlacement() { SetPlacement({0, 0, 0}, 0); }

  /// A box given by its centre and size, its edges cut by `bevel` (0 for sharp edges).
  void Box(Vector3 center, Vector3 size, Paint p, float bevel = 0);
  /// A prism: the convex `profile` (points in the x-y plane, any winding) extruded along z from
  /// z0 to z1, its side edges cut by `bevel`.
  void ProfileZ(const std::vector<Vector2>& profile, float z0, float z1, Paint p, float bevel = 0);
  /// The same with the profile in the z-y plane (x of each point is z), extruded along x.
  void ProfileX(const std::vector<Vector2>& profile, float x0, float x1, Paint p, float bevel = 0);
  /// A cylinder or cone frustum along `axis` from `base` for `length`, radii r0 at the base and
  /// r1 at the other end (r1 may be 0 for a cone), with smooth sides.
  void Cylinder(Vector3 base, Axis axis, float length, float r0, float r1, int segments, Paint p);
  /// A loft between two convex outlines in horizontal planes (same point count, same winding):
  /// `bottom` at height y0 and `top` at y1, points as (x, z).
  void Loft(const std::vector<Vector2>& bottom, float y0, const std::vector<Vector2>& top, float y1, Paint p);
  /// A low-poly sphere (an ico-like ball of `rings` x `segments`).
  void Sphere(Vector3 center, Vector3 radii, int rings, int segments, Paint p);
  /// A flat rectangle facing up at height y (x0..x1, z0..z1), for markings on the ground.
  void Decal(float x0, float z0, float x1, float z1, float y, Paint p, Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1});

  /// Adds one convex face whose outside is away from `inside` (winding fixed to match), flat
  /// shaded; uvs are the planar x-z coordinates unless given.
  void Face(const std::vector<Vector3>& points, Vector3 inside, Paint p);

  engine::Mesh Build();
  /// Vertices so far (the tests and the scenery use it to merge builders).
  size_t vertexCount() const { return mesh_.vertices.size(); }

 private:
  Vector3 Place(Vector3 p) const;
  Vector3 Turn(Vector3 n) const;
  uint32_t AddVertex(Vector3 pos, Vector3 normal, Paint p, Vector2 uv);
  void Prism(const std::vector<Vector2>& profile, float a0, float a1, bool alongX, Paint p, float bevel);

  engine::Mesh mesh_;
  Vector3 offset_;
  float cosYaw_ = 1, sinYaw_ = 0;
};

}  // namespace game::models
