#pragma once
// The SDL2 window: an OpenGL ES 3.0 context (on desktop too, so the shaders are the browser's),
// high-DPI aware, resizable, or an offscreen surface for screenshots without a screen. Mouse and
// touch become the UI event system's pointer events in drawable pixels with the origin at the
// bottom-left.

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "backends/sdl_gl/GlRenderer.h"
#include "engine/core/Math.h"
#include "engine/render/Window.h"

namespace backends::sdl_gl {

/// A window with its GL context and renderer.
class SdlWindow : public engine::Window {
 public:
  ~SdlWindow() override;
  /// Opens the window and its context; nullptr with `error` when SDL or GL fails.
  static std::unique_ptr<SdlWindow> Open(const engine::WindowOptions& options, const std::string& contentDir,
                                         std::string& error);

  bool PumpEvents(engine::Runtime& rt) override;
  void Present() override;
  engine::Renderer& renderer() override { return *renderer_; }
  int pixelWidth() const override { return pixelW_; }
  int pixelHeight() const override { return pixelH_; }
  std::string Describe() const override;

  /// A window point (top-left origin, points) as a screen pixel (bottom-left origin, pixels).
  engine::Vector2 ToScreen(float x, float y) const;

 private:
  SdlWindow() = default;
  void UpdateSize();
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  bool offscreen_ = false;
  std::string driver_;
  int pointW_ = 0, pointH_ = 0, pixelW_ = 0, pixelH_ = 0;
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;  // finger -> pointer id
};

}  // namespace backends::sdl_gl
