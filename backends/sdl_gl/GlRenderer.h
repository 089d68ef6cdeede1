#pragma once
// The OpenGL ES 3.0 renderer: lit meshes with a soft shadow from the sun (a shadow map filtered
// over 4 x 4 taps), see-through bodies, the parking pattern and water, particle discs, and the
// world- and screen-space UI from the UI draw list with sprites and a glyph atlas. It draws into
// a multisampled framebuffer of its own, resolves it to a texture it can read back for
// screenshots, and copies that to the window.
//
// Meshes are drawn instanced: every mesh drawn with the same material values (all but the colour,
// the added light and the grey fade, which each instance carries) is one draw call, with the
// model matrices in a per-instance buffer. Solid meshes are grouped within their render queue
// (each group drawn where its nearest member would have been, members front to back); see-through
// ones keep their back-to-front order exactly, so only neighbours in that order share a call.

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

namespace backends::sdl_gl {

/// Draws a Runtime's frame with OpenGL ES 3.0. Needs a current context for its whole life.
class GlRenderer : public engine::Renderer {
 public:
  /// `contentDir` holds sprites/ and textures/ (PNG files named like the sprites and textures).
  explicit GlRenderer(std::string contentDir);
  ~GlRenderer() override;
  /// Compiles the programs and makes the fixed resources; false with `error` on failure.
  bool Init(std::string& error);

  void Render(engine::Runtime& rt) override;
  bool ReadPixels(engine::Image& out, std::string& error) override;
  bool SaveScreenshot(const std::string& path, std::string& error) override;
  std::string Describe() const override;
  engine::RenderStats stats() const override { return stats_; }

  /// Framebuffer the frame is copied to at the end (0 = the window's).
  void SetPresentTarget(GLuint framebuffer) { presentTarget_ = framebuffer; }
  /// Samples per pixel of the scene buffer (1 = no multisampling): 4 where the GL has them, 1
  /// above kFullMsaaPixels, or what PARKING_MSAA says (1-4).
  int samples() const { return samples_; }
  static constexpr int64_t kFullMsaaPixels = 2'000'000;
  /// Off: every mesh its own draw call, in the sorted order (the reference picture for batching).
  void SetBatching(bool on) { batching_ = on; }
  bool batching() const { return batching_; }
  /// Size of the shadow map's side in texels.
  static constexpr int kShadowSize = 1024;

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    std::weak_ptr<const engine::Mesh> source;
  };
  struct Program {
    GLuint id = 0;
    std::map<std::string, GLint, std::less<>> uniforms;  // looked up by the caller's text as it is
    GLint U(const char* name);
    int64_t frameSet = -1;  // the frame whose shared values it holds
  };
  struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
    /// A sprite in the shared sprite atlas: its place there (the page's id is `id`).
    bool inAtlas = false;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  };
  /// One page of the sprite atlas, filled shelf by shelf.
  struct SpritePage {
    GLuint id = 0;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    bool mipsStale = false;
  };
  struct AtlasSlot {
    int x = 0, y = 0, w = 0, h = 0;
    uint32_t version = 0;
  };

  void EnsureTargets(int width, int height);
  void ReleaseTargets();
  GpuMesh* Upload(const engine::MeshRef& mesh);
  /// One instanced draw: `count` instances from `first` of the instance buffer, all sharing the
  /// mesh and the material values of `item`.
  struct Batch {
    const engine::DrawItem* item = nullptr;
    int mode = 0;
    bool shadows = false;
    uint32_t first = 0, count = 0;
  };
  /// Groups `items` into `out` (see the header note) and appends their instances; `shadowPass`
  /// groups by mesh alone, `keepOrder` only merges neighbours.
  void BuildBatches(const std::vector<engine::DrawItem>& items, bool keepOrder, bool shadowPass, bool shadows,
                    std::vector<Batch>& out);
  void BindInstances(uint32_t first);
  void DrawShadowMap(const engine::RenderFrame& f, glm::mat4& lightViewProj);
  void DrawBatches(const std::vector<Batch>& batches, const engine::RenderFrame& f, const glm::mat4& lightViewProj,
                   float time);
  void DrawParticles(const engine::RenderFrame& f);
  void DrawUi(const engine::ui::UiDrawList& list, const engine::RenderFrame& f, bool world);
  Texture* SpriteTexture(const std::string& name);
  Texture* MaterialTexture(const std::string& name);
  /// `atlas`: into the sprite atlas when it is small enough (else a texture of its own).
  Texture* LoadPng(const std::string& path, bool mipmaps, bool premultiply = false, bool atlas = false);
  bool PlaceInAtlas(const unsigned char* px, int w, int h, Texture& out);
  bool PlaceGlyph(const engine::ui::UiQuad& q, AtlasSlot& out);
  void RegisterSpriteSizes();

  std::string contentDir_;
  /// Scene programs by shader mode (body, pattern, water, unlit) and shadows off / on.
  Program scene_[4][2];
  Program shadow_, particle_, ui_;
  Program& UseScene(int mode, bool shadows, const engine::RenderFrame& f, const glm::mat4& lightViewProj, float time);
  GLuint presentTarget_ = 0;
  int width_ = 0, height_ = 0;
  int samples_ = 4;
  int maxSamples_ = 4;
  int forcedSamples_ = 0;
  GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0;
  GLuint shadowFbo_ = 0, shadowDepth_ = 0;
  float shadowDepthRange_ = 1, shadowRadius_ = 1;
  GLuint particleVao_ = 0, particleVbo_ = 0;
  GLuint instanceVbo_ = 0;
  size_t instanceBytes_ = 0;  // room of the instance buffer
  bool batching_ = true;
  std::vector<float> instances_;
  std::vector<Batch> opaqueBatches_, transparentBatches_, shadowBatches_;
  std::vector<uint32_t> batchOf_;
  std::vector<const engine::ParticleBatch::Quad*> particleQuads_;
  GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
  size_t uiQuadCapacity_ = 0;
  GLuint white_ = 0;
  GLuint atlas_ = 0;
  static constexpr int kAtlasSize = 2048;
  // Every UI sprite of the game fits one page, so a canvas is drawn in a call or two.
  static constexpr int kSpriteAtlasSize = 2048, kSpriteAtlasMaxSide = 512, kSpritePad = 8;
  std::vector<SpritePage> spritePages_;
  int atlasX_ = 1, atlasY_ = 1, atlasRow_ = 0;
  std::unordered_map<engine::ui::GlyphKey, AtlasSlot, engine::ui::GlyphKeyHash> glyphs_;
  std::unordered_map<uint64_t, GpuMesh> meshes_;
  std::unordered_map<std::string, std::unique_ptr<Texture>> sprites_, textures_;
  engine::ui::UiDrawList uiList_;
  std::vector<float> scratch_;
  // Kept from frame to frame, so that a warm frame is drawn without the heap.
  engine::RenderFrame frame_;
  struct UiRun {
    GLuint tex;  // the sprite page, 0 while the run has no sprite
    bool clip;
    engine::Rect clipRect;
    size_t first, count;
  };
  std::vector<UiRun> uiRuns_;
  bool drawn_ = false;
  std::string glVersion_, glRenderer_;
  int64_t frames_ = 0;
  engine::RenderStats stats_;
};

}  // namespace backends::sdl_gl
