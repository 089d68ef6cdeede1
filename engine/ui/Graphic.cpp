/*
 * Shared groundwork for widgets that draw: it looks up the rect and the canvas, gives the rect's
 * world corners, and multiplies colour, tint and group alpha into the colour for a subclass's
 * quads.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::GroupAlpha(gameObject()); }

void Graphic::Corners(Vector3 out[4]) const {
  if (RectTransform* rt = rectTransform()) {
    rt->GetWorldCorners(out);
    return;
  }
  // Without a rect all four corners fall on the object's position, so quads built from them have
  // no area.
  for (int i = 0; i < 4; ++i) out[i] = transform()->position();
}

Color Graphic::DrawColor(float alpha) const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
}

void Graphic::Serialize(Archive& ar) { ar("color", color)("raycastTarget", raycastTarget); }

}  // namespace engine::ui
