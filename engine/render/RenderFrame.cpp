/*
 * Turns the live scene into a flat frame description for drawing: lights, camera values, solid and
 * see-through items, shadow casters and particle quads. CollectRenderFrame picks a camera, gathers
 * lights, then walks the renderers, resolving a surface for each material slot before sorting the
 * lists. ResolveSurface layers defaults, material and property block in that order. The versions
 * that fill a caller's object reuse its memory from frame to frame, so stale contents must be
 * overwritten or trimmed.
 */
#include "engine/render/RenderFrame.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {
struct Ids {
  int color = Shader::PropertyToID("_Color");
  int albedo = Shader::PropertyToID("_Albedo");
  int gray = Shader::PropertyToID("_GrayscaleIntensity");
  int tiling = Shader::PropertyToID("_Tiling");
  int blend = Shader::PropertyToID("_BlendCoef");
  int line = Shader::PropertyToID("_LineColor");
  int tex = Shader::PropertyToID("_MainTex");
};
Color Scaled(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }
Color Added(Color a, Color b) { return Color(a.r + b.r, a.g + b.g, a.b + b.b, 1); }
// The ids are looked up once, on the first call, and then kept, so resolving a surface does no
// name lookups.
const Ids& ids() {
  static const Ids i;
  return i;
}
// Copies just the values that are set and leaves the rest of the surface alone. That is what lets
// a second call lay a block over a material.
void Apply(const ShaderProperties& p, SurfaceParams& s) {
  const Ids& id = ids();
  if (p.Has(id.color)) s.color = p.GetColor(id.color);
  if (p.Has(id.albedo)) s.albedo = p.GetColor(id.albedo);
  if (p.Has(id.gray)) s.grayscale = p.GetFloat(id.gray);
  if (p.Has(id.tiling)) s.tiling = p.GetVector(id.tiling);
  if (p.Has(id.blend)) s.blend = p.GetFloat(id.blend);
  if (p.Has(id.line)) s.patternColor = p.GetColor(id.line);
  if (p.Has(id.tex)) s.texture = p.GetTexture(id.tex);
}
}  // namespace

SurfaceParams ResolveSurface(const Material* material, const MaterialPropertyBlock* block) {
  SurfaceParams s;
  ResolveSurface(material, block, s);
  return s;
}

void ResolveSurface(const Material* material, const MaterialPropertyBlock* block, SurfaceParams& s) {
  static const SurfaceParams kDefaults;
  // Every value back to its default; the texts are assigned, so they keep their room.
  s.shader = Shader::Lit;
  s.color = kDefaults.color;
  s.albedo = kDefaults.albedo;
  s.grayscale = kDefaults.grayscale;
  s.tiling = kDefaults.tiling;
  s.blend = kDefaults.blend;
  s.patternColor = kDefaults.patternColor;
  s.texture.clear();
  s.transparent = kDefaults.transparent;
  s.queue = kDefaults.queue;
  if (material) {
    s.shader = material->shader();
    s.queue = material->renderQueue();
    s.transparent = material->transparent();
    Apply(material->properties(), s);
  }
  // The block comes last so that it wins: a material grey value of 0 with a block value of 1 gives
  // 1. Shader, queue and transparency come from the material alone, so a block cannot move an item
  // to another list.
  if (block) Apply(block->properties(), s);
  // Clamping waits until both layers are in, so out-of-range values from either are caught.
  s.grayscale = Mathf::Clamp01(s.grayscale);
  s.blend = Mathf::Clamp01(s.blend);
}

Color BodyBaseColor(Color v, const SurfaceParams& s) {
  // Vertex alpha 1 takes the material colour, 0 keeps the vertex colour.
  float m = v.a;
  // The mask fades a multiplier from 1 to the material colour. Vertex red 0.5 with material red
  // 0.8 gives 0.5 at mask 0, 0.45 at mask 0.5 and 0.4 at mask 1.
  Color painted(v.r * (1 - m + m * s.color.r), v.g * (1 - m + m * s.color.g), v.b * (1 - m + m * s.color.b), 1);
  float luma = 0.299f * painted.r + 0.587f * painted.g + 0.114f * painted.b;
  float g = s.grayscale;
  // Grey is a blend towards the brightness of the painted colour. The output alpha is the
  // surface's, because the vertex alpha is already spent as the paint mask.
  return Color(painted.r + (luma - painted.r) * g, painted.g + (luma - painted.g) * g,
               painted.b + (luma - painted.b) * g, s.color.a);
}

