#pragma once
// The renderer attached to a world, if any: the program attaches its backend at start, and the
// frame's Render phase draws through it. Headless runs have none and skip drawing.

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

class Window;

/// Holds the world's renderer and draws each frame in the Render phase.
class Graphics : public RuntimeService {
 public:
  explicit Graphics(Runtime& rt);
  ~Graphics() override;
  /// Attaches a renderer (not owned; nullptr detaches). It draws in every frame's Render phase.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  /// The offscreen renderer a headless screenshot made (nullptr until then).
  Renderer* offscreenRenderer() const;
  /// Frames drawn so far.
  int64_t framesDrawn() const { return framesDrawn_; }
  /// Writes the last drawn frame as a PNG; false with `error`. Without an attached renderer (a
  /// headless run) it opens an offscreen window once, draws the current state into it and writes
  /// that; false when no GL can be had.
  bool Screenshot(const std::string& path, std::string& error);
  /// Draws the current state once now (outside the frame loop), through the attached renderer or
  /// the offscreen one; false with `error` when there is none.
  bool RenderNow(std::string& error);

 private:
  Runtime& rt_;
  Renderer* renderer_ = nullptr;
  std::unique_ptr<Window> offscreen_;
  int hook_ = 0;
  int64_t framesDrawn_ = 0;
};

}  // namespace engine
