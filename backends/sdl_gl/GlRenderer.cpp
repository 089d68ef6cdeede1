/*
 * Draws a frame of the running game with OpenGL and keeps the GPU copies of meshes, sprites,
 * textures and glyphs it needs. Init must succeed before Render, and a GL context must be current
 * for both. Render collects the frame and the UI list, packs the draw items into instanced batches
 * in one shared buffer, then draws the shadow map, solid meshes, world UI, see-through meshes,
 * particles and screen UI into an offscreen target. That target is resolved and copied out, and
 * ReadPixels reads the resolved copy. Loaders fill their caches on first use, and the passes hand
 * GL state to one another, so their order matters.
 */
#include "backends/sdl_gl/GlRenderer.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "backends/sdl_gl/GlShaders.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderMath.h"
#include "engine/render/Shader.h"
#include "engine/ui/Sprite.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace backends::sdl_gl {

using engine::Color;
using engine::LogLevel;
using engine::Vector3;

namespace {

// Names are joined into paths below the content folder, so one that could climb out of it is
// refused: "store/icons/boat" passes, "../x" and "/x" do not. The test for ".." is a plain search,
// so "a..b" is refused too.
bool SafeAssetName(const std::string& name) {
  if (name.empty() || name.size() > 200 || name.find("..") != std::string::npos || name[0] == '/') return false;
  // A zero byte would end the path early once it is handed on as a C string, so the file opened
  // would not be the one named.
  for (char c : name)
    if (c == '\\' || c == '\0') return false;
  return true;
}

void SetColor(GLint loc, Color c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
void SetVec3(GLint loc, Vector3 v) { glUniform3f(loc, v.x, v.y, v.z); }

// The number picks the row of scene_ and is the MODE value its shader was built with in Init, so a
// new mode also needs the loop there (0 to 3) widened. An unlisted shader name falls back to 0.
int ModeOf(const std::string& shader) {
  if (shader == engine::Shader::ParkingPattern) return 1;
  if (shader == engine::Shader::Water) return 2;
  if (shader == engine::Shader::Unlit) return 3;
  return 0;
}

// One instance in the instance buffer: model matrix (attributes 4-7), normal matrix (8-10),
// colour (11), added light times its strength and the grey fade (12).
constexpr size_t kInstanceFloats = 16 + 9 + 4 + 4;
// 33 floats, 132 bytes. Within one instance the model matrix starts at float 0, the normal matrix
// at 16, the colour at 25 and the added light at 29. BuildBatches writes at these places and
// BindInstances points the attributes at them.
constexpr GLsizei kInstanceStride = GLsizei(kInstanceFloats * sizeof(float));

// A UI quad: four vertices of position, uv, colour, local corner, fill, kind.
constexpr size_t kUiQuadFloats = 4 * 16;

// With a buffer bound, GL reads the pointer argument of an attribute as a byte offset into that
// buffer; this makes the cast in one place.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(static_cast<uintptr_t>(bytes)); }

bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The material values one draw call shares among its instances.
bool SameSharedSurface(const engine::SurfaceParams& a, const engine::SurfaceParams& b) {
  // DrawBatches sets tiling, blend, pattern colour and texture once per batch from its first item,
  // so they must match exactly here. Colour, albedo and greyscale are left out because they travel
  // per instance. A new per-batch uniform must be added to this test, or later items of a batch
  // would be drawn with the first one's value.
  return a.queue == b.queue && a.tiling.x == b.tiling.x && a.tiling.y == b.tiling.y && a.tiling.z == b.tiling.z &&
         a.tiling.w == b.tiling.w && a.blend == b.blend && SameColor(a.patternColor, b.patternColor) &&
         a.texture == b.texture;
}

}  // namespace

// Looks a uniform up in GL once per name and then answers from the map. A name the program does
// not use gives -1, which is remembered as well; GL ignores values set at -1, so callers can set
// uniforms that one shader variant has dropped.
GLint GlRenderer::Program::U(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  GLint loc = glGetUniformLocation(id, name);
  uniforms.emplace(name, loc);
  return loc;
}

GlRenderer::GlRenderer(std::string contentDir) : contentDir_(std::move(contentDir)) {}

// Needs the GL context to be current still, since every step here is a GL call. Deleting the name
// 0 is ignored by GL, which is why several names go in one array without a test.
GlRenderer::~GlRenderer() {
  ReleaseTargets();
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  // A sprite placed in an atlas carries the id of its page, shared with its neighbours, so it is
  // skipped here and the pages are deleted once below.
  for (auto* table : {&sprites_, &textures_})
    for (auto& [n, t] : *table)
      if (t && t->id && !t->inAtlas) glDeleteTextures(1, &t->id);
  for (SpritePage& page : spritePages_) glDeleteTextures(1, &page.id);
  GLuint bufs[] = {particleVbo_, uiVbo_, uiIbo_, instanceVbo_};
  glDeleteBuffers(4, bufs);
  GLuint vaos[] = {particleVao_, uiVao_};
  glDeleteVertexArrays(2, vaos);
  GLuint texs[] = {white_, atlas_, shadowDepth_};
  glDeleteTextures(3, texs);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  for (Program* p : {&shadow_, &particle_, &ui_})
    if (p->id) glDeleteProgram(p->id);
  for (auto& modes : scene_)
    for (Program& p : modes)
      if (p.id) glDeleteProgram(p.id);
}

// Builds whatever does not depend on the picture size; EnsureTargets makes the rest. On failure it
// returns false with the reason in error and leaves what it has made so far to the destructor.
bool GlRenderer::Init(std::string& error) {
  const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  glVersion_ = v ? v : "?";
  glRenderer_ = r ? r : "?";
  struct Want {
    Program* p;
    const char* vs;
    const char* fs;
    std::string name, defines;
  };
  std::vector<Want> wants = {
      {&shadow_, ShaderSources::ShadowVertex(), ShaderSources::ShadowFragment(), "shadow", ""},
      {&particle_, ShaderSources::ParticleVertex(), ShaderSources::ParticleFragment(), "particle", ""},
      {&ui_, ShaderSources::UiVertex(), ShaderSources::UiFragment(), "ui", ""}};
  // The scene shader is compiled in eight variants, four modes with and without shadows, so that
  // the choice is made by switching programs. UseScene finds them by the same two indices.
  for (int mode = 0; mode < 4; ++mode)
    for (int sh = 0; sh < 2; ++sh)
      wants.push_back({&scene_[mode][sh], ShaderSources::SceneVertex(), ShaderSources::SceneFragment(),
                       "scene " + std::to_string(mode) + "/" + std::to_string(sh),
                       "#define MODE " + std::to_string(mode) + "\n#define SHADOWS " + std::to_string(sh) + "\n"});
  for (Want& w : wants) {
    std::string err;
    w.p->id = BuildProgram(w.vs, w.fs, err, w.defines);
    if (!w.p->id) {
      error = w.name + " program: " + err;
      return false;
    }
  }
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  maxSamples_ = std::clamp(int(maxSamples), 1, 4);
  samples_ = maxSamples_;
  // The variable overrides the sample count that EnsureTargets would choose. It is held between 1
  // and what the driver allows: with a maximum of 4, "8" gives 4, and text that is not a number
  // reads as 0 and gives 1.
  if (const char* e = std::getenv("PARKING_MSAA")) forcedSamples_ = std::clamp(std::atoi(e), 1, maxSamples_);

  // A white texel for untextured quads.
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  const uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  // The default minifying filter wants mip levels. This texture has one level only, so without
  // this line it would count as incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // Glyph atlas: one channel of coverage.
  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Texels no glyph has been written to must read as no coverage, because linear filtering at a
  // glyph's edge also touches the gap beside it.
  std::vector<uint8_t> zero(size_t(kAtlasSize) * kAtlasSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // Shadow map with hardware depth comparison (each tap is already a 2 x 2 filtered test).
  glGenTextures(1, &shadowDepth_);
  glBindTexture(GL_TEXTURE_2D, shadowDepth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth_, 0);
  GLenum none = GL_NONE;
  // The framebuffer has a depth texture and no colour attachment, so both drawing and reading of
  // colour are switched off for it.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the shadow map framebuffer is incomplete";
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // Per-instance values of the meshes, refilled every frame.
  glGenBuffers(1, &instanceVbo_);

  // Particles: position, corner, colour per vertex.
  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Nine floats, 36 bytes per vertex: position at 0, corner at 3, colour at 5. DrawParticles
  // writes its vertices in this order.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(5 * sizeof(float)));

  // UI quads: position, uv, colour, local corner, fill.
  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glGenBuffers(1, &uiIbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  const GLsizei stride = 16 * sizeof(float);
  // Component counts of attributes 0 to 5, the last being the kind of quad. The running offset
  // gives 0, 3, 5, 9, 11 and 15, and the counts must add up to the stride of 16 floats and keep
  // the order in which DrawUi fills its vertices.
  const int sizes[] = {3, 2, 4, 2, 4, 1};
  size_t off = 0;
  for (int i = 0; i < 6; ++i) {
    glEnableVertexAttribArray(GLuint(i));
    glVertexAttribPointer(GLuint(i), sizes[i], GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(off * sizeof(float)));
    off += size_t(sizes[i]);
  }
  // The index buffer binding is stored in the vertex array, so it has to be made while uiVao_ is
  // bound. DrawUi relies on it: it refills and draws from the index buffer without binding it
  // again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
  glBindVertexArray(0);

  RegisterSpriteSizes();
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    error = "GL error " + std::to_string(err) + " while setting up";
    return false;
  }
  return true;
}

std::string GlRenderer::Describe() const {
  return "OpenGL " + glVersion_ + " (" + glRenderer_ + "), " + std::to_string(samples_) + "x multisampling";
}

// The manifest is loaded first so that its entries, which can carry a border, win over sizes read
// from the images. A missing sprite folder is no error and registers nothing.
void GlRenderer::RegisterSpriteSizes() {
  // Layout needs each sprite's native size (and nine-slice border) before the first frame draws
  // it: the manifest written with the sprites says both; images it does not list give their size.
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::path(contentDir_) / "sprites";
  if (!std::filesystem::is_directory(dir, ec)) return;
  engine::ui::SpriteCatalog::LoadManifest((dir / "sprites.json").string());
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".png") continue;
    int w = 0, h = 0, n = 0;
    // Reads the size from the image header without decoding the pixels. A file it cannot
    // understand is passed over here and reported by LoadPng if something tries to draw it.
    if (!stbi_info(it->path().string().c_str(), &w, &h, &n)) continue;
    // The catalog name is the path below the sprite folder without its extension, with forward
    // slashes on any platform: "store/icons/boat.png" becomes "store/icons/boat", the form in
    // which SpriteTexture is asked for it.
    std::string name = std::filesystem::relative(it->path(), dir, ec).replace_extension().generic_string();
    if (engine::ui::SpriteCatalog::Has(name)) continue;  // someone already said more (a border)
    engine::ui::SpriteInfo info;
    info.size = {float(w), float(h)};
    engine::ui::SpriteCatalog::Set(name, info);
  }
}

