/*
 * Builds meshes out of simple solids, collecting vertices and indices until Build hands them over.
 * Most shapes are cut into flat polygons and passed to Face along with a point inside the solid,
 * which decides the outward side, so shape code need not care about winding. Cylinder sides and
 * decals write their triangles directly. All vertices go through AddVertex, which applies the
 * placement in force at that moment, so SetPlacement has to come before the shapes it should move.
 */
#include "game/models/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace game::models {

// The flag travels to the vertex alpha, 0 here and 1 for Skin, so the alpha of the colour itself
// is not kept.
Paint Fixed(Color c) { return {c, false}; }
Paint Skin(Color shade) { return {shade, true}; }

Color Hex(const char* html) {
  Color c;
  if (!Color::TryParseHtml(html, c)) return Color(1, 0, 1, 1);  // loud magenta: a typo in a palette
  return c;
}

namespace {

// Sums over all edges, so a few points in line do not spoil the direction. The length is twice the
// area: a unit square gives 2.
Vector3 NewellNormal(const std::vector<Vector3>& pts) {
  Vector3 n;
  for (size_t i = 0; i < pts.size(); ++i) {
    const Vector3& a = pts[i];
    const Vector3& b = pts[(i + 1) % pts.size()];
    n.x += (a.y - b.y) * (a.z + b.z);
    n.y += (a.z - b.z) * (a.x + b.x);
    n.z += (a.x - b.x) * (a.y + b.y);
  }
  return n;  // along cross(b - a, c - a) for the points in order
}

// Drops the axis the normal leans on most, so the texture is stretched least. A floor uses x and
// z; on a tie y wins, then x.
Vector2 PlanarUv(Vector3 p, Vector3 n) {
  float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ay >= ax && ay >= az) return {p.x, p.z};
  if (ax >= az) return {p.z, p.y};
  return {p.x, p.y};
}

// Positive for a counter-clockwise outline, negative for a clockwise one.
float SignedArea(const std::vector<Vector2>& poly) {
  float a = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2& p = poly[i];
    const Vector2& q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

/// The convex counter-clockwise polygon moved inwards by `d` (mitred corners).
std::vector<Vector2> Inset(const std::vector<Vector2>& poly, float d) {
  std::vector<Vector2> out;
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    Vector2 prev = poly[(i + n - 1) % n], cur = poly[i], next = poly[(i + 1) % n];
    Vector2 d1 = (cur - prev).normalized(), d2 = (next - cur).normalized();
    Vector2 n1{-d1.y, d1.x}, n2{-d2.y, d2.x};
    // Dividing by 1 + n1·n2 moves both edges by exactly d. At a square corner the dot product is
    // 0, so the point (0, 0) goes to (d, d); on a straight run it is 1 and the doubled normal is
    // halved. Near 0 the outline doubles back, and the plain d avoids a huge spike.
    float k = 1.0f + Vector2::Dot(n1, n2);
    out.push_back(cur + (n1 + n2) * (k > 1e-4f ? d / k : d));
  }
  return out;
}

}  // namespace

// Applies to vertices added from now on; those already stored stay put. Build does not reset it,
// so it lasts until the next call.
void MeshBuilder::SetPlacement(Vector3 offset, float yawDegrees) {
  offset_ = offset;
  cosYaw_ = std::cos(yawDegrees * engine::Mathf::Deg2Rad);
  sinYaw_ = std::sin(yawDegrees * engine::Mathf::Deg2Rad);
}

Vector3 MeshBuilder::Turn(Vector3 n) const {
  // Yaw as the engine applies it: +90 turns +z into +x.
  return {n.x * cosYaw_ + n.z * sinYaw_, n.y, -n.x * sinYaw_ + n.z * cosYaw_};
}

Vector3 MeshBuilder::Place(Vector3 p) const { return Turn(p) + offset_; }

// Positions are turned and shifted, normals only turned. The returned index refers to the mesh
// being collected.
uint32_t MeshBuilder::AddVertex(Vector3 pos, Vector3 normal, Paint p, Vector2 uv) {
  engine::Vertex v;
  v.position = Place(pos);
  v.normal = Turn(normal);
  v.color = p.color;
  v.color.a = p.paint ? 1.0f : 0.0f;
  v.uv = uv;
  mesh_.vertices.push_back(v);
  return static_cast<uint32_t>(mesh_.vertices.size() - 1);
}

