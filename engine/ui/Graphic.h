#pragma once
// Base of the drawable widgets (images, texts): a colour, whether the pointer can hit it, and
// the quads it adds to the draw list.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {

class Canvas;
class RectTransform;

/// A widget that draws quads inside its rect.
class Graphic : public Component {
 public:
  Color color = Color::white();
  /// Whether the pointer hits this widget (and so is kept from what lies beneath).
  bool raycastTarget = true;
  /// A colour multiplier set by buttons for their pressed and disabled looks (not saved).
  Color tint = Color::white();

  RectTransform* rectTransform() const;
  /// The nearest canvas above (or on) this object.
  Canvas* canvas() const;
  /// The colour's alpha times every canvas group above.
  float EffectiveAlpha() const;

  /// Adds this widget's quads; `alpha` is the canvas groups' product.
  virtual void Populate(const Canvas& canvas, float alpha, std::vector<UiQuad>& out) = 0;

  void Serialize(Archive& ar) override;

 protected:
  /// The four world corners of the rect (screen pixels under a screen canvas).
  void Corners(Vector3 out[4]) const;
  /// Colour as drawn: colour x tint, alpha x groups.
  Color DrawColor(float alpha) const;
};

}  // namespace engine::ui
