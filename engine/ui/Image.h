#pragma once
// Images: a sprite (or a plain colour) stretched, nine-sliced or partly filled over the rect.

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

/// A picture widget.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  const char* TypeName() const override { return "Image"; }

  /// Sprite name; empty draws the colour alone.
  std::string sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;

  /// Shown part of a filled image, 0 to 1.
  float fillAmount() const { return fillAmount_; }
  /// Sets the shown part, clamped to 0-1.
  void SetFillAmount(float v);
  /// Sizes the rect to the sprite's own size.
  void SetNativeSize();

  void Populate(const Canvas& canvas, float alpha, std::vector<UiQuad>& out) override;
  void Serialize(Archive& ar) override;

 private:
  float fillAmount_ = 1;
};

}  // namespace engine::ui