// Adds a convex polygon whose points may run either way round. It gets its own vertices, all
// sharing one normal, so edges between faces look sharp. `inside` must lie behind the face, not in
// its plane, or the given order is kept as it is.
void MeshBuilder::Face(const std::vector<Vector3>& pointsIn, Vector3 inside, Paint p) {
  if (pointsIn.size() < 3) return;
  std::vector<Vector3> pts = pointsIn;
  Vector3 n = NewellNormal(pts);
  if (n.sqrMagnitude() < 1e-12f) return;  // a face that collapsed to a line adds nothing
  Vector3 centroid;
  for (const Vector3& q : pts) centroid += q;
  centroid /= static_cast<float>(pts.size());
  if (Vector3::Dot(n, centroid - inside) < 0) {
    std::reverse(pts.begin(), pts.end());
    n = -n;
  }
  n = n.normalized();
  uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
  for (const Vector3& q : pts) AddVertex(q, n, p, PlanarUv(q, n));
  // A fan from the first point: five points give the triangles 0-1-2, 0-2-3 and 0-3-4.
  for (uint32_t i = 1; i + 1 < pts.size(); ++i) {
    mesh_.indices.push_back(first);
    mesh_.indices.push_back(first + i);
    mesh_.indices.push_back(first + i + 1);
  }
}

void MeshBuilder::Box(Vector3 c, Vector3 size, Paint p, float bevel) {
  Vector3 h = size * 0.5f;
  // Stops at 90% of the smallest half-size, so opposite bevels cannot meet. For a size of 0.24 x
  // 0.18 x 0.24 the limit is 0.081, and a bevel of 0.02 passes unchanged.
  float b = std::fmin(bevel, std::fmin(h.x, std::fmin(h.y, h.z)) * 0.9f);
  if (b <= 0) {
    for (int axis = 0; axis < 3; ++axis)
      for (int s = -1; s <= 1; s += 2) {
        std::vector<Vector3> q;
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (auto& cr : corners) {
          Vector3 pt;
          pt[axis] = s * h[axis];
          pt[u] = cr[0] * h[u];
          pt[v] = cr[1] * h[v];
          q.push_back(c + pt);
        }
        Face(q, c, p);
      }
    return;
  }
  // Chamfered box: the point of corner (sx, sy, sz) on the face of `axis`.
  auto at = [&](int axis, float sx, float sy, float sz) {
    Vector3 s{sx, sy, sz}, pt;
    // Full extent along the face's own axis, pulled in by the bevel along the other two. Each box
    // corner thus becomes three points, shared in position by faces, strips and corner triangles.
    for (int k = 0; k < 3; ++k) pt[k] = s[k] * (k == axis ? h[k] : h[k] - b);
    return c + pt;
  };
  for (int axis = 0; axis < 3; ++axis)
    for (int s = -1; s <= 1; s += 2) {
      int u = (axis + 1) % 3, v = (axis + 2) % 3;
      std::vector<Vector3> q;
      float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (auto& cr : corners) {
        Vector3 sg;
        sg[axis] = static_cast<float>(s);
        sg[u] = cr[0];
        sg[v] = cr[1];
        q.push_back(at(axis, sg.x, sg.y, sg.z));
      }
      Face(q, c, p);
    }
  // Edge strips between two faces, along the third axis.
  for (int along = 0; along < 3; ++along) {
    int a1 = (along + 1) % 3, a2 = (along + 2) % 3;
    for (int s1 = -1; s1 <= 1; s1 += 2)
      for (int s2 = -1; s2 <= 1; s2 += 2) {
        std::vector<Vector3> q;
        for (int e : {-1, 1}) {
          Vector3 sg;
          sg[along] = static_cast<float>(e);
          sg[a1] = static_cast<float>(s1);
          sg[a2] = static_cast<float>(s2);
          q.push_back(at(a1, sg.x, sg.y, sg.z));
        }
        // Runs backwards so that the four points go round the strip instead of crossing over.
        for (int e : {1, -1}) {
          Vector3 sg;
          sg[along] = static_cast<float>(e);
          sg[a1] = static_cast<float>(s1);
          sg[a2] = static_cast<float>(s2);
          q.push_back(at(a2, sg.x, sg.y, sg.z));
        }
        Face(q, c, p);
      }
  }
  // One small triangle closes each of the eight corners, joining its three points.
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2)
      for (int sz = -1; sz <= 1; sz += 2) {
        float fx = static_cast<float>(sx), fy = static_cast<float>(sy), fz = static_cast<float>(sz);
        Face({at(0, fx, fy, fz), at(1, fx, fy, fz), at(2, fx, fy, fz)}, c, p);
      }
}

