#pragma once
// What a backend draws in one frame, gathered from the scene without any GL: the visible
// renderers sorted for drawing, the shadow casters, the lights reduced to one rig, and the
// particles. Backends turn this into draw calls; tests read it directly.

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"

namespace engine {

class Runtime;
class Camera;
class Material;
class MeshRenderer;
class MaterialPropertyBlock;
class ParticleSystem;

/// The shader values of one draw: the material's values with the renderer's block laid over.
struct SurfaceParams {
  std::string shader;
  Color color = Color::white();    // "_Color"
  Color albedo{0, 0, 0, 0};        // "_Albedo": light added to the lit colour (rgb x a)
  float grayscale = 0;             // "_GrayscaleIntensity": 0 own colours, 1 fully grey
  Vector4 tiling{1, 1, 0, 0};      // "_Tiling": bays across, rows along
  float blend = 0;                 // "_BlendCoef": 0 pattern, 1 plain ground
  Color patternColor{1, 1, 1, 1};  // "_LineColor": the bay lines
  std::string texture;             // "_MainTex"
  bool transparent = false;
  int queue = 2000;
};
/// Resolves a material (nullptr = the default white lit material) and an optional block.
SurfaceParams ResolveSurface(const Material* material, const MaterialPropertyBlock* block);
/// The same into `out`, whose texts keep their room.
void ResolveSurface(const Material* material, const MaterialPropertyBlock* block, SurfaceParams& out);

/// Lit colour of a body surface before lighting: vertex colour painted by "_Color" where the
/// vertex alpha says so, then blended to grey by "_GrayscaleIntensity". The GL shader does the same.
Color BodyBaseColor(Color vertexColor, const SurfaceParams& s);

/// One mesh drawn with one material.
struct DrawItem {
  const MeshRenderer* renderer = nullptr;
  MeshRef mesh;
  glm::mat4 model{1.0f};
  SurfaceParams surface;
  bool castShadows = true;
  bool receiveShadows = true;
  /// Distance from the camera to the bounds' centre (sorting).
  float depth = 0;
  /// Place in the order the renderers were walked: the tie-break of the sort.
  uint32_t order = 0;
};

/// The scene's lights folded into what the shaders take.
struct LightRig {
  Color skyColor{0.75f, 0.8f, 0.9f, 1};
  Color groundColor{0.4f, 0.38f, 0.36f, 1};
  bool hasSun = false;
  Vector3 sunDirection{0.3f, -1.0f, 0.5f};  // direction the light travels
  Color sunColor{1, 1, 1, 1};               // colour x intensity
  bool shadows = false;
  float shadowStrength = 0.6f;
  struct Point {
    Vector3 position;
    Color color;  // colour x intensity
    float range;
  };
  std::vector<Point> points;  // at most kMaxPoints
  static constexpr int kMaxPoints = 4;
};

/// The particles of one system, ready to draw as camera-facing discs.
struct ParticleBatch {
  bool additive = false;
  struct Quad {
    Vector3 position;
    float size;
    Color color;
  };
  std::vector<Quad> quads;
};

/// Everything of one frame.
struct RenderFrame {
  Camera* camera = nullptr;
  Color clearColor{0.53f, 0.81f, 0.92f, 1};
  glm::mat4 view{1.0f}, projection{1.0f};
  Vector3 eye;
  std::vector<DrawItem> opaque;       // front to back
  std::vector<DrawItem> transparent;  // back to front
  std::vector<DrawItem> shadowCasters;
  /// World box of the shadow receivers the camera sees: the visible renderers, cut to the ground
  /// the view covers (fits the shadow map).
  Bounds shadowBounds;
  LightRig lights;
  std::vector<ParticleBatch> particles;
};

/// Gathers the frame seen by `camera` (Camera::main() when nullptr). With no camera the frame
/// has no draws and only the clear colour.
RenderFrame CollectRenderFrame(Runtime& rt, Camera* camera = nullptr);
/// The same into `f`, whose lists keep their room: a renderer that keeps one frame draws a warm
/// frame without the heap.
void CollectRenderFrame(Runtime& rt, Camera* camera, RenderFrame& f);

}  // namespace engine
