// The world around the lot: parking areas (one unit square, scaled by the environment), kerbs
// (one unit long, scaled along x), roads with their markings, the ground, the scenery strips
// beside the roads, single scenery pieces, and the water and shore of the sea levels.
//
// Roads and scenery strips are laid out like a pinwheel around the lot: each one has its pivot
// at a corner of the lot and runs along its own +x, with its outer side towards +z, so that the
// same mesh serves all four sides (yaw 0 on top, 90 on the right, 180 at the bottom, 270 on the
// left).

#include <cstdint>

#include "engine/render/MeshLibrary.h"
#include "game/models/MeshBuilder.h"
#include "game/models/Palette.h"
#include "game/models/SceneryPieces.h"

namespace game::models {
namespace {

namespace pal = palette;

/// Road lengths: long enough for the largest lot and for a leaving car to drive out of view.
constexpr float kRoadStart = -6.25f;
constexpr float kRoadEnd = 200.0f;
constexpr float kRoadWidth = 6.0f;

/// White, so that the material gives the ground its colour (asphalt on the lot, blue at sea).
engine::Mesh BuildParkingArea() {
  MeshBuilder b;
  b.Decal(0, 0, 1, 1, 0, Skin(), {0, 0}, {1, 1});
  return b.Build();
}

engine::Mesh BuildKerb() {
  MeshBuilder b;
  b.ProfileX({{-0.22f, -0.02f}, {0.22f, -0.02f}, {0.22f, 0.12f}, {0.15f, 0.2f}, {-0.15f, 0.2f}, {-0.22f, 0.12f}}, -0.5f,
             0.5f, pal::Kerb(), 0);
  return b.Build();
}

void Arrow(MeshBuilder& b, float x, float z, float y) {
  b.Decal(x - 1.1f, z - 0.12f, x + 0.2f, z + 0.12f, y, pal::RoadLine());
  b.Face({{x + 0.2f, y, z - 0.5f}, {x + 0.2f, y, z + 0.5f}, {x + 1.0f, y, z}}, {x, y - 1, z}, pal::RoadLine());
}

engine::Mesh BuildRoad() {
  MeshBuilder b;
  float len = kRoadEnd - kRoadStart;
  b.Box({kRoadStart + len * 0.5f, -0.03f, kRoadWidth * 0.5f}, {len, 0.06f, kRoadWidth}, pal::Asphalt());
  const float y = 0.004f;
  b.Decal(0.0f, 0.3f, kRoadEnd, 0.45f, y, pal::RoadLine());               // lot side
  b.Decal(kRoadStart + 0.3f, 5.55f, kRoadEnd, 5.7f, y, pal::RoadLine());  // outer side
  for (float x = 2.0f; x + 2.0f < kRoadEnd; x += 5.0f) b.Decal(x, 4.35f, x + 2.4f, 4.5f, y, pal::RoadLineYellow());
  for (float x = 12.0f; x < kRoadEnd; x += 24.0f) Arrow(b, x, 2.3f, y);
  return b.Build();
}

engine::Mesh BuildGround() {
  MeshBuilder b;
  b.Box({0, -0.12f, 0}, {700, 0.1f, 700}, pal::GrassDark());
  return b.Build();
}

engine::Mesh BuildSnowGround() {
  MeshBuilder b;
  b.Box({0, -0.12f, 0}, {700, 0.1f, 700}, Fixed(Hex("#e4edf7")));
  return b.Build();
}

engine::Mesh BuildWater() {
  MeshBuilder b;
  const float half = 350;
  b.Decal(-half, -half, half, half, 0, Fixed(Hex("#2596cc")), {-half / 8, -half / 8}, {half / 8, half / 8});
  return b.Build();
}

/// A tiny deterministic random source, so the scenery is the same on every run.
struct Lcg {
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

/// The lot's side pieces; `snow` gives the winter skin (snowy lawn, pines, white roofs).
engine::Mesh BuildSceneryStrip(bool snow) {
  MeshBuilder b;
  Lcg rnd{12345};
  const float x0 = -8.0f, x1 = 132.0f;
  Paint lawn = snow ? Fixed(Hex("#eef4fb")) : pal::Grass();
  // Pavement along the road, then a lawn.
  b.Box({(x0 + x1) * 0.5f, 0.04f, 2.6f}, {x1 - x0, 0.2f, 2.7f}, snow ? Fixed(Hex("#c9d3df")) : pal::Pavement(), 0.04f);
  b.Box({(x0 + x1) * 0.5f, -0.02f, 19.4f}, {x1 - x0, 0.08f, 31}, lawn);
  for (float x = 4.0f; x < x1 - 2; x += 12.0f) {
    b.SetPlacement({x, 0.14f, 1.75f}, 0);
    StreetLamp(b);
  }
  for (float x = 1.0f; x < x1 - 2; x += rnd.Range(5.5f, 8.5f)) {
    b.SetPlacement({x, 0, rnd.Range(5.0f, 7.5f)}, rnd.Range(0, 360));
    float kind = rnd.Next(), size = rnd.Range(0.85f, 1.2f);
    if (snow)
      SnowyPine(b, size);
    else if (kind < 0.25f)
      Bush(b, size);
    else
      RoundTree(b, size);
  }
  const char* walls[] = {"#ffe3a3", "#ffc2c2", "#c8e6ff", "#d9f2c5", "#e7d4ff", "#fff1d6", "#ffd7b0"};
  const char* roofs[] = {"#ff7b6b", "#6c8cff", "#5cc98c", "#ffb347", "#a77bff"};
  float x = 2.0f;
  int n = 0;
  while (x < x1 - 8) {
    float w = rnd.Range(6.0f, 10.0f), d = rnd.Range(6.0f, 9.0f), h = rnd.Range(3.5f, 7.5f);
    b.SetPlacement({x + w * 0.5f, 0, 11.0f + d * 0.5f + rnd.Range(0, 3)}, 0);
    Building(b, w, d, h, Fixed(Hex(walls[n % 7])), snow ? pal::White() : Fixed(Hex(roofs[(n * 3) % 5])));
    x += w + rnd.Range(2.5f, 6.0f);
    ++n;
  }
  for (float tx = 0.0f; tx < x1 - 2; tx += rnd.Range(4.0f, 7.0f)) {
    b.SetPlacement({tx, 0, rnd.Range(25.0f, 32.0f)}, rnd.Range(0, 360));
    if (snow)
      SnowyPine(b, rnd.Range(0.9f, 1.4f));
    else
      PineTree(b, rnd.Range(0.9f, 1.4f));
  }
  return b.Build();
}

/// The sea's side pieces: a sandy shore with palms and beach huts along +x, facing -z.
engine::Mesh BuildShoreStrip() {
  MeshBuilder b;
  Lcg rnd{777};
  const float x0 = -8.0f, x1 = 132.0f;
  b.ProfileX({{1.0f, -0.6f}, {40.0f, -0.6f}, {40.0f, 0.3f}, {4.0f, 0.3f}}, x0, x1, pal::Sand(), 0);
  b.Box({(x0 + x1) * 0.5f, 0.25f, 28}, {x1 - x0, 0.2f, 24}, pal::Grass());
  for (float x = 2.0f; x < x1 - 2; x += rnd.Range(6.0f, 10.0f)) {
    b.SetPlacement({x, 0.3f, rnd.Range(8.0f, 14.0f)}, rnd.Range(0, 360));
    PalmTree(b, rnd.Range(0.9f, 1.3f));
  }
  const char* huts[] = {"#ffffff", "#ffd7e6", "#d6f0ff", "#fff3c4"};
  int n = 0;
  for (float x = 6.0f; x < x1 - 6; x += rnd.Range(12.0f, 20.0f), ++n) {
    b.SetPlacement({x, 0.3f, rnd.Range(19.0f, 23.0f)}, 0);
    Building(b, 5, 4, 2.6f, Fixed(Hex(huts[n % 4])), Fixed(Hex(n % 2 ? "#ff7b6b" : "#3fa7d6")));
  }
  for (float x = 1.0f; x < x1 - 2; x += rnd.Range(4.0f, 6.5f)) {
    b.SetPlacement({x, 0.3f, rnd.Range(28.0f, 36.0f)}, rnd.Range(0, 360));
    RoundTree(b, rnd.Range(0.9f, 1.3f));
  }
  return b.Build();
}

/// A wooden jetty plank, one unit long along x (scaled like the kerbs), posts at its ends.
engine::Mesh BuildDock() {
  MeshBuilder b;
  b.Box({0, 0.12f, 0}, {1.0f, 0.14f, 0.6f}, pal::Wood());
  b.Box({0, 0.0f, 0}, {0.98f, 0.12f, 0.5f}, pal::WoodDark());
  return b.Build();
}

engine::Mesh Single(void (*piece)(MeshBuilder&, float)) {
  MeshBuilder b;
  piece(b, 1.0f);
  return b.Build();
}

REGISTER_MESH("ParkingArea", BuildParkingArea);
REGISTER_MESH("Kerb", BuildKerb);
REGISTER_MESH("Road", BuildRoad);
REGISTER_MESH("Ground", BuildGround);
REGISTER_MESH("SnowGround", BuildSnowGround);
REGISTER_MESH("Water", BuildWater);
REGISTER_MESH("SceneryStrip", [] { return BuildSceneryStrip(false); });
REGISTER_MESH("SnowStrip", [] { return BuildSceneryStrip(true); });
REGISTER_MESH("ShoreStrip", BuildShoreStrip);
REGISTER_MESH("Dock", BuildDock);
REGISTER_MESH("Tree", [] { return Single(RoundTree); });
REGISTER_MESH("PineTree", [] { return Single(PineTree); });
REGISTER_MESH("SnowyPine", [] { return Single(SnowyPine); });
REGISTER_MESH("PalmTree", [] { return Single(PalmTree); });
REGISTER_MESH("Bush", [] { return Single(Bush); });
REGISTER_MESH("StreetLamp", [] {
  MeshBuilder b;
  StreetLamp(b);
  return b.Build();
});
REGISTER_MESH("Building", [] {
  MeshBuilder b;
  Building(b, 8, 7, 6, Fixed(Hex("#ffe3a3")), Fixed(Hex("#ff7b6b")));
  return b.Build();
});

}  // namespace
}  // namespace game::models