static Bounds ShadowFocus(const Camera& camera, const Bounds& visible, bool any) {
  // The part of the ground the camera sees (its corner rays meeting y = 0, or reaching 150 units
  // when they look above the horizon), up to the top of what is visible: a shadow map spread over
  // only that keeps its texels small.
  if (!any) return visible;
  Bounds focus;
  bool first = true;
  float w = float(camera.pixelWidth()), h = float(camera.pixelHeight());
  const float corners[5][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}, {w / 2, h / 2}};
  for (const auto& c : corners) {
    Ray r = camera.ScreenPointToRay(Vector3(c[0], c[1], 0));
    float reach = 150.0f;
    // Height divided by downward slope gives the distance to the ground: from y 10 with direction
    // y -0.5 it is 20 units. The small threshold keeps nearly level rays from dividing by almost
    // zero.
    if (r.direction.y < -1e-4f) reach = std::min(reach, -r.origin.y / r.direction.y);
    // A camera below the ground looking down gets a negative distance, which is held at the ray's
    // origin.
    Vector3 p = r.GetPoint(std::max(0.0f, reach));
    p.y = 0;
    if (first) {
      focus = Bounds(p, Vector3::zero());
      first = false;
    } else {
      focus.Encapsulate(p);
    }
  }
  // The overlap of the seen ground and the visible objects in x and z. The focus points are all at
  // y 0, so the height is taken from the visible bounds below, at most 30 units up from their
  // bottom.
  Vector3 lo = Vector3::Max(focus.min(), visible.min()), hi = Vector3::Min(focus.max(), visible.max());
  lo.y = visible.min().y;
  hi.y = std::min(visible.max().y, visible.min().y + 30.0f);
  // With no overlap the box would be inside out, so the whole visible bounds are used.
  if (lo.x > hi.x || lo.z > hi.z) return visible;
  Bounds out;
  out.center = (lo + hi) * 0.5f;
  out.extents = (hi - lo) * 0.5f;
  return out;
}

RenderFrame CollectRenderFrame(Runtime& rt, Camera* camera) {
  RenderFrame f;
  CollectRenderFrame(rt, camera, f);
  return f;
}

namespace {
// The next slot of a list that is being refilled: an old one while there are, so that its texts
// keep their room.
template <class T>
T& NextSlot(std::vector<T>& list, size_t& used) {
  // A reused slot still holds an earlier frame's data, so the caller has to write every field. The
  // reference lasts until the list next grows.
  if (used == list.size()) list.emplace_back();
  return list[used++];
}
}  // namespace

