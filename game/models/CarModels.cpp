// Cars and boats. A car's footprint is 3 cells across and 5, 6 or 9 cells long. The meshes are
// drawn in the frame of the car's body child, which rests at a local yaw of 90 on the car: the
// length runs along x with the bonnet towards -x, so that under that yaw the car faces its
// object's forward axis (+z). The body stays a little inside its footprint, so that cars in
// neighbouring cells never touch.

#include "engine/render/AnimationClip.h"
#include "engine/render/MeshLibrary.h"
#include "game/models/MeshBuilder.h"
#include "game/models/Palette.h"
#include "game/models/Rigs.h"

namespace game::models {
namespace {

namespace pal = palette;

constexpr float kWidth = 2.7f;  // across the car (z), of a 3-cell footprint

void Wheel(MeshBuilder& b, float x, float side, float radius, float y) {
  float outer = side * (kWidth * 0.5f + 0.02f);
  float inner = side * (kWidth * 0.5f - 0.34f);
  float z0 = std::fmin(outer, inner);
  b.Cylinder({x, y, z0}, Axis::Z, std::fabs(outer - inner), radius, radius, 14, pal::Tyre());
  float hubOut = side * (kWidth * 0.5f + 0.045f);
  float hubIn = side * (kWidth * 0.5f - 0.1f);
  b.Cylinder({x, y, std::fmin(hubOut, hubIn)}, Axis::Z, std::fabs(hubOut - hubIn), radius * 0.48f, radius * 0.48f, 10,
             pal::Hub());
}

void Lamps(MeshBuilder& b, float half, float y, float spread) {
  for (float s : {-1.0f, 1.0f}) {
    b.Box({-half - 0.02f, y, s * spread}, {0.12f, 0.2f, 0.5f}, pal::HeadLamp(), 0.04f);
    b.Box({half + 0.02f, y, s * spread}, {0.12f, 0.18f, 0.42f}, pal::TailLamp(), 0.04f);
  }
}

void Bumpers(MeshBuilder& b, float half, float y) {
  b.Box({-half + 0.05f, y, 0}, {0.28f, 0.26f, kWidth + 0.02f}, pal::Bumper(), 0.08f);
  b.Box({half - 0.05f, y, 0}, {0.28f, 0.26f, kWidth + 0.02f}, pal::Bumper(), 0.08f);
}

/// Hatchback of 5 cells: round nose, glass cabin under a painted roof.
engine::Mesh BuildCar3x5() {
  MeshBuilder b;
  float h = (5.0f - 0.36f) * 0.5f;
  float hw = kWidth * 0.5f;
  b.ProfileZ({{-h, 0.32f}, {h, 0.32f}, {h, 1.0f}, {h - 0.3f, 1.14f}, {-h + 0.55f, 1.14f}, {-h, 0.9f}}, -hw, hw, Skin(),
             0.14f);
  // Cabin: windscreen sloping towards the bonnet, a steep rear window.
  b.ProfileZ({{-0.95f, 1.08f}, {1.75f, 1.08f}, {1.6f, 1.78f}, {-0.25f, 1.78f}}, -hw + 0.2f, hw - 0.2f, pal::Glass(),
             0.1f);
  b.Box({0.7f, 1.82f, 0}, {1.95f, 0.12f, kWidth - 0.32f}, Skin(), 0.05f);
  b.Box({0.55f, 1.43f, 0}, {0.2f, 0.74f, kWidth - 0.36f}, Skin(), 0.03f);  // middle pillars
  Bumpers(b, h, 0.45f);
  Lamps(b, h, 0.86f, 0.85f);
  b.Box({-h - 0.01f, 0.62f, 0}, {0.1f, 0.16f, 0.9f}, pal::Dark(), 0.03f);  // grille
  for (float x : {-h + 1.05f, h - 1.0f})
    for (float s : {-1.0f, 1.0f}) Wheel(b, x, s, 0.46f, 0.46f);
  return b.Build();
}

/// Estate of 6 cells: taller body, long glass cabin, roof rails.
engine::Mesh BuildCar3x6() {
  MeshBuilder b;
  float h = (6.0f - 0.36f) * 0.5f;
  float hw = kWidth * 0.5f;
  b.ProfileZ({{-h, 0.34f}, {h, 0.34f}, {h, 1.16f}, {h - 0.2f, 1.26f}, {-h + 0.75f, 1.26f}, {-h, 1.0f}}, -hw, hw, Skin(),
             0.15f);
  b.ProfileZ({{-1.3f, 1.2f}, {h - 0.25f, 1.2f}, {h - 0.38f, 2.02f}, {-0.55f, 2.02f}}, -hw + 0.18f, hw - 0.18f,
             pal::Glass(), 0.1f);
  b.Box({(h - 0.3f - 0.55f) * 0.5f, 2.07f, 0}, {h + 0.28f, 0.13f, kWidth - 0.28f}, Skin(), 0.05f);
  for (float x : {0.35f, 1.55f}) b.Box({x, 1.62f, 0}, {0.2f, 0.82f, kWidth - 0.32f}, Skin(), 0.03f);
  for (float s : {-1.0f, 1.0f}) b.Box({0.55f, 2.2f, s * 0.95f}, {2.6f, 0.08f, 0.1f}, pal::Chrome(), 0.02f);
  Bumpers(b, h, 0.48f);
  Lamps(b, h, 0.98f, 0.9f);
  b.Box({-h - 0.01f, 0.7f, 0}, {0.1f, 0.2f, 1.0f}, pal::Dark(), 0.03f);
  for (float x : {-h + 1.15f, h - 1.1f})
    for (float s : {-1.0f, 1.0f}) Wheel(b, x, s, 0.5f, 0.5f);
  return b.Build();
}

/// Bus of 9 cells: a painted box with a band of windows, a white roof and three axles.
engine::Mesh BuildCar3x9() {
  MeshBuilder b;
  float h = (9.0f - 0.36f) * 0.5f;
  float hw = kWidth * 0.5f;
  b.ProfileZ({{-h, 0.36f}, {h, 0.36f}, {h, 2.3f}, {h - 0.25f, 2.48f}, {-h + 0.25f, 2.48f}, {-h, 2.25f}}, -hw, hw,
             Skin(), 0.16f);
  // Window band: a glass box a hair wider than the body, broken by painted pillars.
  b.Box({0.2f, 1.78f, 0}, {2 * h - 0.9f, 0.78f, kWidth + 0.03f}, pal::Glass(), 0.04f);
  for (int i = 0; i < 5; ++i) {
    float x = -h + 1.9f + static_cast<float>(i) * 1.45f;
    b.Box({x, 1.78f, 0}, {0.16f, 0.8f, kWidth + 0.05f}, Skin(), 0.02f);
  }
  b.Box({-h - 0.01f, 1.55f, 0}, {0.1f, 1.1f, kWidth - 0.4f}, pal::Glass(), 0.04f);  // windscreen
  b.Box({0, 2.52f, 0}, {2 * h - 0.7f, 0.12f, kWidth - 0.5f}, pal::White(), 0.05f);
  b.Box({1.2f, 2.66f, 0}, {1.4f, 0.22f, 1.2f}, pal::Chrome(), 0.06f);                   // roof unit
  b.Box({-h + 0.9f, 1.0f, hw + 0.01f}, {0.9f, 1.2f, 0.06f}, pal::GlassLight(), 0.02f);  // door
  Bumpers(b, h, 0.5f);
  Lamps(b, h, 0.9f, 0.95f);
  for (float x : {-h + 1.3f, h - 2.3f, h - 1.15f})
    for (float s : {-1.0f, 1.0f}) Wheel(b, x, s, 0.52f, 0.52f);
  return b.Build();
}

/// A checker band along both sides (the taxi skin).
void Checker(MeshBuilder& b, float x0, float x1, float y) {
  int n = static_cast<int>((x1 - x0) / 0.3f);
  for (int i = 0; i < n; ++i) {
    float x = x0 + (static_cast<float>(i) + 0.5f) * 0.3f;
    for (float s : {-1.0f, 1.0f})
      for (int row = 0; row < 2; ++row)
        b.Box({x, y + static_cast<float>(row) * 0.15f, s * (kWidth * 0.5f + 0.005f)}, {0.3f, 0.15f, 0.04f},
              (i + row) % 2 ? pal::White() : pal::Dark());
  }
}

/// The lit sign on a taxi's roof.
void TaxiSign(MeshBuilder& b, float x, float y) {
  b.Box({x, y + 0.16f, 0}, {0.5f, 0.32f, 1.1f}, Fixed(Hex("#fff3b0")), 0.06f);
  b.Box({x - 0.26f, y + 0.16f, 0}, {0.04f, 0.14f, 0.8f}, pal::Dark(), 0);
}

engine::Mesh BuildTaxi(float length) {
  engine::Mesh base = length < 5.5f ? BuildCar3x5() : length < 7 ? BuildCar3x6() : BuildCar3x9();
  MeshBuilder b;
  float h = (length - 0.36f) * 0.5f;
  if (length < 5.5f) {
    TaxiSign(b, 0.7f, 1.88f);
    Checker(b, -h + 0.6f, h - 0.4f, 0.72f);
  } else if (length < 7) {
    TaxiSign(b, 0.4f, 2.13f);
    Checker(b, -h + 0.7f, h - 0.4f, 0.8f);
  } else {
    Checker(b, -h + 0.5f, h - 0.5f, 1.2f);
    TaxiSign(b, -h + 1.2f, 2.58f);
  }
  engine::Mesh extra = b.Build();
  uint32_t first = static_cast<uint32_t>(base.vertices.size());
  base.vertices.insert(base.vertices.end(), extra.vertices.begin(), extra.vertices.end());
  for (uint32_t i : extra.indices) base.indices.push_back(first + i);
  base.RecalculateBounds();
  return base;
}

/// Low sports cars of 5 and 6 cells (wedge nose, glass bubble, rear wing) and a stretch
/// limousine of 9.
engine::Mesh BuildSport(float length) {
  MeshBuilder b;
  float h = (length - 0.36f) * 0.5f;
  float hw = kWidth * 0.5f;
  if (length < 7) {
    b.ProfileZ({{-h, 0.3f}, {h, 0.3f}, {h, 0.9f}, {h - 0.35f, 0.98f}, {-h + 1.2f, 0.9f}, {-h, 0.56f}}, -hw, hw, Skin(),
               0.08f);
    float c0 = -0.55f, c1 = h - 1.0f;
    b.ProfileZ({{c0, 0.86f}, {c1, 0.86f}, {c1 - 0.35f, 1.42f}, {c0 + 0.85f, 1.42f}}, -hw + 0.28f, hw - 0.28f,
               pal::Glass(), 0.12f);
    b.Box({(c0 + 0.85f + c1 - 0.35f) * 0.5f, 1.45f, 0}, {c1 - c0 - 1.3f, 0.08f, kWidth - 0.7f}, Skin(), 0.03f);
    for (float s : {-1.0f, 1.0f}) b.Box({h - 0.3f, 1.1f, s * 0.8f}, {0.14f, 0.3f, 0.12f}, pal::Dark());
    b.Box({h - 0.28f, 1.28f, 0}, {0.5f, 0.08f, kWidth - 0.2f}, Skin(), 0.03f);  // rear wing
    b.Box({-h + 0.9f, 0.92f, 0}, {0.7f, 0.03f, 0.5f}, pal::Dark());             // bonnet vent
    Bumpers(b, h, 0.4f);
    Lamps(b, h, 0.62f, 0.9f);
    for (float x : {-h + 1.1f, h - 1.1f})
      for (float s : {-1.0f, 1.0f}) Wheel(b, x, s, 0.44f, 0.44f);
  } else {
    b.ProfileZ({{-h, 0.32f}, {h, 0.32f}, {h, 0.98f}, {h - 0.25f, 1.1f}, {-h + 0.7f, 1.1f}, {-h, 0.86f}}, -hw, hw,
               Skin(), 0.14f);
    b.ProfileZ({{-1.9f, 1.04f}, {h - 0.9f, 1.04f}, {h - 1.15f, 1.66f}, {-1.3f, 1.66f}}, -hw + 0.2f, hw - 0.2f,
               pal::Glass(), 0.1f);
    b.Box({(h - 1.15f - 1.3f) * 0.5f, 1.7f, 0}, {h + 0.05f, 0.1f, kWidth - 0.34f}, Skin(), 0.04f);
    for (float x : {-0.4f, 0.9f, 2.2f}) b.Box({x, 1.36f, 0}, {0.18f, 0.64f, kWidth - 0.38f}, Skin(), 0.03f);
    for (float s : {-1.0f, 1.0f}) b.Box({0, 0.66f, s * (hw + 0.01f)}, {2 * h - 1.2f, 0.06f, 0.03f}, pal::Chrome());
    Bumpers(b, h, 0.45f);
    Lamps(b, h, 0.82f, 0.9f);
    for (float x : {-h + 1.2f, h - 1.2f})
      for (float s : {-1.0f, 1.0f}) Wheel(b, x, s, 0.46f, 0.46f);
  }
  return b.Build();
}

/// Working vehicles: a pick-up of 5 cells, a van of 6, a lorry with a cargo box of 9.
engine::Mesh BuildTruck(float length) {
  MeshBuilder b;
  float h = (length - 0.36f) * 0.5f;
  float hw = kWidth * 0.5f;
  if (length < 5.5f) {
    b.ProfileZ({{-h, 0.4f}, {h, 0.4f}, {h, 1.1f}, {-h + 0.2f, 1.1f}, {-h, 0.95f}}, -hw, hw, Skin(), 0.12f);
    b.ProfileZ({{-h + 0.9f, 1.05f}, {0.4f, 1.05f}, {0.4f, 1.95f}, {-h + 1.35f, 1.95f}}, -hw + 0.15f, hw - 0.15f,
               pal::Glass(), 0.1f);
    b.Box({(-h + 1.35f + 0.4f) * 0.5f, 1.99f, 0}, {0.4f - (-h + 1.35f) + 0.1f, 0.1f, kWidth - 0.26f}, Skin(), 0.04f);
    b.Box({0.3f, 1.5f, 0}, {0.2f, 0.9f, kWidth - 0.28f}, Skin(), 0.03f);
    // The open bed: walls round a dark floor.
    b.Box({(0.55f + h) * 0.5f, 1.12f, 0}, {h - 0.55f, 0.06f, kWidth - 0.3f}, pal::Bumper());
    for (float s : {-1.0f, 1.0f})
      b.Box({(0.45f + h) * 0.5f, 1.3f, s * (hw - 0.08f)}, {h - 0.45f, 0.36f, 0.16f}, Skin(), 0.04f);
    b.Box({h - 0.08f, 1.3f, 0}, {0.16f, 0.36f, kWidth}, Skin(), 0.04f);
    Bumpers(b, h, 0.52f);
    Lamps(b, h, 0.92f, 0.9f);
    for (float x : {-h + 1.05f, h - 1.0f})
      for (float s : {-1.0f, 1.0f}) Wheel(b, x, s, 0.52f, 0.52f);
  } else if (length < 7) {
    // A tall box with a sloping windscreen, and the short bonnet as a block of its own.
    b.ProfileZ({{-h + 0.5f, 0.36f}, {h, 0.36f}, {h, 2.25f}, {h - 0.15f, 2.36f}, {-h + 1.3f, 2.36f}, {-h + 0.5f, 1.45f}},
               -hw, hw, Skin(), 0.12f);
    b.Box({-h + 0.4f, 0.85f, 0}, {0.8f, 0.98f, kWidth}, Skin(), 0.12f);
    b.ProfileZ({{-h + 0.25f, 1.4f}, {-h + 0.9f, 1.4f}, {-h + 1.45f, 2.2f}, {-h + 1.2f, 2.2f}}, -hw + 0.2f, hw - 0.2f,
               pal::Glass(), 0.05f);
    for (float s : {-1.0f, 1.0f}) {
      b.Box({-h + 1.6f, 1.75f, s * (hw + 0.01f)}, {0.9f, 0.6f, 0.04f}, pal::Glass(), 0.02f);
      b.Box({0.9f, 1.0f, s * (hw + 0.01f)}, {2.6f, 0.1f, 0.03f}, pal::White());
    }
    Bumpers(b, h, 0.5f);
    Lamps(b, h, 0.95f, 0.9f);
    for (float x : {-h + 1.1f, h - 1.05f})
      for (float s : {-1.0f, 1.0f}) Wheel(b, x, s, 0.5f, 0.5f);
  } else {
    float cab = 2.2f;
    b.ProfileZ({{-h, 0.42f}, {-h + cab, 0.42f}, {-h + cab, 2.3f}, {-h + 0.3f, 2.3f}, {-h, 1.9f}}, -hw, hw, Skin(),
               0.14f);
    b.Box({-h + 0.02f, 1.65f, 0}, {0.1f, 0.7f, kWidth - 0.4f}, pal::Glass(), 0.03f);
    for (float s : {-1.0f, 1.0f})
      b.Box({-h + 1.0f, 1.75f, s * (hw + 0.01f)}, {0.9f, 0.55f, 0.04f}, pal::Glass(), 0.02f);
    b.Box({(-h + cab + 0.15f + h) * 0.5f, 1.55f, 0}, {2 * h - cab - 0.15f, 2.3f, kWidth + 0.02f}, pal::White(), 0.1f);
    for (float s : {-1.0f, 1.0f})
      b.Box({(-h + cab + 0.15f + h) * 0.5f, 1.55f, s * (hw + 0.02f)}, {2 * h - cab - 1.0f, 0.7f, 0.03f}, Skin());
    b.Box({0, 0.55f, 0}, {2 * h - 0.4f, 0.22f, 1.6f}, pal::Bumper());  // chassis
    Bumpers(b, h, 0.55f);
    Lamps(b, h, 0.95f, 0.95f);
    for (float x : {-h + 1.2f, h - 2.4f, h - 1.2f})
      for (float s : {-1.0f, 1.0f}) Wheel(b, x, s, 0.55f, 0.55f);
  }
  return b.Build();
}

/// A boat of `length` cells: painted hull with a white band, wooden deck, a small cabin. The
/// hull reaches below the water line (y < 0); the bow points towards -x like a car's bonnet.
engine::Mesh BuildBoat(float length) {
  MeshBuilder b;
  float h = (length - 0.4f) * 0.5f;
  float hw = kWidth * 0.5f;
  float bow = std::fmin(1.8f, length * 0.3f);
  auto outline = [&](float inset) {
    float w = hw - inset;
    return std::vector<Vector2>{
        {h - inset, -w * 0.9f},          {h - inset, w * 0.9f}, {h - inset * 2 - 0.2f, w},        {-h + bow, w},
        {-h + inset + 0.35f, w * 0.45f}, {-h + inset, 0},       {-h + inset + 0.35f, -w * 0.45f}, {-h + bow, -w},
        {h - inset * 2 - 0.2f, -w}};
  };
  std::vector<Vector2> keel = outline(0.45f), waist = outline(0.05f), deck = outline(0.0f);
  // Painted hull up to the deck, so that the skin reads from above, with a thin white band.
  std::vector<Vector2> band = outline(0.03f);
  b.Loft(keel, -0.35f, waist, 0.35f, Skin());
  b.Loft(waist, 0.35f, band, 0.5f, pal::White());
  b.Loft(band, 0.5f, deck, 0.8f, Skin());
  std::vector<Vector2> floor = outline(0.3f);
  b.Loft(floor, 0.8f, floor, 0.86f, pal::WoodDark());
  float cabinLen = std::fmin(2.2f, length * 0.36f);
  float cx = h - 0.6f - cabinLen * 0.5f - (length > 7 ? 1.6f : 0.2f);
  b.Box({cx, 1.25f, 0}, {cabinLen, 0.8f, kWidth - 0.9f}, pal::White(), 0.08f);
  b.ProfileZ({{cx - cabinLen * 0.5f - 0.35f, 1.05f},
              {cx - cabinLen * 0.5f + 0.05f, 1.05f},
              {cx - cabinLen * 0.5f + 0.05f, 1.62f},
              {cx - cabinLen * 0.5f - 0.1f, 1.62f}},
             -hw + 0.5f, hw - 0.5f, pal::Glass(), 0.03f);
  b.Box({cx, 1.68f, 0}, {cabinLen + 0.3f, 0.1f, kWidth - 0.75f}, Skin(), 0.04f);
  for (float s : {-1.0f, 1.0f}) b.Box({cx, 1.3f, s * (hw - 0.44f)}, {cabinLen - 0.5f, 0.32f, 0.04f}, pal::Glass(), 0);
  // Rails along the deck and a lamp on the bow.
  for (float s : {-1.0f, 1.0f}) b.Box({0, 1.0f, s * (hw - 0.12f)}, {2 * h - bow - 0.4f, 0.06f, 0.06f}, pal::Chrome());
  b.Cylinder({-h + bow * 0.55f, 0.86f, 0}, Axis::Y, 0.25f, 0.1f, 0.08f, 8, pal::HeadLamp());
  if (length > 7) {
    b.Box({-0.6f, 1.1f, 0}, {1.6f, 0.5f, 1.3f}, pal::WoodDark(), 0.05f);              // cargo hatch
    b.Cylinder({cx + 0.3f, 1.73f, 0}, Axis::Y, 0.7f, 0.18f, 0.16f, 10, pal::Dark());  // funnel
  }
  return b.Build();
}

REGISTER_MESH("Car3x5", BuildCar3x5);
REGISTER_MESH("Car3x6", BuildCar3x6);
REGISTER_MESH("Car3x9", BuildCar3x9);
REGISTER_MESH("Taxi3x5", [] { return BuildTaxi(5); });
REGISTER_MESH("Taxi3x6", [] { return BuildTaxi(6); });
REGISTER_MESH("Taxi3x9", [] { return BuildTaxi(9); });
REGISTER_MESH("Sport3x5", [] { return BuildSport(5); });
REGISTER_MESH("Sport3x6", [] { return BuildSport(6); });
REGISTER_MESH("Sport3x9", [] { return BuildSport(9); });
REGISTER_MESH("Truck3x5", [] { return BuildTruck(5); });
REGISTER_MESH("Truck3x6", [] { return BuildTruck(6); });
REGISTER_MESH("Truck3x9", [] { return BuildTruck(9); });
REGISTER_MESH("Boat3x5", [] { return BuildBoat(5); });
REGISTER_MESH("Boat3x6", [] { return BuildBoat(6); });
REGISTER_MESH("Boat3x9", [] { return BuildBoat(9); });

}  // namespace
}  // namespace game::models