// Extrudes a convex profile from a0 to a1. The profile's first coordinate is x when running along
// z, and z when running along x; the second is y. With a bevel, the end caps shrink and slanted
// strips join them to the sides.
void MeshBuilder::Prism(const std::vector<Vector2>& profileIn, float a0, float a1, bool alongX, Paint p, float bevel) {
  if (profileIn.size() < 3) return;
  std::vector<Vector2> full = profileIn;
  // Inset moves points to the left of each edge, which is inwards only for a counter-clockwise
  // outline.
  if (SignedArea(full) < 0) std::reverse(full.begin(), full.end());
  if (a1 < a0) std::swap(a0, a1);
  // At 45% of the length per end, at least a tenth of the length remains for the sides.
  float b = std::fmin(bevel, (a1 - a0) * 0.45f);
  auto P = [&](Vector2 q, float a) { return alongX ? Vector3{a, q.y, q.x} : Vector3{q.x, q.y, a}; };
  Vector2 mid;
  for (const Vector2& q : full) mid += q;
  mid = mid / static_cast<float>(full.size());
  Vector3 inside = P(mid, (a0 + a1) * 0.5f);
  std::vector<Vector2> cap = b > 0 ? Inset(full, b) : full;
  size_t n = full.size();
  std::vector<Vector3> c0, c1;
  for (size_t i = 0; i < n; ++i) {
    c0.push_back(P(cap[i], a0));
    c1.push_back(P(cap[i], a1));
  }
  Face(c0, inside, p);
  Face(c1, inside, p);
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    if (b > 0) {
      Face({P(cap[i], a0), P(cap[j], a0), P(full[j], a0 + b), P(full[i], a0 + b)}, inside, p);
      Face({P(cap[i], a1), P(cap[j], a1), P(full[j], a1 - b), P(full[i], a1 - b)}, inside, p);
    }
    Face({P(full[i], a0 + b), P(full[j], a0 + b), P(full[j], a1 - b), P(full[i], a1 - b)}, inside, p);
  }
}

void MeshBuilder::ProfileZ(const std::vector<Vector2>& profile, float z0, float z1, Paint p, float bevel) {
  Prism(profile, z0, z1, false, p, bevel);
}

void MeshBuilder::ProfileX(const std::vector<Vector2>& profile, float x0, float x1, Paint p, float bevel) {
  Prism(profile, x0, x1, true, p, bevel);
}

// `base` is the centre of the starting end, so a length of 0.12 from y = -0.06 is centred on 0. An
// r1 near zero makes a cone: no top cap, and triangles for sides.
void MeshBuilder::Cylinder(Vector3 base, Axis axis, float length, float r0, float r1, int segments, Paint p) {
  if (segments < 3 || length <= 0) return;
  // Local frame: `ax` along the cylinder, `u` and `v` across it.
  Vector3 ax = axis == Axis::X ? Vector3{1, 0, 0} : axis == Axis::Y ? Vector3{0, 1, 0} : Vector3{0, 0, 1};
  Vector3 u = axis == Axis::Y ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
  Vector3 v = Vector3::Cross(ax, u);
  Vector3 top = base + ax * length;
  Vector3 inside = base + ax * (length * 0.5f);
  std::vector<Vector3> ring0, ring1, dirs;
  for (int i = 0; i < segments; ++i) {
    // The half step puts flats, not corners, on the axes when the count divides by four: four
    // segments start at 45 degrees and give an upright square.
    float t = engine::Mathf::PI * 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
    Vector3 d = u * std::cos(t) + v * std::sin(t);
    dirs.push_back(d);
    ring0.push_back(base + d * r0);
    ring1.push_back(top + d * r1);
  }
  Face(ring0, inside, p);
  if (r1 > 1e-4f) Face(ring1, inside, p);
  // Smooth sides: each vertex takes the normal of the cone surface there.
  float slope = (r0 - r1) / length;
  for (int i = 0; i < segments; ++i) {
    int j = (i + 1) % segments;
    Vector3 ni = (dirs[i] + ax * slope).normalized(), nj = (dirs[j] + ax * slope).normalized();
    // Face would give the whole side one normal, so its orientation step is repeated here, with
    // the normals reversed along with their points.
    std::vector<Vector3> q = {ring0[i], ring0[j], ring1[j], ring1[i]};
    std::vector<Vector3> nn = {ni, nj, nj, ni};
    if (r1 <= 1e-4f) {
      q = {ring0[i], ring0[j], top};
      nn = {ni, nj, (ni + nj).normalized()};
    }
    Vector3 fn = NewellNormal(q);
    Vector3 centroid;
    for (auto& qq : q) centroid += qq;
    centroid /= static_cast<float>(q.size());
    if (Vector3::Dot(fn, centroid - inside) < 0) {
      std::reverse(q.begin(), q.end());
      std::reverse(nn.begin(), nn.end());
    }
    uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
    float uvu = static_cast<float>(i) / static_cast<float>(segments);
    for (size_t k = 0; k < q.size(); ++k) AddVertex(q[k], nn[k], p, {uvu, static_cast<float>(k) * 0.5f});
    for (uint32_t k = 1; k + 1 < q.size(); ++k) {
      mesh_.indices.push_back(first);
      mesh_.indices.push_back(first + k);
      mesh_.indices.push_back(first + k + 1);
    }
  }
}

