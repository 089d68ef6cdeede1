/*
 * Assembles plants, a street lamp and houses from overlapping solids added to the caller's
 * builder. The functions leave the placement as the caller set it and do not call Build, so pieces
 * can gather in one mesh. Plants multiply their sizes and offsets by s, which keeps their
 * proportions.
 */
#include "game/models/SceneryPieces.h"

#include <cmath>

#include "game/models/Palette.h"

namespace game::models {

namespace pal = palette;

void RoundTree(MeshBuilder& b, float s) {
  // The trunk ends at 1.6 while the crown starts at 2.3 - 1.05 = 1.25, so its flat top stays
  // hidden inside the leaves.
  b.Cylinder({0, 0, 0}, Axis::Y, 1.6f * s, 0.22f * s, 0.16f * s, 8, pal::Trunk());
  b.Sphere({0, 2.3f * s, 0}, {1.15f * s, 1.05f * s, 1.15f * s}, 5, 8, pal::Leaves());
  b.Sphere({0.45f * s, 2.9f * s, -0.25f * s}, {0.7f * s, 0.62f * s, 0.7f * s}, 4, 7, pal::LeavesLight());
}

void PineTree(MeshBuilder& b, float s) {
  b.Cylinder({0, 0, 0}, Axis::Y, 1.0f * s, 0.2f * s, 0.18f * s, 7, pal::Trunk());
  Paint dark = Fixed(Hex("#2f9e57")), mid = Fixed(Hex("#3db565"));
  // The cones span 0.8 to 2.6, 1.8 to 3.4 and 2.8 to 4.4 (times s); each starts below the tip of
  // the one before, which leaves no gap.
  b.Cylinder({0, 0.8f * s, 0}, Axis::Y, 1.8f * s, 1.2f * s, 0.25f * s, 8, dark);
  b.Cylinder({0, 1.8f * s, 0}, Axis::Y, 1.6f * s, 0.95f * s, 0.15f * s, 8, mid);
  b.Cylinder({0, 2.8f * s, 0}, Axis::Y, 1.6f * s, 0.7f * s, 0, 8, dark);
}

void SnowyPine(MeshBuilder& b, float s) {
  PineTree(b, s);
  Paint snow = Fixed(Hex("#f7fbff"));
  // Caps a hair outside each cone's upper part.
  b.Cylinder({0, 1.9f * s, 0}, Axis::Y, 0.7f * s, 0.62f * s, 0.25f * s, 8, snow);
  // PineTree's middle cone has narrowed to about 0.43 at height 2.85, so a base radius of 0.52
  // stands clear of it. Changing the cones there means refitting these caps.
  b.Cylinder({0, 2.85f * s, 0}, Axis::Y, 0.65f * s, 0.52f * s, 0.16f * s, 8, snow);
  b.Cylinder({0, 3.75f * s, 0}, Axis::Y, 0.66f * s, 0.33f * s, 0, 8, snow);
}

void PalmTree(MeshBuilder& b, float s) {
  // Trunk: segments leaning a little more each time.
  Vector3 p{0, 0, 0};
  for (int i = 0; i < 5; ++i) {
    float r = (0.22f - 0.02f * static_cast<float>(i)) * s;
    b.Cylinder(p, Axis::Y, 0.78f * s, r, r * 0.9f, 7, i % 2 ? pal::Trunk() : pal::WoodDark());
    p = p + Vector3{0.12f * s * static_cast<float>(i), 0.74f * s, 0};
  }
  Paint leaf = Fixed(Hex("#3fbf5f"));
  for (int k = 0; k < 6; ++k) {
    float a = static_cast<float>(k) * engine::Mathf::PI / 3.0f;
    Vector3 d{std::cos(a), 0, std::sin(a)};
    Vector3 side{-d.z, 0, d.x};
    Vector3 tip = p + d * (1.7f * s) + Vector3{0, -0.5f * s, 0};
    Vector3 mid = p + d * (0.9f * s) + Vector3{0, 0.15f * s, 0};
    // Each leaf is a thin closed wedge: a top and a bottom sheet.
    Vector3 up{0, 0.05f * s, 0};
    std::vector<Vector3> top = {p + up, mid + side * (0.35f * s) + up, tip + up, mid - side * (0.35f * s) + up};
    std::vector<Vector3> bot = {p - up, mid + side * (0.35f * s) - up, tip - up, mid - side * (0.35f * s) - up};
    Vector3 inside = (p + tip + mid) / 3.0f;
    // The leaf is thin and arched, so its centre cannot tell the two sheets' outsides apart.
    // Moving the reference point one unit down makes the top sheet face up; one unit up makes the
    // bottom sheet face down.
    b.Face(top, inside - Vector3{0, 1, 0}, leaf);
    b.Face(bot, inside + Vector3{0, 1, 0}, leaf);
    // Closes the rim with four upright quads, the last joining corner 3 to corner 0. This relies
    // on top and bot listing their corners in the same order.
    for (int e = 0; e < 4; ++e) {
      int f = (e + 1) % 4;
      b.Face({top[e], top[f], bot[f], bot[e]}, inside, leaf);
    }
  }
  b.Sphere(p, {0.28f * s, 0.22f * s, 0.28f * s}, 4, 6, Fixed(Hex("#8a5a32")));
}

void Bush(MeshBuilder& b, float s) {
  // Reaches 0.15 * s below the ground, so the bush meets it in a broad outline instead of a point.
  b.Sphere({0, 0.45f * s, 0}, {0.9f * s, 0.6f * s, 0.8f * s}, 4, 8, pal::Leaves());
  b.Sphere({0.5f * s, 0.4f * s, 0.3f * s}, {0.55f * s, 0.45f * s, 0.55f * s}, 4, 7, pal::LeavesLight());
}

void StreetLamp(MeshBuilder& b) {
  Paint pole = Fixed(Hex("#4b5261"));
  b.Cylinder({0, 0, 0}, Axis::Y, 0.2f, 0.22f, 0.2f, 8, pole);
  b.Cylinder({0, 0.2f, 0}, Axis::Y, 3.8f, 0.09f, 0.07f, 8, pole);
  b.Box({0, 3.95f, -0.45f}, {0.12f, 0.1f, 1.0f}, pole, 0.02f);
  b.Box({0, 3.88f, -0.9f}, {0.36f, 0.16f, 0.5f}, pole, 0.04f);
  // Spans 3.75 to 3.81 and the head's underside is at 3.8, so the light shows 0.05 below it.
  b.Box({0, 3.78f, -0.9f}, {0.28f, 0.06f, 0.4f}, pal::HeadLamp(), 0.01f);
}

void Building(MeshBuilder& b, float w, float d, float h, Paint wall, Paint roof) {
  b.Box({0, h * 0.5f, 0}, {w, h, d}, wall, 0.12f);
  b.Box({0, h + 0.12f, 0}, {w + 0.3f, 0.24f, d + 0.3f}, roof, 0.06f);
  b.Box({w * 0.2f, h + 0.55f, d * 0.1f}, {1.2f, 0.7f, 1.0f}, pal::Concrete(), 0.05f);
  // Windows in rows on the four walls, a hair proud of them.
  int floors = static_cast<int>(std::floor((h - 0.6f) / 1.6f));
  // For h = 5, floors is 2 and the rows sit at 1.3 and 2.9. Rounding down keeps at least 0.5 of
  // wall above the top row.
  for (int f = 0; f < floors; ++f) {
    float y = 1.3f + static_cast<float>(f) * 1.6f;
    int across = static_cast<int>(std::floor((w - 1.0f) / 1.7f));
    for (int i = 0; i < across; ++i) {
      float x = -w * 0.5f + (w - static_cast<float>(across - 1) * 1.7f) * 0.5f + static_cast<float>(i) * 1.7f;
      if (f == 0 && i == across / 2) continue;  // the door goes here on the front
      b.Box({x, y, -d * 0.5f - 0.02f}, {0.9f, 0.8f, 0.08f}, pal::GlassLight(), 0.02f);
      b.Box({x, y, d * 0.5f + 0.02f}, {0.9f, 0.8f, 0.08f}, pal::GlassLight(), 0.02f);
    }
    int along = static_cast<int>(std::floor((d - 1.0f) / 1.7f));
    for (int i = 0; i < along; ++i) {
      float z = -d * 0.5f + (d - static_cast<float>(along - 1) * 1.7f) * 0.5f + static_cast<float>(i) * 1.7f;
      b.Box({-w * 0.5f - 0.02f, y, z}, {0.08f, 0.8f, 0.9f}, pal::GlassLight(), 0.02f);
      b.Box({w * 0.5f + 0.02f, y, z}, {0.08f, 0.8f, 0.9f}, pal::GlassLight(), 0.02f);
    }
  }
  int across = static_cast<int>(std::floor((w - 1.0f) / 1.7f));
  // Repeats the window formula for column across / 2, which the ground floor leaves free, so
  // change both together. For w = 6 the columns are at -0.85 and 0.85 and the door takes 0.85; a
  // front too narrow for windows gets it in the middle.
  float doorX = across > 0 ? -w * 0.5f + (w - static_cast<float>(across - 1) * 1.7f) * 0.5f +
                                 static_cast<float>(across / 2) * 1.7f
                           : 0;
  b.Box({doorX, 0.75f, -d * 0.5f - 0.03f}, {1.0f, 1.5f, 0.1f}, Fixed(Hex("#8a5a32")), 0.03f);
  b.Box({doorX, 1.6f, -d * 0.5f - 0.3f}, {1.4f, 0.08f, 0.6f}, roof, 0.02f);  // awning
}

}  // namespace game::models
