// The six static obstacles, each drawn centred on its footprint (width along x, depth along z)
// and standing on y = 0, so that the shake tilts it about its foot.

#include "engine/render/MeshLibrary.h"
#include "game/models/MeshBuilder.h"
#include "game/models/Palette.h"

namespace game::models {
namespace {

namespace pal = palette;

/// Three yellow posts with black bands on round feet, joined by a red and white bar (3 x 1).
engine::Mesh BuildBollard() {
  MeshBuilder b;
  Paint yellow = Fixed(Hex("#ffc933")), black = pal::Dark();
  for (float x : {-1.0f, 0.0f, 1.0f}) {
    b.Cylinder({x, 0, 0}, Axis::Y, 0.12f, 0.34f, 0.3f, 12, Fixed(Hex("#8e95a3")));
    b.Cylinder({x, 0.12f, 0}, Axis::Y, 0.95f, 0.2f, 0.2f, 12, yellow);
    b.Cylinder({x, 0.55f, 0}, Axis::Y, 0.16f, 0.215f, 0.215f, 12, black);
    b.Cylinder({x, 0.85f, 0}, Axis::Y, 0.1f, 0.215f, 0.215f, 12, black);
    b.Sphere({x, 1.07f, 0}, {0.2f, 0.12f, 0.2f}, 4, 12, yellow);
  }
  for (int i = 0; i < 4; ++i) {
    float x0 = -1.0f + static_cast<float>(i) * 0.5f;
    b.Box({x0 + 0.25f, 0.78f, 0}, {0.5f, 0.1f, 0.1f}, i % 2 ? pal::White() : Fixed(Hex("#ef4444")), 0.02f);
  }
  return b.Build();
}

/// A concrete road barrier with sloped sides, red and white stripes on top and reflectors (3 x 1).
engine::Mesh BuildConcreteFence() {
  MeshBuilder b;
  // A wide foot and a tapering wall (each part convex, together the barrier's waisted profile).
  b.ProfileX({{-0.46f, 0}, {0.46f, 0}, {0.46f, 0.16f}, {0.4f, 0.24f}, {-0.4f, 0.24f}, {-0.46f, 0.16f}}, -1.45f, 1.45f,
             pal::Concrete(), 0.05f);
  b.ProfileX({{-0.32f, 0.2f}, {0.32f, 0.2f}, {0.17f, 1.0f}, {-0.17f, 1.0f}}, -1.42f, 1.42f, pal::Concrete(), 0.05f);
  for (int i = 0; i < 6; ++i) {
    float x = -1.2f + static_cast<float>(i) * 0.48f;
    b.Box({x, 1.02f, 0}, {0.44f, 0.06f, 0.3f}, i % 2 ? pal::White() : Fixed(Hex("#ef4444")), 0.015f);
  }
  for (float x : {-0.9f, 0.9f})
    for (float s : {-1.0f, 1.0f}) b.Box({x, 0.62f, s * 0.26f}, {0.22f, 0.14f, 0.06f}, Fixed(Hex("#ff9f1c")), 0.02f);
  return b.Build();
}

/// A red fire hydrant with a domed cap and side outlets (1 x 1).
engine::Mesh BuildFireHydrant() {
  MeshBuilder b;
  Paint red = Fixed(Hex("#ee3b3b")), darkRed = Fixed(Hex("#b52a2f")), metal = Fixed(Hex("#cfd5df"));
  b.Cylinder({0, 0, 0}, Axis::Y, 0.12f, 0.38f, 0.36f, 12, darkRed);
  b.Cylinder({0, 0.12f, 0}, Axis::Y, 0.62f, 0.27f, 0.25f, 12, red);
  b.Cylinder({0, 0.7f, 0}, Axis::Y, 0.1f, 0.32f, 0.32f, 12, darkRed);
  b.Sphere({0, 0.8f, 0}, {0.26f, 0.2f, 0.26f}, 5, 12, red);
  b.Cylinder({0, 0.98f, 0}, Axis::Y, 0.1f, 0.07f, 0.06f, 6, metal);
  b.Cylinder({-0.42f, 0.46f, 0}, Axis::X, 0.84f, 0.1f, 0.1f, 8, darkRed);
  b.Cylinder({0, 0.46f, -0.4f}, Axis::Z, 0.2f, 0.13f, 0.13f, 8, metal);
  return b.Build();
}

/// A blue post box on two legs with a rounded top, a slot and a white badge (2 x 2).
engine::Mesh BuildMailBox() {
  MeshBuilder b;
  Paint blue = Fixed(Hex("#2f7de1")), darkBlue = Fixed(Hex("#1f5bb0"));
  for (float x : {-0.45f, 0.45f}) b.Box({x, 0.22f, 0}, {0.16f, 0.44f, 0.9f}, pal::Dark(), 0.03f);
  b.Box({0, 0.9f, 0}, {1.3f, 0.96f, 1.1f}, blue, 0.08f);
  b.Cylinder({-0.65f, 1.38f, 0}, Axis::X, 1.3f, 0.55f, 0.55f, 16, blue);
  b.Box({0, 0.44f, 0}, {1.36f, 0.08f, 1.16f}, darkBlue, 0.03f);
  b.Box({0, 1.25f, -0.56f}, {0.6f, 0.08f, 0.06f}, pal::Dark(), 0.01f);    // slot
  b.Box({0, 0.86f, -0.56f}, {0.46f, 0.34f, 0.05f}, pal::White(), 0.03f);  // badge
  b.Box({0, 0.86f, -0.59f}, {0.3f, 0.06f, 0.02f}, Fixed(Hex("#ef4444")), 0);
  return b.Build();
}

/// An orange road cone with white bands on a square foot (2 x 2).
engine::Mesh BuildRoadCone() {
  MeshBuilder b;
  Paint orange = Fixed(Hex("#ff7a1a"));
  b.Box({0, 0.07f, 0}, {1.5f, 0.14f, 1.5f}, Fixed(Hex("#e2611a")), 0.05f);
  b.Cylinder({0, 0.14f, 0}, Axis::Y, 1.45f, 0.6f, 0.1f, 16, orange);
  // Bands: short frusta a hair outside the cone's surface at their heights.
  auto radius = [](float y) { return 0.6f + (0.1f - 0.6f) * (y - 0.14f) / 1.45f; };
  for (float y : {0.55f, 0.95f}) {
    float h = 0.2f;
    b.Cylinder({0, y, 0}, Axis::Y, h, radius(y) + 0.015f, radius(y + h) + 0.015f, 16, pal::White());
  }
  b.Cylinder({0, 1.59f, 0}, Axis::Y, 0.05f, 0.1f, 0.06f, 8, orange);
  return b.Build();
}

/// A green wheelie bin with a lid, handle and wheels (2 x 2).
engine::Mesh BuildTrashBin() {
  MeshBuilder b;
  Paint green = Fixed(Hex("#2fb36b")), darkGreen = Fixed(Hex("#1f8a50"));
  b.Loft({{-0.55f, -0.55f}, {0.55f, -0.55f}, {0.55f, 0.55f}, {-0.55f, 0.55f}}, 0.12f,
         {{-0.68f, -0.68f}, {0.68f, -0.68f}, {0.68f, 0.68f}, {-0.68f, 0.68f}}, 1.35f, green);
  b.Box({0, 1.42f, 0.02f}, {1.5f, 0.14f, 1.52f}, darkGreen, 0.05f);
  b.Box({0, 1.52f, 0.62f}, {1.0f, 0.1f, 0.14f}, pal::Dark(), 0.03f);  // handle at the back
  b.Cylinder({-0.62f, 0.16f, 0.52f}, Axis::X, 1.24f, 0.16f, 0.16f, 10, pal::Tyre());
  b.Box({0, 0.85f, -0.63f}, {0.5f, 0.36f, 0.04f}, pal::White(), 0.02f);  // recycling label
  b.Box({0, 0.85f, -0.66f}, {0.22f, 0.22f, 0.02f}, green, 0);
  return b.Build();
}

REGISTER_MESH("Bollard3x1", BuildBollard);
REGISTER_MESH("ConcreteFence3x1", BuildConcreteFence);
REGISTER_MESH("FireHydrant1x1", BuildFireHydrant);
REGISTER_MESH("MailBox2x2", BuildMailBox);
REGISTER_MESH("RoadCone2x2", BuildRoadCone);
REGISTER_MESH("TrashBin2x2", BuildTrashBin);

}  // namespace
}  // namespace game::models