void GlRenderer::ReleaseTargets() {
  if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  GLuint rbs[] = {msaaColor_, msaaDepth_};
  glDeleteRenderbuffers(2, rbs);
  if (resolveColor_) glDeleteTextures(1, &resolveColor_);
  // The zeros let this be called again without harm, and EnsureTargets takes a zero msaaFbo_ as a
  // sign that the targets have to be built.
  msaaFbo_ = resolveFbo_ = msaaColor_ = msaaDepth_ = resolveColor_ = 0;
}

// Called at the start of each Render and returns at once while the size stays the same. A new size
// replaces both targets: the one the scene is drawn into, perhaps multisampled, and the plain
// texture it is resolved to. width_ and height_ then also set the UI projection and the size of
// ReadPixels.
void GlRenderer::EnsureTargets(int w, int h) {
  if (w == width_ && h == height_ && msaaFbo_) return;
  ReleaseTargets();
  // Four samples smooth the edges of a phone-sized picture; on a picture of a large phone's full
  // resolution a pixel is too small for its stair steps to show, and the samples would double
  // the cost of every pixel (more than that on software GL, where two samples cost as much as four).
  samples_ = forcedSamples_ ? forcedSamples_ : (int64_t(w) * int64_t(h) > kFullMsaaPixels ? 1 : maxSamples_);
  width_ = w;
  height_ = h;
  glGenRenderbuffers(1, &msaaColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  // Zero samples ask for ordinary storage, so the same calls serve both cases. Colour and depth
  // must get the same count, or the framebuffer would be incomplete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0, GL_RGBA8, w, h);
  glGenRenderbuffers(1, &msaaDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_ > 1 ? samples_ : 0, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &msaaFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    engine::Log::Write(LogLevel::Error, "renderer: the scene framebuffer is incomplete");

  glGenTextures(1, &resolveColor_);
  glBindTexture(GL_TEXTURE_2D, resolveColor_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Finds the mesh by its id, so vertices changed under the same id would not be uploaded again. The
// mesh must not be null. The pointer returned belongs to meshes_ and holds until that entry is
// swept away.
GlRenderer::GpuMesh* GlRenderer::Upload(const engine::MeshRef& mesh) {
  auto it = meshes_.find(mesh->id());
  if (it != meshes_.end()) return &it->second;
  // Forget the buffers of meshes nobody holds any more.
  if (meshes_.size() > 64) {
    // The sweep runs when a new mesh arrives and the table has more than 64 entries. The table
    // holds meshes weakly, so it does not keep them alive itself, and those the current frame
    // still holds survive the sweep.
    for (auto m = meshes_.begin(); m != meshes_.end();) {
      if (m->second.source.expired()) {
        glDeleteVertexArrays(1, &m->second.vao);
        glDeleteBuffers(1, &m->second.vbo);
        glDeleteBuffers(1, &m->second.ibo);
        m = meshes_.erase(m);
      } else {
        ++m;
      }
    }
  }
  GpuMesh g;
  g.source = mesh;
  std::vector<float> data;
  data.reserve(mesh->vertices.size() * 12);
  for (const engine::Vertex& v : mesh->vertices) {
    // Twelve floats, 48 bytes per vertex: position at 0, normal at 3, colour at 6 and uv at 10,
    // matching the four attribute pointers set below.
    float f[12] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                   v.color.r,    v.color.g,    v.color.b,    v.color.a,  v.uv.x,     v.uv.y};
    data.insert(data.end(), f, f + 12);
  }
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
  // A divisor of 1 makes attributes 4 to 12 step once per instance instead of once per vertex. The
  // divisor is kept in the vertex array, so it is set once here, while the pointers move for each
  // draw.
  for (GLuint loc = 4; loc <= 12; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  BindInstances(0);
  // Made while g.vao is bound, so the vertex array remembers the index buffer and the draw calls
  // need to bind nothing but the vertex array.
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
               GL_STATIC_DRAW);
  g.count = GLsizei(mesh->indices.size());
  glBindVertexArray(0);
  return &meshes_.emplace(mesh->id(), g).first->second;
}

namespace {
// Frees the decoded pixels on whichever path LoadPng returns by, including the early return after
// a sprite has gone into the atlas.
struct StbPixels {
  unsigned char* px = nullptr;
  ~StbPixels() {
    if (px) stbi_image_free(px);
  }
};
}  // namespace

// Returns a texture the caller must take over (both callers put it in their cache), or null when
// the file is missing or damaged. The pixels are widened to four channels whatever the file has.
// With atlas set it tries a shared page first and makes a texture of its own if the picture is too
// large for one.
GlRenderer::Texture* GlRenderer::LoadPng(const std::string& path, bool mipmaps, bool premultiply, bool atlas) {
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);  // v = 0 is the bottom row, as the UI and meshes expect
  StbPixels image;
  image.px = stbi_load(path.c_str(), &w, &h, &n, 4);
  unsigned char* px = image.px;
  // The flip setting is global to the image library, so it is put back at once, before other users
  // of the library decode anything.
  stbi_set_flip_vertically_on_load(0);
  if (!px) {
    // A missing file is the caller's to tell; one that is there but will not decode is damaged.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec))
      engine::Log::Write(LogLevel::Error, "renderer: image file " + path + " cannot be read (" +
                                              std::string(stbi_failure_reason() ? stbi_failure_reason() : "?") +
                                              "); drawn without it");
    return nullptr;
  }
  if (premultiply) {
    // Colour times coverage in every texel, so that filtering and the smaller mip levels mix a
    // picture's edge with nothing rather than with the black of its clear texels.
    for (size_t i = 0, end = size_t(w) * size_t(h) * 4; i < end; i += 4) {
      unsigned a = px[i + 3];
      // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      // At alpha 255 the colour stays as it was, and at alpha 0 it becomes 0.
      for (size_t k = 0; k < 3; ++k) px[i + k] = static_cast<unsigned char>((px[i + k] * a + 127) / 255);
    }
  }
  auto t = std::make_unique<Texture>();
  t->width = w;
  t->height = h;
  if (atlas && PlaceInAtlas(px, w, h, *t)) return t.release();
  glGenTextures(1, &t->id);
  glBindTexture(GL_TEXTURE_2D, t->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t.release();
}

// Copies the picture to the next free place on the newest page and gives out the page's id and the
// picture's part of it. Returns false, with nothing changed, when either side is over the limit.
// Earlier pages are not tried again, so space left on them stays empty.
bool GlRenderer::PlaceInAtlas(const unsigned char* px, int w, int h, Texture& out) {
  // Shelves of pictures, each with its edge repeated kSpritePad texels outwards: what the edge
  // clamping of a texture of its own gave, so bilinear filtering and the first mip levels see the
  // same texels at a sprite's border as before.
  const int pw = w + 2 * kSpritePad, ph = h + 2 * kSpritePad;
  if (w > kSpriteAtlasMaxSide || h > kSpriteAtlasMaxSide) return false;
  SpritePage* page = spritePages_.empty() ? nullptr : &spritePages_.back();
  // The row is full: the next shelf starts above the tallest picture of this one. The height is
  // tested only afterwards, since closing a shelf can itself use up the page.
  if (page && page->shelfX + pw > kSpriteAtlasSize) {
    page->shelfX = 0;
    page->shelfY += page->shelfH;
    page->shelfH = 0;
  }
  if (!page || page->shelfY + ph > kSpriteAtlasSize) {
    SpritePage fresh;
    glGenTextures(1, &fresh.id);
    glBindTexture(GL_TEXTURE_2D, fresh.id);
    std::vector<uint8_t> clear(size_t(kSpriteAtlasSize) * kSpriteAtlasSize * 4, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSpriteAtlasSize, kSpriteAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    spritePages_.push_back(fresh);
    // Taken again because adding to the vector may have moved its pages.
    page = &spritePages_.back();
  }
  std::vector<uint8_t> padded(size_t(pw) * size_t(ph) * 4);
  for (int y = 0; y < ph; ++y) {
    // Clamping turns coordinates in the pad into the nearest edge texel. With a pad of 4 and a
    // height of 50, rows 0 to 4 all read source row 0, and rows 53 to 57 all read row 49.
    const int sy = std::clamp(y - kSpritePad, 0, h - 1);
    for (int x = 0; x < pw; ++x) {
      const int sx = std::clamp(x - kSpritePad, 0, w - 1);
      std::copy_n(px + (size_t(sy) * size_t(w) + size_t(sx)) * 4, 4,
                  padded.data() + (size_t(y) * size_t(pw) + size_t(x)) * 4);
    }
  }
  glBindTexture(GL_TEXTURE_2D, page->id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, page->shelfX, page->shelfY, pw, ph, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
  // The smaller levels no longer match the page. DrawUi rebuilds them once all quads of a canvas
  // are collected, so ten new sprites on a page cost one rebuild and not ten.
  page->mipsStale = true;
  const float a = float(kSpriteAtlasSize);
  out.id = page->id;
  out.inAtlas = true;
  // The range covers the picture without its pad; the pad is reached only by filtering across the
  // border.
  out.u0 = float(page->shelfX + kSpritePad) / a;
  out.v0 = float(page->shelfY + kSpritePad) / a;
  out.u1 = float(page->shelfX + kSpritePad + w) / a;
  out.v1 = float(page->shelfY + kSpritePad + h) / a;
  page->shelfX += pw;
  page->shelfH = std::max(page->shelfH, ph);
  return true;
}

// The result is cached even when it is null, so a missing image is looked for and logged once, not
// in every frame. Callers must cope with null; DrawUi then draws a plain quad in the sprite's
// colour.
GlRenderer::Texture* GlRenderer::SpriteTexture(const std::string& name) {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second.get();
  Texture* t = nullptr;
  if (SafeAssetName(name)) t = LoadPng(contentDir_ + "/sprites/" + name + ".png", true, true, true);
  // A picture that belongs to other content (a level's thumbnail, "levels/thumbs/x") is named
  // by its path in the content folder.
  if (!t && SafeAssetName(name) && name.find('/') != std::string::npos)
    t = LoadPng(contentDir_ + "/" + name + ".png", true, true, true);
  if (!t) {
    std::error_code ec;
    const std::string file = contentDir_ + "/sprites/" + name + ".png";
    if (SafeAssetName(name) && std::filesystem::is_regular_file(file, ec)) {
      // There but damaged: said when it was read.
    } else if (SafeAssetName(name) && engine::ui::SpriteCatalog::Has(name)) {
      // The sprite list names it, so the image belongs to the game and has gone missing.
      engine::Log::Write(LogLevel::Error, "renderer: sprite image " + file + " is missing (drawn as its colour)");
    } else {
      engine::Log::Write(LogLevel::Warning, "renderer: no sprite image '" + name + "' (drawn as its colour)");
    }
  }
  sprites_[name].reset(t);
  return t;
}

// Works like SpriteTexture, with a null result cached too, but the colours are not premultiplied.
GlRenderer::Texture* GlRenderer::MaterialTexture(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second.get();
  Texture* t = nullptr;
  if (SafeAssetName(name)) t = LoadPng(contentDir_ + "/textures/" + name + ".png", true);
  if (t) {
    // Material tiling takes uv beyond 0 to 1, so the edge clamping set by LoadPng is replaced.
    // Repeat wrapping acts on a whole texture, so it could not work for a picture inside an atlas
    // page.
    glBindTexture(GL_TEXTURE_2D, t->id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  } else {
    engine::Log::Write(LogLevel::Warning, "renderer: no texture '" + name + "' (drawn untextured)");
  }
  textures_[name].reset(t);
  return t;
}

// Hands back the light's matrix in lightViewProj and leaves shadowRadius_ and shadowDepthRange_
// for the bias in UseScene, so it has to run before the scene is drawn. The batches must be built
// and their instances uploaded by then.
void GlRenderer::DrawShadowMap(const engine::RenderFrame& f, glm::mat4& lightViewProj) {
  // An orthographic view along the sun that holds every visible receiver.
  Vector3 c = f.shadowBounds.center;
  // The length of the extents is the radius of a sphere around the bounds, so they fit whichever
  // way the sun shines. Extents of (8, 0, 6) give 10, and with the 5% margin 10.5. The floor of 1
  // keeps empty bounds from giving a view of no size.
  float radius = std::max(1.0f, f.shadowBounds.extents.magnitude()) * 1.05f;
  Vector3 d = f.lights.sunDirection.normalized();
  glm::vec3 center(c.x, c.y, c.z), dir(d.x, d.y, d.z);
  // When the light is within about 18 degrees of vertical, the y axis runs nearly along the view
  // and could not define its sideways direction, so z is used.
  glm::vec3 up = std::fabs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAt(center - dir * (radius * 3.0f), center, up);
  // Snap the centre to whole texels so the shadow edges do not crawl as the camera moves.
  float texel = 2.0f * radius / float(kShadowSize);
  glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
  glm::vec2 snap(std::round(origin.x / texel) * texel - origin.x, std::round(origin.y / texel) * texel - origin.y);
  glm::mat4 proj =
      glm::ortho(-radius + snap.x, radius + snap.x, -radius + snap.y, radius + snap.y, 0.0f, radius * 6.0f);
  lightViewProj = proj * view;
  // The eye stands three radii before the centre and the far plane is six away, so casters up to
  // three radii towards the sun still land in the map. For a radius of 10.5 the range is 63 units.
  shadowDepthRange_ = radius * 6.0f;
  shadowRadius_ = radius;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Both sides of a triangle cast a shadow, so open or thin meshes do not let light through.
  // Render switches culling on again for the solid pass.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth away from the light, more so on steep slopes, so that a surface does
  // not shadow itself.
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(shadow_.id);
  glUniformMatrix4fv(shadow_.U("u_lightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  for (const Batch& b : shadowBatches_) {
    GpuMesh* m = Upload(b.item->mesh);
    glBindVertexArray(m->vao);
    BindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    ++stats_.shadowCalls;
    stats_.shadowTriangles += int64_t(m->count / 3) * b.count;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

GlRenderer::Program& GlRenderer::UseScene(int mode, bool shadows, const engine::RenderFrame& f,
                                          const glm::mat4& lightViewProj, float time) {
  Program& p = scene_[mode][shadows ? 1 : 0];
  glUseProgram(p.id);
  // The values below are the same for the whole frame, so a program gets them on its first use and
  // later batches skip them. This works because Render raises frames_ only after all drawing is
  // done.
  if (p.frameSet == frames_) return p;
  p.frameSet = frames_;
  glm::mat4 viewProj = f.projection * f.view;
  glUniformMatrix4fv(p.U("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniformMatrix4fv(p.U("u_lightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
  SetVec3(p.U("u_eye"), f.eye);
  const engine::LightRig& L = f.lights;
  glUniform3f(p.U("u_sky"), L.skyColor.r, L.skyColor.g, L.skyColor.b);
  glUniform3f(p.U("u_ground"), L.groundColor.r, L.groundColor.g, L.groundColor.b);
  Vector3 sd = L.hasSun ? L.sunDirection.normalized() : Vector3::zero();
  SetVec3(p.U("u_sunDir"), sd);
  Color sun = L.hasSun ? L.sunColor : Color(0, 0, 0, 1);
  glUniform3f(p.U("u_sunColor"), sun.r, sun.g, sun.b);
  glUniform1f(p.U("u_shadowStrength"), L.shadowStrength);
  glUniform1f(p.U("u_shadowTexel"), 1.0f / float(kShadowSize));
  glUniform1i(p.U("u_shadowTaps"), 16);
  // About two texels of world depth, so flat ground never shades itself.
  float texelWorld = 2.0f * shadowRadius_ / float(kShadowSize);
  // The light's projection is orthographic, so map depth is linear, and dividing by the depth
  // range turns a world distance into the map's 0 to 1 scale. The floor of 0.02 units holds the
  // bias up when the texels are very small.
  glUniform1f(p.U("u_shadowBias"), std::max(0.02f, 2.0f * texelWorld) / std::max(1.0f, shadowDepthRange_));
  glUniform1i(p.U("u_pointCount"), int(L.points.size()));
  for (size_t i = 0; i < L.points.size(); ++i) {
    // Appended, not "[" + std::to_string(i): g++ 12 at -O3 warns about inserting a literal in
    // front of a temporary string (-Wrestrict, a known false positive).
    std::string k = "[";
    k += std::to_string(i);
    k += ']';
    SetVec3(p.U(("u_pointPos" + k).c_str()), L.points[i].position);
    glUniform3f(p.U(("u_pointColor" + k).c_str()), L.points[i].color.r, L.points[i].color.g, L.points[i].color.b);
    glUniform1f(p.U(("u_pointRange" + k).c_str()), L.points[i].range);
  }
  glUniform1f(p.U("u_time"), time);
  // The two samplers are of different types, and GL refuses a draw in which such samplers share a
  // unit, so the shadow map stays on unit 1 and the material texture on unit 0.
  glUniform1i(p.U("u_shadowMap"), 1);
  glUniform1i(p.U("u_mainTex"), 0);
  return p;
}

// Changes the vertex array bound at the moment, so the mesh's own must be bound first. With first
// = 5 every pointer starts 660 bytes into the buffer. It leaves instanceVbo_ as the bound array
// buffer.
void GlRenderer::BindInstances(uint32_t first) {
  // ES 3.0 has no base instance: each call points the instance attributes at its own run.
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const size_t base = size_t(first) * size_t(kInstanceStride);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + c * 4 * sizeof(float)));
  for (GLuint c = 0; c < 3; ++c)
    glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + (16 + c * 3) * sizeof(float)));
  glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + 25 * sizeof(float)));
  glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, kInstanceStride, Offset(base + 29 * sizeof(float)));
}

// Groups items that can share a draw call, then appends their instance data to instances_. The
// first loop finds a batch for each item and counts; the second writes. The batches point into
// items, which must therefore stay unchanged until they are drawn.
void GlRenderer::BuildBatches(const std::vector<engine::DrawItem>& items, bool keepOrder, bool shadowPass, bool shadows,
                              std::vector<Batch>& out) {
  out.clear();
  batchOf_.resize(items.size());
  size_t segment = 0;  // first batch of the current render queue
  for (size_t i = 0; i < items.size(); ++i) {
    const engine::DrawItem& it = items[i];
    const int mode = shadowPass ? 0 : ModeOf(it.surface.shader);
    const bool receives = !shadowPass && shadows && it.receiveShadows;
    if (i > 0 && items[i - 1].surface.queue != it.surface.queue) segment = out.size();
    size_t found = out.size();
    if (batching_) {
      // Where order matters only the latest batch may be joined, so nothing is moved past an item
      // between. Meshes A, B, A make three batches that way, but two (A twice, then B) otherwise.
      // The search then starts at the current queue's first batch, since a later queue must not be
      // drawn early. Shadow casters may join any batch.
      const size_t from = keepOrder ? (out.empty() ? 0 : out.size() - 1) : (shadowPass ? 0 : segment);
      for (size_t b = from; b < out.size(); ++b) {
        const engine::DrawItem& head = *out[b].item;
        // The shadow pass compares the mesh alone, because its program gets no material uniforms.
        if (head.mesh->id() != it.mesh->id()) continue;
        if (!shadowPass &&
            (out[b].mode != mode || out[b].shadows != receives || !SameSharedSurface(head.surface, it.surface)))
          continue;
        found = b;
        break;
      }
    }
    if (found == out.size()) out.push_back({&it, mode, receives, 0, 0});
    ++out[found].count;
    batchOf_[i] = uint32_t(found);
  }
  // Each batch's instances one after another, written in the items' order.
  uint32_t next = uint32_t(instances_.size() / kInstanceFloats);
  for (Batch& b : out) {
    b.first = next;
    next += b.count;
    // The count starts again from zero and serves as the write position in the second loop. With
    // A, B, A joined into batches of 2 and 1 starting at 5, the items land at 5, 7 and 6, and the
    // counts end up as they were.
    b.count = 0;
  }
  instances_.resize(size_t(next) * kInstanceFloats);
  for (size_t i = 0; i < items.size(); ++i) {
    const engine::DrawItem& it = items[i];
    Batch& b = out[batchOf_[i]];
    float* d = instances_.data() + size_t(b.first + b.count) * kInstanceFloats;
    ++b.count;
    const float* model = glm::value_ptr(it.model);
    std::copy(model, model + 16, d);
    // Casters need the model matrix alone; their other floats keep the zeros that resize gave
    // them.
    if (shadowPass) continue;
    // The inverse transpose keeps normals at right angles to a surface that is scaled unevenly. A
    // model stretched by 2 along x shrinks the normal's x by half, where the model matrix would
    // have doubled it.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
    const float* n = glm::value_ptr(nm);
    std::copy(n, n + 9, d + 16);
    const engine::SurfaceParams& s = it.surface;
    // The eight values fill attributes 11 and 12, floats 25 to 32 of the instance. Albedo alpha is
    // the strength of the added light and is multiplied in here, which frees the fourth place for
    // the grey fade.
    const float rest[8] = {s.color.r,
                           s.color.g,
                           s.color.b,
                           s.color.a,
                           s.albedo.r * s.albedo.a,
                           s.albedo.g * s.albedo.a,
                           s.albedo.b * s.albedo.a,
                           s.grayscale};
    std::copy(rest, rest + 8, d + 25);
  }
}

void GlRenderer::DrawBatches(const std::vector<Batch>& batches, const engine::RenderFrame& f,
                             const glm::mat4& lightViewProj, float time) {
  if (batches.empty()) return;
  // Bound on every call, because DrawUi runs between the solid and the see-through pass and puts
  // the glyph atlas on unit 1. Unit 0 is left active for the textures loaded and bound in the
  // loop.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowDepth_);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : batches) {
    const engine::SurfaceParams& s = b.item->surface;
    Program& p = UseScene(b.mode, b.shadows, f, lightViewProj, time);
    // Uploading a new mesh ends with no vertex array bound, so this has to come before the mesh's
    // own is bound.
    GpuMesh* m = Upload(b.item->mesh);
    glUniform4f(p.U("u_tiling"), s.tiling.x, s.tiling.y, s.tiling.z, s.tiling.w);
    glUniform1f(p.U("u_blend"), s.blend);
    SetColor(p.U("u_lineColor"), s.patternColor);
    Texture* tex = s.texture.empty() ? nullptr : MaterialTexture(s.texture);
    // Untextured surfaces, and those whose image did not load, sample the white texel.
    glBindTexture(GL_TEXTURE_2D, tex ? tex->id : white_);
    glBindVertexArray(m->vao);
    BindInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, m->count, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
    ++stats_.sceneCalls;
    stats_.instances += int(b.count);
    stats_.triangles += int64_t(m->count / 3) * b.count;
  }
}

// Builds camera-facing squares on the CPU in world space. It writes no depth, and leaves depth
// writes and culling off for the UI pass that follows.
void GlRenderer::DrawParticles(const engine::RenderFrame& f) {
  if (f.particles.empty()) return;
  glm::mat4 view = f.view;
  // Camera right and up in world space: the rows of the view rotation.
  Vector3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
  glUseProgram(particle_.id);
  glm::mat4 viewProj = f.projection * f.view;
  glUniformMatrix4fv(particle_.U("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  // Every system's discs in one call per blend: the blended ones far to near across all systems
  // (so smoke of two cars overlaps the right way round), the added-light ones after them.
  for (bool additive : {false, true}) {
    particleQuads_.clear();
    for (const engine::ParticleBatch& b : f.particles)
      if (b.additive == additive)
        for (const auto& q : b.quads) particleQuads_.push_back(&q);
    if (particleQuads_.empty()) continue;
    // Added light sums to the same result in any order, so only the blended discs are sorted.
    // Squared distances order them just as real ones would and save the root.
    if (!additive) {
      const Vector3 eye = f.eye;
      std::sort(particleQuads_.begin(), particleQuads_.end(),
                [eye](const engine::ParticleBatch::Quad* a, const engine::ParticleBatch::Quad* b) {
                  return (a->position - eye).sqrMagnitude() > (b->position - eye).sqrMagnitude();
                });
    }
    scratch_.clear();
    // Two triangles per square. The same -1 to 1 values place the vertex, scaled by half the size,
    // and go to the shader as the corner.
    const float corners[6][2] = {{-1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    for (const engine::ParticleBatch::Quad* q : particleQuads_) {
      float h = q->size * 0.5f;
      for (const auto& c : corners) {
        Vector3 pos = q->position + right * (c[0] * h) + up * (c[1] * h);
        float v[9] = {pos.x, pos.y, pos.z, c[0], c[1], q->color.r, q->color.g, q->color.b, q->color.a};
        scratch_.insert(scratch_.end(), v, v + 9);
      }
    }
    if (additive)
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(scratch_.size() / 9));
    ++stats_.particleCalls;
  }
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Gives the glyph's place in the atlas, drawing its bitmap there if it is new or its version has
// changed. Returns false for a glyph without pixels, such as a blank, or one larger than the
// atlas, and DrawUi then leaves the quad out.
bool GlRenderer::PlaceGlyph(const engine::ui::UiQuad& q, AtlasSlot& out) {
  const engine::ui::Glyph* g = q.glyphData;
  if (!g || g->width <= 0 || g->height <= 0) return false;
  auto it = glyphs_.find(q.glyph);
  if (it != glyphs_.end() && it->second.version == g->version) {
    out = it->second;
    return true;
  }
  AtlasSlot slot;
  // The slot takes on the size of the new bitmap below, so a 12-wide place reused for a 10-wide
  // bitmap counts as 10 wide from then on.
  if (it != glyphs_.end() && it->second.w >= g->width && it->second.h >= g->height) {
    slot = it->second;  // re-rasterised at the same size: reuse its place
  } else {
    if (g->width + 2 > kAtlasSize || g->height + 2 > kAtlasSize) return false;
    // Glyphs stand in rows with one texel between them, so that filtering at one glyph's edge does
    // not pick up the next. A new row starts below the tallest glyph of the last.
    if (atlasX_ + g->width + 1 > kAtlasSize) {
      atlasX_ = 1;
      atlasY_ += atlasRow_ + 1;
      atlasRow_ = 0;
    }
    if (atlasY_ + g->height + 1 > kAtlasSize) {
      // Full: start again; glyphs still needed are placed again as they are drawn.
      glyphs_.clear();
      atlasX_ = atlasY_ = 1;
      atlasRow_ = 0;
    }
    slot.x = atlasX_;
    slot.y = atlasY_;
    atlasX_ += g->width + 1;
    atlasRow_ = std::max(atlasRow_, g->height);
  }
  slot.w = g->width;
  slot.h = g->height;
  slot.version = g->version;
  glBindTexture(GL_TEXTURE_2D, atlas_);
  // Rows are one byte per texel and packed tightly. With GL's default alignment of 4, a bitmap
  // whose width is not a multiple of 4 would be read skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, g->width, g->height, GL_RED, GL_UNSIGNED_BYTE, g->pixels.data());
  glyphs_[q.glyph] = slot;
  out = slot;
  return true;
}

// Draws either the world canvases or the screen ones, as world says. For each canvas it first
// turns all quads into vertices and runs, loading sprites and glyphs on the way, and only then
// uploads and draws. It leaves the ordinary blend function set, with depth writes and culling off.
void GlRenderer::DrawUi(const engine::ui::UiDrawList& list, const engine::RenderFrame& f, bool world) {
  using engine::ui::UiQuadKind;
  glm::mat4 screenProj = glm::ortho(0.0f, float(width_), 0.0f, float(height_), -1.0f, 1.0f);
  glm::mat4 worldProj = f.projection * f.view;
  glUseProgram(ui_.id);
  glUniform1i(ui_.U("u_tex"), 0);
  glUniform1i(ui_.U("u_glyphs"), 1);
  // The UI shader gives premultiplied colour (sprites are stored premultiplied).
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Glyphs always come from their atlas on unit 1; unit 0 holds the run's sprite page.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // World panels are hidden by solid meshes in front of them; screen UI covers whatever has been
  // drawn.
  if (world && f.camera)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);

  using Run = UiRun;
  for (const engine::ui::UiCanvasDraw& canvas : list.canvases) {
    bool isWorld = canvas.space == engine::ui::UiSpace::World;
    if (isWorld != world || canvas.quads.empty()) continue;
    if (isWorld && !f.camera) continue;
    scratch_.clear();
    std::vector<Run>& runs = uiRuns_;
    runs.clear();
    for (const engine::ui::UiQuad& q : canvas.quads) {
      GLuint tex = 0;  // plain quads and glyphs go with any sprite page
      int kind = 0;
      engine::Rect uv = q.uv;
      if (q.kind == UiQuadKind::Sprite) {
        if (Texture* t = SpriteTexture(q.sprite)) {
          tex = t->id;
          kind = 1;
          const float du = t->u1 - t->u0, dv = t->v1 - t->v0;
          // Maps the quad's uv from the whole picture to its part of the page. For a sprite at u
          // 0.25 to 0.5, a quad that starts at 0.5 with width 0.5 starts at 0.375 with width
          // 0.125.
          uv = engine::Rect(t->u0 + q.uv.x * du, t->v0 + q.uv.y * dv, q.uv.width * du, q.uv.height * dv);
        }
      } else if (q.kind == UiQuadKind::Glyph) {
        AtlasSlot s;
        if (!PlaceGlyph(q, s)) continue;
        kind = 2;
        // The bitmap's first row (v = 1) sits at the slot's top in texture rows.
        float a = float(kAtlasSize);
        // In an atlas of 100 texels, a slot at y = 20 and 10 high covers v 0.2 to 0.3 for a whole
        // glyph. After the flip below, the quad's bottom gets 0.3, the bitmap's last row, and its
        // top gets 0.2, the first.
        uv = engine::Rect((float(s.x) + q.uv.x * float(s.w)) / a, (float(s.y) + (1.0f - q.uv.yMax()) * float(s.h)) / a,
                          q.uv.width * float(s.w) / a, q.uv.height * float(s.h) / a);
        // Flip v: in the atlas, rows grow downwards in the bitmap.
        uv = engine::Rect(uv.x, uv.y + uv.height, uv.width, -uv.height);
      }
      // Clip rectangles are applied as a scissor in target pixels, which has no meaning for a
      // panel standing in the world, so those go unclipped.
      bool clip = q.clip && !isWorld;
      // A run ends where the clip changes or a sprite of another page comes.
      if (runs.empty() || (tex && runs.back().tex && runs.back().tex != tex) || runs.back().clip != clip ||
          (clip &&
           (runs.back().clipRect.x != q.clipRect.x || runs.back().clipRect.y != q.clipRect.y ||
            runs.back().clipRect.width != q.clipRect.width || runs.back().clipRect.height != q.clipRect.height)))
        runs.push_back({0, clip, q.clipRect, scratch_.size() / kUiQuadFloats, 0});
      // A run begun by plain quads or glyphs takes the page of the first sprite to join it. Plain,
      // sprite on page 5, glyph, sprite on page 5 make one draw call; a sprite on page 7 then
      // starts a second.
      if (tex) runs.back().tex = tex;
      runs.back().count++;
      // Bottom left, top left, top right, bottom right: the order in which the uv pairs are listed
      // and q.corners is read.
      const float local[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      const float uvs[4][2] = {
          {uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}};
      float radial = q.radial == engine::ui::UiRadialFill::Radial360 ? 1.0f : 0.0f;
      for (int i = 0; i < 4; ++i) {
        float v[16] = {
            q.corners[i].x, q.corners[i].y, q.corners[i].z, uvs[i][0],           uvs[i][1],
            q.color.r,      q.color.g,      q.color.b,      q.color.a,           local[i][0],
            local[i][1],    radial,         q.fillAmount,   float(q.fillOrigin), q.fillClockwise ? 1.0f : 0.0f,
            float(kind)};
        scratch_.insert(scratch_.end(), v, v + 16);
      }
    }
    // Sprites placed while building the list: their page's smaller levels are made once.
    for (SpritePage& page : spritePages_) {
      if (!page.mipsStale) continue;
      glBindTexture(GL_TEXTURE_2D, page.id);
      glGenerateMipmap(GL_TEXTURE_2D);
      page.mipsStale = false;
    }
    size_t quads = scratch_.size() / kUiQuadFloats;
    if (quads == 0) continue;
    // The indices follow the same pattern for any quads, so the buffer is rebuilt only when a
    // canvas has more quads than before, and at least doubles to make that rare.
    if (quads > uiQuadCapacity_) {
      uiQuadCapacity_ = std::max(quads, uiQuadCapacity_ * 2);
      std::vector<uint32_t> idx;
      idx.reserve(uiQuadCapacity_ * 6);
      for (uint32_t i = 0; i < uiQuadCapacity_; ++i) {
        uint32_t b = i * 4;
        // Two triangles that share the diagonal from corner 0 to corner 2; quad 3 gives 12, 13,
        // 14, 12, 14, 15.
        uint32_t six[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        idx.insert(idx.end(), six, six + 6);
      }
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
    glUniformMatrix4fv(ui_.U("u_proj"), 1, GL_FALSE, glm::value_ptr(isWorld ? worldProj : screenProj));
    for (const Run& r : runs) {
      if (r.clip) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(std::floor(r.clipRect.x)), GLint(std::floor(r.clipRect.y)),
                  GLsizei(std::max(0.0f, std::ceil(r.clipRect.width))),
                  GLsizei(std::max(0.0f, std::ceil(r.clipRect.height))));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      // Binding here for each run also undoes what loading sprites, placing glyphs and building
      // mip levels left on unit 0.
      glBindTexture(GL_TEXTURE_2D, r.tex ? r.tex : white_);
      glDrawElements(GL_TRIANGLES, GLsizei(r.count * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(r.first * 6 * sizeof(uint32_t)));
      ++stats_.uiCalls;
    }
    // Clears and framebuffer copies obey the scissor too, so it must not stay on for the steps
    // after this canvas.
    glDisable(GL_SCISSOR_TEST);
  }
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Draws one frame from the runtime's present state. All three batch lists share instances_, so
// they are built and uploaded together before the first draw call reads them.
void GlRenderer::Render(engine::Runtime& rt) {
#if defined(__SANITIZE_ADDRESS__)
  // Software GL compiles shader variants on first use and keeps them for the process, out of the
  // leak checker's sight; the renderer's own memory is all in containers.
  __lsan::ScopedDisabler driverAllocations;
#endif
  // A window without area still gets a one-pixel target, as framebuffer attachments of size 0
  // would be incomplete.
  int w = std::max(1, engine::Screen::width), h = std::max(1, engine::Screen::height);
  EnsureTargets(w, h);
  stats_ = engine::RenderStats{};
  engine::CollectRenderFrame(rt, nullptr, frame_);
  const engine::RenderFrame& f = frame_;
  engine::ui::BuildUiDrawList(rt, uiList_);
  float time = float(rt.time);

  glm::mat4 lightViewProj(1.0f);
  bool shadows = f.camera && f.lights.hasSun && f.lights.shadows && !f.shadowCasters.empty();
  // Cleared once for the frame, because each BuildBatches call appends. The shadow batches are
  // emptied by hand since their build is skipped in a frame without shadows, and old ones would
  // point at items of an earlier frame.
  instances_.clear();
  shadowBatches_.clear();
  if (shadows) BuildBatches(f.shadowCasters, false, true, true, shadowBatches_);
  BuildBatches(f.opaque, false, false, shadows, opaqueBatches_);
  BuildBatches(f.transparent, true, false, shadows, transparentBatches_);
  if (!instances_.empty()) {
    const size_t bytes = instances_.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // The buffer keeps its name when it grows, and at least doubles, so scenes that fill up slowly
    // do not allocate anew each frame.
    if (bytes > instanceBytes_) {
      instanceBytes_ = std::max(bytes, instanceBytes_ * 2);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances_.data());
  }
  // Binds its own framebuffer and viewport, so it has to come before the scene target is bound and
  // cleared.
  if (shadows) DrawShadowMap(f, lightViewProj);

  glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  // Clearing depth obeys the depth mask, so writes must be on before the clear.
  glDepthMask(GL_TRUE);
  glClearColor(f.clearColor.r, f.clearColor.g, f.clearColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (f.camera) {
    // Solid meshes: front faces wind clockwise on screen.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    DrawBatches(opaqueBatches_, f, lightViewProj, time);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // World UI comes after the solid meshes so that they can hide it, and before the see-through
    // ones so that those blend over it.
    DrawUi(uiList_, f, true);

    // See-through bodies: blended, no depth writes, back to front.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    DrawBatches(transparentBatches_, f, lightViewProj, time);
    glEnable(GL_DEPTH_TEST);
    DrawParticles(f);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawUi(uiList_, f, false);
  // Must be on again before the next frame: DrawShadowMap clears its depth before it sets the mask
  // itself.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);

  // Resolve the samples, then copy to the window.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // A multisampled source allows no scaling or shifting, so source and target rectangles are the
  // same. Resolving to a texture of our own first also keeps a single-sampled copy that ReadPixels
  // can read after the window has moved on.
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, presentTarget_);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, presentTarget_);
  drawn_ = true;
  // Raised after the last draw, since UseScene compares it to tell whether a program already has
  // this frame's values.
  ++frames_;
  stats_.frame = frames_;
  stats_.width = w;
  stats_.height = h;
  stats_.samples = samples_;
  stats_.drawCalls = stats_.sceneCalls + stats_.shadowCalls + stats_.particleCalls + stats_.uiCalls;
  // Only the first frames are checked: in a browser glGetError waits for the GPU to finish every
  // command so far, which would keep the page's thread idle for the whole drawing every frame.
  if (frames_ < 5) {
    GLenum err = glGetError();
    if (err != GL_NO_ERROR)
      engine::Log::Write(LogLevel::Warning,
                         "renderer: GL error " + std::to_string(err) + " in frame " + std::to_string(frames_));
  }
}

// Gives the picture of the last Render, at the size it was drawn in, with 4 bytes per pixel. It
// reads the resolved copy because GL cannot read pixels from a multisampled framebuffer.
bool GlRenderer::ReadPixels(engine::Image& out, std::string& error) {
  if (!drawn_) {
    error = "nothing has been drawn yet";
    return false;
  }
  out.width = width_;
  out.height = height_;
  std::vector<uint8_t> rows(size_t(width_) * size_t(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, presentTarget_);
  // GL rows start at the bottom; images start at the top. The surface is opaque.
  out.rgba.resize(rows.size());
  size_t stride = size_t(width_) * 4;
  // Copies the rows in reverse: in a picture 3 high, image row 0 comes from GL row 2.
  for (int y = 0; y < height_; ++y)
    std::copy_n(rows.data() + size_t(height_ - 1 - y) * stride, stride, out.rgba.data() + size_t(y) * stride);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

// Writes the last drawn frame as a PNG. Fails with a reason in error if nothing has been drawn yet
// or the file cannot be written.
bool GlRenderer::SaveScreenshot(const std::string& path, std::string& error) {
  engine::Image img;
  if (!ReadPixels(img, error)) return false;
  if (!stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace backends::sdl_gl
