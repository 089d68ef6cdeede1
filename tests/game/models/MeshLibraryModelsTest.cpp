// Every model the game registers: sound triangles, outward faces, closed solids, sizes that fit
// the footprints the levels give them.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "engine/render/MeshLibrary.h"

namespace {

using engine::MeshLibrary;
using engine::MeshRef;
using engine::Vector3;

// Surfaces with flat decals on them (and the renderer's own ground plane); every other model
// must be a closed solid.
const std::set<std::string> kOpenSurfaces = {"ParkingArea", "Road", "Water", "Plane"};

std::vector<std::string> ModelNames() {
  std::vector<std::string> names = MeshLibrary::Names();
  return names;
}

TEST(Models, TheGameRegistersItsModels) {
  for (const char* name : {"Car3x5",      "Car3x6",      "Car3x9",           "Boat3x5",        "Boat3x6",
                           "Boat3x9",     "Bollard3x1",  "ConcreteFence3x1", "FireHydrant1x1", "MailBox2x2",
                           "RoadCone2x2", "TrashBin2x2", "WalkerBody",       "WalkerHead",     "WalkerArm",
                           "WalkerLeg",   "Coin",        "ParkingArea",      "Kerb",           "Road",
                           "Ground",      "Water",       "SceneryStrip",     "ShoreStrip",     "Dock"})
    EXPECT_TRUE(MeshLibrary::Has(name)) << name;
}

TEST(Models, TrianglesAreSoundAndFaceOutwards) {
  for (const std::string& name : ModelNames()) {
    SCOPED_TRACE(name);
    MeshRef m = MeshLibrary::Get(name);
    ASSERT_TRUE(m);
    ASSERT_FALSE(m->vertices.empty());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    size_t bad = 0, degenerate = 0, badMask = 0;
    for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      const auto& a = m->vertices[m->indices[t]];
      const auto& b = m->vertices[m->indices[t + 1]];
      const auto& c = m->vertices[m->indices[t + 2]];
      Vector3 n = Vector3::Cross(b.position - a.position, c.position - a.position);
      if (n.magnitude() < 1e-6f) {
        ++degenerate;
        continue;
      }
      // The winding (clockwise seen from outside) and the shading normals agree.
      for (const auto* v : {&a, &b, &c})
        if (Vector3::Dot(n, v->normal) <= 0) ++bad;
    }
    for (const auto& v : m->vertices) {
      if (std::fabs(v.normal.magnitude() - 1.0f) > 1e-3f) ++bad;
      if (v.color.a != 0.0f && v.color.a != 1.0f) ++badMask;
    }
    EXPECT_EQ(degenerate, 0u);
    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(badMask, 0u) << "the paint mask is all or nothing";
  }
}

// A solid is closed when every edge a->b of a triangle is matched by an edge b->a of another.
TEST(Models, SolidsAreClosed) {
  auto key = [](const Vector3& p) {
    return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
  };
  using Key = decltype(key(Vector3{}));
  for (const std::string& name : ModelNames()) {
    if (kOpenSurfaces.count(name)) continue;
    SCOPED_TRACE(name);
    MeshRef m = MeshLibrary::Get(name);
    std::map<std::pair<Key, Key>, int> edges;
    for (size_t t = 0; t < m->indices.size(); t += 3)
      for (int e = 0; e < 3; ++e) {
        Key a = key(m->vertices[m->indices[t + e]].position);
        Key b = key(m->vertices[m->indices[t + (e + 1) % 3]].position);
        edges[{a, b}] += 1;
      }
    size_t open = 0;
    for (const auto& [edge, count] : edges) {
      auto back = edges.find({edge.second, edge.first});
      if (back == edges.end() || back->second != count) ++open;
    }
    EXPECT_EQ(open, 0u);
  }
}

