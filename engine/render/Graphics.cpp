#include "engine/render/Graphics.h"

namespace engine {

Image::Pixel Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
  if (i + 3 >= rgba.size()) return {};
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Graphics::Graphics(Runtime& rt) : rt_(rt) {
  // Late in the Render phase, so other Render hooks (UI layout) have run first.
  hook_ = rt_.AddHook(FramePhase::Render, 1000, [this] {
    if (!renderer_) return;
    renderer_->Render(rt_);
    ++framesDrawn_;
  });
}

Graphics::~Graphics() { rt_.RemoveHook(hook_); }

bool Graphics::Screenshot(const std::string& path, std::string& error) {
  if (!renderer_) {
    error = "no renderer: this run draws nothing (start with graphics to take screenshots)";
    return false;
  }
  if (framesDrawn_ == 0) renderer_->Render(rt_), ++framesDrawn_;
  return renderer_->SaveScreenshot(path, error);
}

}  // namespace engine
