// The walker: a chunky little figure in parts (body, head, two arms, two legs), so that its walk
// and attack clips can swing the limbs about their joints. Every part faces +z in its own frame;
// the walker template turns the figure so that it faces its object's right axis.
//
// Joint layout under the figure (feet on y = 0):
//   Body at (0, 1.0, 0): the hips; the mesh rises from there to the neck
//     Head at (0, 0.95, 0) below Body: the neck
//     ArmL / ArmR at (-/+0.43, 0.78, 0) below Body: the shoulders; the meshes hang down
//   LegL / LegR at (-/+0.17, 1.0, 0): the hips; the meshes hang down to the feet

#include "engine/render/AnimationClip.h"
#include "engine/render/MeshLibrary.h"
#include "game/models/MeshBuilder.h"
#include "game/models/Palette.h"
#include "game/models/Rigs.h"

namespace game::models {
namespace {

namespace pal = palette;

Paint Shirt() { return Fixed(Hex("#ff8a3d")); }
Paint Trousers() { return Fixed(Hex("#3d5a98")); }
Paint SkinTone() { return Fixed(Hex("#ffd3b0")); }
Paint Hair() { return Fixed(Hex("#4a3426")); }

engine::Mesh BuildBody() {
  MeshBuilder b;
  b.Box({0, 0.1f, 0}, {0.62f, 0.26f, 0.4f}, Trousers(), 0.06f);
  b.ProfileZ({{-0.3f, 0.18f}, {0.3f, 0.18f}, {0.4f, 0.82f}, {-0.4f, 0.82f}}, -0.22f, 0.22f, Shirt(), 0.08f);
  b.Box({0, 0.45f, 0.22f}, {0.32f, 0.3f, 0.04f}, pal::White(), 0.02f);  // badge on the chest
  b.Cylinder({0, 0.8f, 0}, Axis::Y, 0.16f, 0.1f, 0.1f, 8, SkinTone());
  return b.Build();
}

engine::Mesh BuildHead() {
  MeshBuilder b;
  b.Sphere({0, 0.3f, 0}, {0.3f, 0.31f, 0.29f}, 6, 10, SkinTone());
  b.Sphere({0, 0.43f, -0.03f}, {0.32f, 0.22f, 0.3f}, 5, 10, Hair());  // hair cap, pushed back
  for (float s : {-1.0f, 1.0f}) b.Box({s * 0.11f, 0.32f, 0.27f}, {0.07f, 0.1f, 0.05f}, pal::Dark(), 0.015f);
  b.Box({0, 0.18f, 0.27f}, {0.12f, 0.035f, 0.04f}, Fixed(Hex("#d9605a")), 0);  // mouth
  return b.Build();
}

engine::Mesh BuildArm() {
  MeshBuilder b;
  b.Box({0, -0.3f, 0}, {0.2f, 0.62f, 0.22f}, Shirt(), 0.06f);
  b.Sphere({0, -0.7f, 0}, {0.12f, 0.12f, 0.12f}, 4, 8, SkinTone());
  return b.Build();
}

engine::Mesh BuildLeg() {
  MeshBuilder b;
  b.Box({0, -0.42f, 0}, {0.26f, 0.8f, 0.28f}, Trousers(), 0.06f);
  b.Box({0, -0.9f, 0.07f}, {0.28f, 0.18f, 0.44f}, pal::Dark(), 0.06f);  // shoe, toes forward
  return b.Build();
}

REGISTER_MESH("WalkerBody", BuildBody);
REGISTER_MESH("WalkerHead", BuildHead);
REGISTER_MESH("WalkerArm", BuildArm);
REGISTER_MESH("WalkerLeg", BuildLeg);

engine::AnimationCurve Swing(const std::string& path, std::vector<std::pair<float, Vector3>> keys) {
  engine::AnimationCurve c;
  c.path = path;
  c.property = engine::AnimatedProperty::Euler;
  for (auto& [t, v] : keys) c.keys.push_back({t, v});
  return c;
}

engine::AnimationCurve Move(const std::string& path, std::vector<std::pair<float, Vector3>> keys) {
  engine::AnimationCurve c = Swing(path, std::move(keys));
  c.property = engine::AnimatedProperty::Position;
  return c;
}

/// One stride of legs and arms in 0.66 s, looping; the body bobs twice per stride.
engine::AnimationClip WalkClip() {
  engine::AnimationClip clip;
  clip.name = kWalkerWalkClip;
  clip.length = 0.66f;
  clip.loop = true;
  const std::string f = std::string(kWalkerFigure) + "/";
  float a = 28;
  clip.curves.push_back(Swing(f + "LegL", {{0, {a, 0, 0}}, {0.33f, {-a, 0, 0}}, {0.66f, {a, 0, 0}}}));
  clip.curves.push_back(Swing(f + "LegR", {{0, {-a, 0, 0}}, {0.33f, {a, 0, 0}}, {0.66f, {-a, 0, 0}}}));
  clip.curves.push_back(Swing(f + "Body/ArmL", {{0, {-a, 0, -4}}, {0.33f, {a, 0, -4}}, {0.66f, {-a, 0, -4}}}));
  clip.curves.push_back(Swing(f + "Body/ArmR", {{0, {a, 0, 4}}, {0.33f, {-a, 0, 4}}, {0.66f, {a, 0, 4}}}));
  clip.curves.push_back(Move(f + "Body", {{0, {0, 1.0f, 0}},
                                          {0.165f, {0, 1.06f, 0}},
                                          {0.33f, {0, 1.0f, 0}},
                                          {0.495f, {0, 1.06f, 0}},
                                          {0.66f, {0, 1.0f, 0}}}));
  return clip;
}

/// A shove with both arms: wind up, thrust forward, recover (0.8 s, once).
engine::AnimationClip AttackClip() {
  engine::AnimationClip clip;
  clip.name = kWalkerAttackClip;
  clip.length = 0.8f;
  clip.loop = false;
  const std::string f = std::string(kWalkerFigure) + "/";
  for (const char* arm : {"Body/ArmL", "Body/ArmR"})
    clip.curves.push_back(Swing(
        f + arm, {{0, {0, 0, 0}}, {0.25f, {40, 0, 0}}, {0.4f, {-95, 0, 0}}, {0.6f, {-95, 0, 0}}, {0.8f, {0, 0, 0}}}));
  clip.curves.push_back(
      Swing(f + "Body", {{0, {0, 0, 0}}, {0.25f, {-10, 0, 0}}, {0.4f, {14, 0, 0}}, {0.8f, {0, 0, 0}}}));
  clip.curves.push_back(Swing(f + "LegL", {{0, {0, 0, 0}}, {0.4f, {-20, 0, 0}}, {0.8f, {0, 0, 0}}}));
  clip.curves.push_back(Swing(f + "LegR", {{0, {0, 0, 0}}, {0.4f, {12, 0, 0}}, {0.8f, {0, 0, 0}}}));
  return clip;
}

/// The figure stands still, arms slightly out (the animator's resting clip).
engine::AnimationClip IdleClip() {
  engine::AnimationClip clip;
  clip.name = kWalkerIdleClip;
  clip.length = 1.6f;
  clip.loop = true;
  const std::string f = std::string(kWalkerFigure) + "/";
  clip.curves.push_back(Swing(f + "Body/ArmL", {{0, {0, 0, -5}}, {0.8f, {0, 0, -8}}, {1.6f, {0, 0, -5}}}));
  clip.curves.push_back(Swing(f + "Body/ArmR", {{0, {0, 0, 5}}, {0.8f, {0, 0, 8}}, {1.6f, {0, 0, 5}}}));
  clip.curves.push_back(Swing(f + "LegL", {{0, {0, 0, 0}}}));
  clip.curves.push_back(Swing(f + "LegR", {{0, {0, 0, 0}}}));
  clip.curves.push_back(Move(f + "Body", {{0, {0, 1.0f, 0}}, {0.8f, {0, 1.02f, 0}}, {1.6f, {0, 1.0f, 0}}}));
  return clip;
}

struct ClipRegistrar {
  ClipRegistrar() {
    engine::AnimationClipLibrary::Register(kWalkerWalkClip, WalkClip());
    engine::AnimationClipLibrary::Register(kWalkerAttackClip, AttackClip());
    engine::AnimationClipLibrary::Register(kWalkerIdleClip, IdleClip());
  }
} clipRegistrar;

}  // namespace
}  // namespace game::models