// Footprints in the mesh's own frame: cars and boats lie along x (their body child turns them),
// obstacles stand as placed. Each model fits inside its cells and fills most of its long side.
TEST(Models, SizesFitTheirFootprints) {
  struct Case {
    const char* mesh;
    float x, z;     // footprint in the mesh frame
    float minFill;  // of the longer side
    bool onGround;  // nothing below y = 0
    float minHeight;
  };
  const Case cases[] = {
      {"Car3x5", 5, 3, 0.9f, true, 1},           {"Car3x6", 6, 3, 0.9f, true, 1},
      {"Car3x9", 9, 3, 0.9f, true, 1},           {"Boat3x5", 5, 3, 0.85f, false, 1},
      {"Taxi3x5", 5, 3, 0.9f, true, 1},          {"Taxi3x9", 9, 3, 0.9f, true, 1},
      {"Sport3x5", 5, 3, 0.9f, true, 0.9f},      {"Sport3x9", 9, 3, 0.9f, true, 1},
      {"Truck3x5", 5, 3, 0.9f, true, 1},         {"Truck3x6", 6, 3, 0.9f, true, 1},
      {"Truck3x9", 9, 3, 0.9f, true, 1},         {"Boat3x6", 6, 3, 0.85f, false, 1},
      {"Boat3x9", 9, 3, 0.85f, false, 1},        {"Bollard3x1", 3, 1, 0.75f, true, 0.9f},
      {"ConcreteFence3x1", 3, 1, 0.9f, true, 1}, {"FireHydrant1x1", 1, 1, 0.7f, true, 0.9f},
      {"MailBox2x2", 2, 2, 0.6f, true, 0.9f},    {"RoadCone2x2", 2, 2, 0.7f, true, 0.9f},
      {"TrashBin2x2", 2, 2, 0.7f, true, 0.9f},   {"Coin", 1, 1, 0.95f, false, 0.15f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    MeshRef m = MeshLibrary::Get(c.mesh);
    ASSERT_TRUE(m);
    Vector3 lo = m->bounds.min(), hi = m->bounds.max();
    EXPECT_GE(lo.x, -c.x / 2 - 1e-3f);
    EXPECT_LE(hi.x, c.x / 2 + 1e-3f);
    EXPECT_GE(lo.z, -c.z / 2 - 1e-3f);
    EXPECT_LE(hi.z, c.z / 2 + 1e-3f);
    float longSide = c.x >= c.z ? hi.x - lo.x : hi.z - lo.z;
    EXPECT_GE(longSide, std::fmax(c.x, c.z) * c.minFill);
    if (c.onGround) {
      EXPECT_GE(lo.y, -1e-3f);
    }
    EXPECT_GE(hi.y - lo.y, c.minHeight);
  }
}

// Cars take their skin through the paint mask, so body panels are painted and glass, tyres and
// lamps are not; and the bonnet (the white head lamps) is at -x, which the body child's yaw of 90
// turns to the car's forward axis.
TEST(Models, CarsArePaintableAndFaceMinusX) {
  for (const char* name : {"Car3x5", "Car3x6", "Car3x9", "Boat3x5", "Boat3x9"}) {
    SCOPED_TRACE(name);
    MeshRef m = MeshLibrary::Get(name);
    ASSERT_TRUE(m);
    size_t painted = 0;
    float lampX = 0;
    int lamps = 0;
    for (const auto& v : m->vertices) {
      if (v.color.a == 1.0f) ++painted;
      // The head lamp colour: pale yellow.
      if (v.color.a == 0.0f && v.color.r > 0.99f && v.color.g > 0.95f && v.color.b > 0.7f && v.color.b < 0.85f) {
        lampX += v.position.x;
        ++lamps;
      }
    }
    double share = static_cast<double>(painted) / static_cast<double>(m->vertices.size());
    EXPECT_GT(share, 0.05);
    EXPECT_LT(share, 0.9);
    ASSERT_GT(lamps, 0);
    EXPECT_LT(lampX / static_cast<float>(lamps), -1.0f);
  }
}

TEST(Models, UnknownNamesGiveNoMesh) { EXPECT_FALSE(MeshLibrary::Get("NoSuchModel")); }

}  // namespace
