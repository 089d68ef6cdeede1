#pragma once
// The renderer attached to a world, if any: the program attaches its backend at start, and the
// frame's Render phase draws through it. Headless runs have none and skip drawing.

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

/// Holds the world's renderer and draws each frame in the Render phase.
class Graphics : public RuntimeService {
 public:
  explicit Graphics(Runtime& rt);
  ~Graphics() override;
  /// Attaches a renderer (not owned; nullptr detaches). It draws in every frame's Render phase.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  /// Frames drawn so far.
  int64_t framesDrawn() const { return framesDrawn_; }
  /// Writes the last drawn frame as a PNG; false with `error` (also when no renderer is attached).
  bool Screenshot(const std::string& path, std::string& error);

 private:
  Runtime& rt_;
  Renderer* renderer_ = nullptr;
  int hook_ = 0;
  int64_t framesDrawn_ = 0;
};

}  // namespace engine
