#pragma once
// The interface a graphics backend implements. The engine and the game talk only to this (through
// the Graphics service); a run without graphics simply has no renderer.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Runtime;

/// What the last frame cost the GL: draw calls by pass, and how many meshes they drew.
struct RenderStats {
  int64_t frame = 0;  // frames drawn by this renderer
  int width = 0, height = 0;
  int samples = 1;      // per pixel of the scene buffer
  int drawCalls = 0;    // all of them: the sum of the four below
  int sceneCalls = 0;   // solid and see-through meshes
  int shadowCalls = 0;  // the shadow map
  int particleCalls = 0;
  int uiCalls = 0;        // screen and world canvases
  int instances = 0;      // meshes drawn by the scene calls (more than sceneCalls when batched)
  int64_t triangles = 0;  // of the scene calls
  int64_t shadowTriangles = 0;
};

/// An image in memory: 8-bit RGBA, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  /// The pixel at (x, y) with y counted from the top; {0,0,0,0} outside the image.
  struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
  };
  Pixel At(int x, int y) const;
};

/// A backend that draws the scene and the UI of a Runtime.
class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Draws the current state of the world into the back buffer (the program presents it).
  virtual void Render(Runtime& rt) = 0;
  /// The last frame drawn; false (with `error`) when there is none or it cannot be read.
  virtual bool ReadPixels(Image& out, std::string& error) = 0;
  /// Writes the last frame drawn as a PNG file; false with `error` on failure.
  virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
  /// Figures of the last frame drawn (zeros before the first).
  virtual RenderStats stats() const { return {}; }
  /// Short description for logs ("OpenGL ES 3.2 Mesa llvmpipe").
  virtual std::string Describe() const = 0;
};

}  // namespace engine