void CollectRenderFrame(Runtime& rt, Camera* camera, RenderFrame& f) {
  static const RenderFrame kDefaults;
  f.camera = nullptr;
  f.clearColor = kDefaults.clearColor;
  f.view = kDefaults.view;
  f.projection = kDefaults.projection;
  f.eye = kDefaults.eye;
  f.shadowBounds = kDefaults.shadowBounds;
  {
    // The point list is moved out while the rest of the rig is reset, then put back empty, so its
    // allocation survives.
    std::vector<LightRig::Point> points = std::move(f.lights.points);
    f.lights = LightRig{};
    points.clear();
    f.lights.points = std::move(points);
  }
  size_t opaque = 0, transparent = 0, casters = 0, batches = 0;
  // Lists are cut to what this frame filled, however it returns.
  struct Trim {
    RenderFrame& f;
    size_t &opaque, &transparent, &casters, &batches;
    // The counters are held by reference, so their final values count. On the early return without
    // a camera they are still zero and the four lists end up empty.
    ~Trim() {
      f.opaque.resize(opaque);
      f.transparent.resize(transparent);
      f.shadowCasters.resize(casters);
      f.particles.resize(batches);
    }
  } trim{f, opaque, transparent, casters, batches};
  static thread_local SurfaceParams surface;
  // The caller's camera comes first, then the main one, then the first in the list of cameras.
  if (!camera) camera = Camera::main();
  if (!camera) {
    auto all = Camera::allCameras();
    if (!all.empty()) camera = all.front();
  }
  RenderScene& scene = rt.Service<RenderScene>();

  // Lights: ambient lights add up; the brightest directional light is the sun.
  bool ambientSeen = false;
  // Starting below zero lets a directional light of intensity 0 still count as the sun.
  float bestSun = -1;
  Color sky(0, 0, 0, 1), ground(0, 0, 0, 1);
  for (Light* l : scene.lights()) {
    if (!l->isActiveAndEnabled()) continue;
    if (l->type == LightType::Ambient) {
      ambientSeen = true;
      sky = Added(sky, Scaled(l->skyColor, l->intensity));
      ground = Added(ground, Scaled(l->groundColor, l->intensity));
    } else if (l->type == LightType::Directional) {
      // The strict comparison keeps the earlier light on a tie. Shadow settings are taken from
      // this same light, so those of a dimmer directional light have no effect.
      if (l->intensity > bestSun) {
        bestSun = l->intensity;
        f.lights.hasSun = true;
        f.lights.sunDirection = l->direction();
        f.lights.sunColor = Scaled(l->color, l->intensity);
        f.lights.shadows = l->shadows;
        f.lights.shadowStrength = Mathf::Clamp01(l->shadowStrength);
      }
    } else if (static_cast<int>(f.lights.points.size()) < LightRig::kMaxPoints) {
      // Once the list is full, further point lights are left out in scene order, whatever their
      // distance or brightness.
      f.lights.points.push_back(
          {l->transform()->position(), Scaled(l->color, l->intensity), std::max(0.01f, l->range)});
    }
  }
  if (ambientSeen) {
    f.lights.skyColor = Color(sky.r, sky.g, sky.b, 1);
    f.lights.groundColor = Color(ground.r, ground.g, ground.b, 1);
  }
  // The lights are already filled in at this point; a null f.camera marks a frame without a view.
  if (!camera) return;
  f.camera = camera;
  f.clearColor = camera->backgroundColor;
  f.view = camera->worldToCameraMatrix();
  f.projection = camera->projectionMatrix();
  f.eye = camera->transform()->position();

  bool anyBounds = false;
  for (MeshRenderer* r : scene.renderers()) {
    if (!r->isActiveAndEnabled()) continue;
    MeshFilter* mf = r->meshFilter();
    MeshRef mesh = mf ? mf->mesh() : nullptr;
    if (!mesh || mesh->indices.empty()) continue;
    glm::mat4 model = LocalToWorldMatrix(r->transform());
    Bounds wb = Bounds::Transformed(mesh->bounds, model);
    bool visible = camera->IsVisible(wb);
    // An off-screen object is kept if it casts shadows, since its shadow may still fall into view.
    if (!visible && !r->castShadows) continue;
    const MaterialPropertyBlock* block = r->propertyBlock().isEmpty() ? nullptr : &r->propertyBlock();
    const auto& mats = r->sharedMaterials();
    // A renderer without materials is still drawn once, with the default surface; an empty slot is
    // treated the same way.
    size_t slots = std::max<size_t>(1, mats.size());
    for (size_t i = 0; i < slots; ++i) {
      ResolveSurface(i < mats.size() ? mats[i].get() : nullptr, block, surface);
      const bool castShadows = r->castShadows && !surface.transparent;
      const float depth = (wb.center - f.eye).magnitude();
      auto fill = [&](DrawItem& d, size_t order) {
        d.renderer = r;
        d.mesh = mesh;
        d.model = model;
        d.surface = surface;
        d.castShadows = castShadows;
        d.receiveShadows = r->receiveShadows;
        d.depth = depth;
        d.order = static_cast<uint32_t>(order);
      };
      // Casters are listed before the visibility check, so a visible solid item lands in both this
      // list and the opaque one.
      if (castShadows) fill(NextSlot(f.shadowCasters, casters), casters);
      if (!visible) continue;
      if (!anyBounds) {
        f.shadowBounds = wb;
        anyBounds = true;
      } else {
        f.shadowBounds.Encapsulate(wb);
      }
      if (surface.transparent)
        fill(NextSlot(f.transparent, transparent), transparent);
      else
        fill(NextSlot(f.opaque, opaque), opaque);
    }
  }
  // The cut must come before the sorts. Otherwise items left from a longer earlier frame would be
  // sorted in among the current ones, and the later trim could drop the wrong ones.
  f.opaque.resize(opaque);
  f.transparent.resize(transparent);
  f.shadowBounds = ShadowFocus(*camera, f.shadowBounds, anyBounds);
  // Ties keep the walk's order (a stable sort would take a buffer from the heap every frame).
  std::sort(f.opaque.begin(), f.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.surface.queue != b.surface.queue) return a.surface.queue < b.surface.queue;
    // Solid items go near to far within a queue, so that nearer surfaces can hide farther ones
    // before those are shaded.
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
  });
  std::sort(f.transparent.begin(), f.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.surface.queue != b.surface.queue) return a.surface.queue < b.surface.queue;
    // See-through items go far to near, since blending needs what lies behind to be drawn first.
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });

  for (ParticleSystem* ps : scene.particleSystems()) {
    if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
    ParticleBatch& batch = NextSlot(f.particles, batches);
    // The slot may be an old one; clearing drops its quads but keeps their memory.
    batch.quads.clear();
    batch.additive = ps->additive;
    for (const Particle& p : ps->particles()) batch.quads.push_back({p.position, ps->SizeOf(p), ps->ColorOf(p)});
    // Far particles first, so blended discs overlap correctly.
    Vector3 eye = f.eye;
    std::sort(batch.quads.begin(), batch.quads.end(),
              [eye](const ParticleBatch::Quad& a, const ParticleBatch::Quad& b) {
                // Squared distances sort the same way as real ones and save a square root. Sorting
                // is within one system; the batches themselves stay in scene order.
                return (a.position - eye).sqrMagnitude() > (b.position - eye).sqrMagnitude();
              });
  }
}

}  // namespace engine
