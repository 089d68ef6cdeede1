/*
 * Turns an image's settings into quads for the draw list. Populate takes the tinted colour and the
 * world corners from Graphic, then adds up to nine quads for a sliced sprite, one cut-down quad
 * for a straight fill, or one full quad that carries the radial fill data. Parts are given as
 * fractions of the rect, so its rotation and scale come in through the corners alone.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

REGISTER_COMPONENT(Image);

namespace {
const char* const kTypeNames[] = {"Simple", "Sliced", "Filled"};
const char* const kFillNames[] = {"Horizontal", "Vertical", "Radial360"};

// A point of the parallelogram spanned by the corners, at fractions (u, v) of its sides.
Vector3 At(const Vector3 c[4], float u, float v) { return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v; }
}  // namespace

void Image::SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

void Image::SetNativeSize() {
  if (RectTransform* rt = rectTransform()) {
    Vector2 s = SpriteCatalog::Get(sprite).size;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s.y);
  }
}

void Image::Populate(const Canvas&, float alpha, std::vector<UiQuad>& out) {
  Color c = DrawColor(alpha);
  if (c.a <= 0) return;
  Vector3 corners[4];
  Corners(corners);
  UiQuad base;
  base.kind = sprite.empty() ? UiQuadKind::Solid : UiQuadKind::Sprite;
  base.sprite = sprite;
  base.color = c;
  // Adds the part of the rect between fractions (u0, v0) and (u1, v1), sampling the same part
  // of the texture unless uv says otherwise.
  auto part = [&](float u0, float v0, float u1, float v1, Rect uv) {
    // A zero border or a squeezed-out middle gives a part with no area; it is dropped here, so
    // callers need not check.
    if (u1 <= u0 || v1 <= v0) return;
    UiQuad q = base;
    // Corners go bottom-left, top-left, top-right, bottom-right, the order GetLocalCorners uses.
    q.corners[0] = At(corners, u0, v0);
    q.corners[1] = At(corners, u0, v1);
    q.corners[2] = At(corners, u1, v1);
    q.corners[3] = At(corners, u1, v0);
    q.uv = uv;
    out.push_back(std::move(q));
  };
  auto same = [&](float u0, float v0, float u1, float v1) { part(u0, v0, u1, v1, Rect(u0, v0, u1 - u0, v1 - v0)); };

  if (type == Type::Sliced && !sprite.empty() && rectTransform()) {
    SpriteInfo info = SpriteCatalog::Get(sprite);
    Vector2 size = rectTransform()->size();
    if (size.x <= 0 || size.y <= 0 || info.size.x <= 0 || info.size.y <= 0) return;
    float l = info.border.x, b = info.border.y, r = info.border.z, t = info.border.w;
    // Borders wider than the rect shrink together.
    float sx = l + r > size.x ? size.x / (l + r) : 1, sy = b + t > size.y ? size.y / (b + t) : 1;
    // Borders of 30 and 30 in a rect 40 wide give sx = 40 / 60, so each takes 20 and xs is 0, 0.5,
    // 0.5, 1: the middle column vanishes.
    float xs[4] = {0, l * sx / size.x, 1 - r * sx / size.x, 1};
    float ys[4] = {0, b * sy / size.y, 1 - t * sy / size.y, 1};
    // Texture cuts use the full borders, so a shrunken border still shows its whole strip of the
    // sprite.
    float us[4] = {0, l / info.size.x, 1 - r / info.size.x, 1};
    float vs[4] = {0, b / info.size.y, 1 - t / info.size.y, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i)
        part(xs[i], ys[j], xs[i + 1], ys[j + 1], Rect(us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]));
    return;
  }
  if (type == Type::Filled) {
    float f = fillAmount_;
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
      // An amount of 0.25 from the right draws u from 0.75 to 1 with the matching quarter of the
      // texture: the picture is cut, not squeezed.
      if (fillOrigin == 1)
        same(1 - f, 0, 1, 1);
      else
        same(0, 0, f, 1);
      return;
    }
    if (fillMethod == FillMethod::Vertical) {
      if (fillOrigin == 1)
        same(0, 1 - f, 1, 1);
      else
        same(0, 0, 1, f);
      return;
    }
    base.radial = UiRadialFill::Radial360;
    base.fillAmount = f;
    base.fillOrigin = std::clamp(fillOrigin, 0, 3);
    base.fillClockwise = fillClockwise;
  }
  same(0, 0, 1, 1);
}

void Image::Serialize(Archive& ar) {
  Graphic::Serialize(ar);
  ar("sprite", sprite);
  EnumField(ar, "imageType", type, kTypeNames);
  EnumField(ar, "fillMethod", fillMethod, kFillNames);
  ar("fillOrigin", fillOrigin)("fillClockwise", fillClockwise)("fillAmount", fillAmount_);
  // Reading writes the field directly, past the clamp in SetFillAmount.
  if (ar.IsReading()) fillAmount_ = Mathf::Clamp01(fillAmount_);
}

}  // namespace engine::ui