namespace game::models {
namespace {

engine::AnimationClip BoatClip(bool bob) {
  engine::AnimationClip clip;
  clip.name = bob ? kBoatBobClip : kBoatStillClip;
  clip.loop = true;
  clip.length = bob ? 2.4f : 1.0f;
  engine::AnimationCurve roll;
  roll.path = "";
  roll.property = engine::AnimatedProperty::Euler;
  engine::AnimationCurve heave;
  heave.path = "";
  heave.property = engine::AnimatedProperty::Position;
  if (bob) {
    roll.keys = {
        {0, {0, 90, 0}}, {0.6f, {2.5f, 90, -1.2f}}, {1.2f, {0, 90, 0}}, {1.8f, {-2.5f, 90, 1.2f}}, {2.4f, {0, 90, 0}}};
    heave.keys = {{0, {0, 0, 0}}, {0.6f, {0, 0.07f, 0}}, {1.2f, {0, 0, 0}}, {1.8f, {0, -0.07f, 0}}, {2.4f, {0, 0, 0}}};
  } else {
    roll.keys = {{0, {0, 90, 0}}};
    heave.keys = {{0, {0, 0, 0}}};
  }
  clip.curves = {roll, heave};
  return clip;
}

struct BoatClipRegistrar {
  BoatClipRegistrar() {
    engine::AnimationClipLibrary::Register(kBoatBobClip, BoatClip(true));
    engine::AnimationClipLibrary::Register(kBoatStillClip, BoatClip(false));
  }
} boatClipRegistrar;

}  // namespace
}  // namespace game::models