// Joins two outlines in x and z, point i to point i, so both need the same count and matching
// starting points; with unequal counts nothing is added.
void MeshBuilder::Loft(const std::vector<Vector2>& bottom, float y0, const std::vector<Vector2>& top, float y1,
                       Paint p) {
  size_t n = bottom.size();
  if (n < 3 || top.size() != n) return;
  std::vector<Vector3> b3, t3;
  Vector3 inside;
  for (size_t i = 0; i < n; ++i) {
    b3.push_back({bottom[i].x, y0, bottom[i].y});
    t3.push_back({top[i].x, y1, top[i].y});
    inside += b3.back() + t3.back();
  }
  inside /= static_cast<float>(2 * n);
  Face(b3, inside, p);
  Face(t3, inside, p);
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    // Four points of a twisted side need not lie in one plane, so each half is a triangle with its
    // own normal.
    Face({b3[i], b3[j], t3[j]}, inside, p);
    Face({b3[i], t3[j], t3[i]}, inside, p);
  }
}

// `r` holds a radius per axis, so ellipsoids work too. Ring 0 is the +y pole and the last ring the
// -y pole; rows touching a pole are triangles, the others quads. Facets are flat-shaded, as they
// go through Face.
void MeshBuilder::Sphere(Vector3 c, Vector3 r, int rings, int segments, Paint p) {
  if (rings < 2 || segments < 3) return;
  auto pt = [&](int ring, int seg) {
    float th = engine::Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
    float ph = engine::Mathf::PI * 2.0f * static_cast<float>(seg) / static_cast<float>(segments);
    return c + Vector3{r.x * std::sin(th) * std::cos(ph), r.y * std::cos(th), r.z * std::sin(th) * std::sin(ph)};
  };
  for (int ring = 0; ring < rings; ++ring)
    for (int seg = 0; seg < segments; ++seg) {
      int s2 = (seg + 1) % segments;
      if (ring == 0)
        Face({pt(0, 0), pt(1, seg), pt(1, s2)}, c, p);
      else if (ring == rings - 1)
        Face({pt(ring, seg), pt(ring, s2), pt(rings, 0)}, c, p);
      else
        Face({pt(ring, seg), pt(ring, s2), pt(ring + 1, s2), pt(ring + 1, seg)}, c, p);
    }
}

// A flat sheet has no inside, so the winding is fixed here: keep x0 < x1 and z0 < z1 for the
// triangles to agree with the upward normal.
void MeshBuilder::Decal(float x0, float z0, float x1, float z1, float y, Paint p, Vector2 uv0, Vector2 uv1) {
  uint32_t first = static_cast<uint32_t>(mesh_.vertices.size());
  // Clockwise seen from above: (x0, z0) -> (x0, z1) -> (x1, z1) -> (x1, z0).
  AddVertex({x0, y, z0}, {0, 1, 0}, p, {uv0.x, uv0.y});
  AddVertex({x0, y, z1}, {0, 1, 0}, p, {uv0.x, uv1.y});
  AddVertex({x1, y, z1}, {0, 1, 0}, p, {uv1.x, uv1.y});
  AddVertex({x1, y, z0}, {0, 1, 0}, p, {uv1.x, uv0.y});
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_.indices.push_back(first + k);
}

engine::Mesh MeshBuilder::Build() {
  engine::Mesh m;
  m.vertices = std::move(mesh_.vertices);
  m.indices = std::move(mesh_.indices);
  m.RecalculateBounds();
  // A moved-from vector has no guaranteed contents; clearing makes the builder start empty for
  // another mesh.
  mesh_.vertices.clear();
  mesh_.indices.clear();
  return m;
}

}  // namespace game::models
