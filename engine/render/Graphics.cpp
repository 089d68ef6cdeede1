/*
 * Draws the Runtime through renderer_ when one is set, and otherwise, on request, through an
 * offscreen window made at first need. The Render hook draws once per frame and only with
 * renderer_; RenderNow and Screenshot also work without it. The hook and RenderNow both count into
 * framesDrawn_, by which Screenshot knows whether renderer_ has a picture to save. The driver
 * verbs at the end expose the screenshot and the drawing statistics.
 */
#include "engine/render/Graphics.h"

#include "engine/core/DriverRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Window.h"

namespace engine {

Image::Pixel Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  // Rows lie one after another, 4 bytes a pixel: with width 10, x 3 and y 2 start at byte 92.
  // Widening to size_t first avoids int overflow on large images.
  size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
  if (i + 3 >= rgba.size()) return {};
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Graphics::Graphics(Runtime& rt) : rt_(rt) {
  // Late in the Render phase, so other Render hooks (UI layout) have run first.
  hook_ = rt_.AddHook(FramePhase::Render, 1000, [this] {
    // Without renderer_ a frame draws nothing and is not counted, even if an offscreen window
    // exists.
    if (!renderer_) return;
    renderer_->Render(rt_);
    ++framesDrawn_;
  });
}

Graphics::~Graphics() {
  // The hook captures this, so it must be removed before the object is gone.
  rt_.RemoveHook(hook_);
  offscreen_.reset();
}

Renderer* Graphics::offscreenRenderer() const { return offscreen_ ? &offscreen_->renderer() : nullptr; }

bool Graphics::RenderNow(std::string& error) {
  Renderer* r = renderer_;
  if (!r) {
    // Made once, with the Screen size of that moment, and kept for later calls. A failed attempt
    // leaves offscreen_ empty, so the next call tries again.
    if (!offscreen_) {
      WindowOptions o;
      o.width = Screen::width;
      o.height = Screen::height;
      o.offscreen = true;
      offscreen_ = WindowFactory::Create(o, error);
      if (!offscreen_) {
        error = "no renderer in this run and no offscreen GL: " + error;
        return false;
      }
    }
    r = &offscreen_->renderer();
  }
  r->Render(rt_);
  ++framesDrawn_;
  return true;
}

// With renderer_ set, a picture already drawn is saved without drawing again. Without it each call
// draws anew, which also makes sure that offscreen_ exists before it is dereferenced below.
bool Graphics::Screenshot(const std::string& path, std::string& error) {
  // A headless run has drawn nothing: draw the current state first.
  if (!renderer_ || framesDrawn_ == 0)
    if (!RenderNow(error)) return false;
  Renderer* r = renderer_ ? renderer_ : &offscreen_->renderer();
  return r->SaveScreenshot(path, error);
}

REGISTER_DRIVER_VERB("screenshot", "{path}: writes the screen as a PNG (offscreen GL in a headless run)",
                     DriverArgSpec(DriverArg::Text("path").Required()), [](const DriverArgs& a, Runtime& rt) {
                       std::string path = a.Text("path");
                       std::string error;
                       if (!rt.Service<Graphics>().Screenshot(path, error)) return a.Fail(error);
                       return DriverOk({{"path", path}, {"width", Screen::width}, {"height", Screen::height}});
                     });

REGISTER_DRIVER_VERB("render",
                     "what the last frame drawn cost the GL: draw calls by pass, meshes drawn, size, multisampling",
                     DriverArgSpec(), [](const DriverArgs&, Runtime& rt) {
                       Graphics& g = rt.Service<Graphics>();
                       Renderer* r = g.renderer() ? g.renderer() : g.offscreenRenderer();
                       // Only reports and draws nothing itself. With no renderer yet, default
                       // stats and an empty description are answered instead of an error.
                       RenderStats s = r ? r->stats() : RenderStats{};
                       return DriverOk({{"drawn", s.frame > 0},
                                        {"renderer", r ? r->Describe() : std::string()},
                                        {"frames", s.frame},
                                        {"width", s.width},
                                        {"height", s.height},
                                        {"samples", s.samples},
                                        {"drawCalls", s.drawCalls},
                                        {"sceneCalls", s.sceneCalls},
                                        {"shadowCalls", s.shadowCalls},
                                        {"particleCalls", s.particleCalls},
                                        {"uiCalls", s.uiCalls},
                                        {"instances", s.instances},
                                        {"triangles", s.triangles},
                                        {"shadowTriangles", s.shadowTriangles}});
                     });

}  // namespace engine
