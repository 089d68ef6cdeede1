/*
 * Turns a string and its settings into glyph quads for the draw list. Settings gathers the public
 * fields and the rect's size, CachedLayout places the characters in canvas units, and Populate
 * fetches each bitmap at the canvas's pixel scale and converts it back to those units. Layout and
 * the preferred sizes are computed afresh on each call and leave the cache alone.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

REGISTER_COMPONENT(Text);

namespace {
const char* const kHorizontalNames[] = {"Wrap", "Overflow"};
const char* const kVerticalNames[] = {"Truncate", "Overflow"};
}  // namespace

TextLayoutSettings Text::Settings() const {
  TextLayoutSettings s;
  s.fontSize = static_cast<float>(fontSize);
  s.alignment = alignment;
  if (RectTransform* rt = rectTransform()) s.extents = rt->size();
  s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  s.truncate = verticalOverflow == VerticalOverflow::Truncate;
  s.lineSpacing = lineSpacing;
  s.richText = supportRichText;
  s.color = color;
  return s;
}

TextLayoutResult Text::Layout() const { return LayoutText(FontLibrary::Get(font), text_, Settings()); }

const TextLayoutResult& Text::CachedLayout() const {
  TextLayoutSettings s = Settings();
  const Font* f = FontLibrary::Get(font);
  // The fields are public and can change without notice, so the cache is checked by value. A
  // setting added to Settings() must be compared here too, or a change to it would keep the old
  // layout.
  auto same = [](const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.fontSize == b.fontSize && a.alignment == b.alignment && a.extents == b.extents && a.wrap == b.wrap &&
           a.truncate == b.truncate && a.lineSpacing == b.lineSpacing && a.richText == b.richText && a.color == b.color;
  };
  // The font is compared by pointer as well as by name, so a name that now leads to another font
  // object causes a new layout.
  if (cacheValid_ && f == cachedFont_ && same(s, cachedSettings_) && text_ == cachedText_ && font == cachedFontName_)
    return cached_;
  cached_ = LayoutText(f, text_, s);
  cachedSettings_ = s;
  cachedText_ = text_;
  cachedFontName_ = font;
  cachedFont_ = f;
  cacheValid_ = true;
  return cached_;
}

float Text::preferredWidth() const {
  return MeasureText(FontLibrary::Get(font), text_, static_cast<float>(fontSize), lineSpacing, supportRichText).x;
}

float Text::preferredHeight() const {
  TextLayoutSettings s;
  s.fontSize = static_cast<float>(fontSize);
  if (RectTransform* rt = rectTransform()) s.extents = rt->size();
  s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  // Truncation is off so that the answer can exceed the rect's present height.
  s.truncate = false;
  s.lineSpacing = lineSpacing;
  s.richText = supportRichText;
  return LayoutText(FontLibrary::Get(font), text_, s).height;
}

void Text::Populate(const Canvas& canvas, float alpha, std::vector<UiQuad>& out) {
  RectTransform* rt = rectTransform();
  Font* f = FontLibrary::Get(font);
  if (!rt || !f || text_.empty()) return;
  const TextLayoutResult& layout = CachedLayout();
  float scale = canvas.rasterScale();
  // Font size 14 at a raster scale of 1.25 is 17.5, rounded to 18 pixels; tiny scales still ask
  // for 1.
  int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
  Rect r = rt->rect();
  for (const PlacedGlyph& pg : layout.glyphs) {
    // Must stay a reference: the quad keeps a pointer to this glyph after the loop has moved on.
    const Glyph& g = f->GetGlyph(pg.codepoint, px);
    if (g.width == 0 || g.height == 0) continue;
    Color c{pg.color.r * tint.r, pg.color.g * tint.g, pg.color.b * tint.b, pg.color.a * tint.a * alpha};
    if (c.a <= 0) continue;
    // Bearings and bitmap sizes are in pixels, so they are divided by the scale: at scale 2, a
    // bitmap 20 pixels wide covers 10 units. The top edge comes from the baseline and the bottom
    // edge lies one bitmap height below it.
    float x0 = r.xMin() + pg.x + static_cast<float>(g.bearingX) / scale;
    float y1 = r.yMin() + pg.baseline + static_cast<float>(g.bearingY) / scale;
    float x1 = x0 + static_cast<float>(g.width) / scale, y0 = y1 - static_cast<float>(g.height) / scale;
    UiQuad q;
    q.kind = UiQuadKind::Glyph;
    q.glyph = g.key;
    q.glyphData = &g;
    q.corners[0] = rt->TransformPoint({x0, y0, 0});
    q.corners[1] = rt->TransformPoint({x0, y1, 0});
    q.corners[2] = rt->TransformPoint({x1, y1, 0});
    q.corners[3] = rt->TransformPoint({x1, y0, 0});
    q.color = c;
    out.push_back(std::move(q));
  }
}

void Text::Serialize(Archive& ar) {
  Graphic::Serialize(ar);
  ar("text", text_)("fontSize", fontSize)("lineSpacing", lineSpacing)("supportRichText", supportRichText)("font", font);
  EnumField(ar, "alignment", alignment, kTextAnchorNames);
  EnumField(ar, "horizontalOverflow", horizontalOverflow, kHorizontalNames);
  EnumField(ar, "verticalOverflow", verticalOverflow, kVerticalNames);
}

}  // namespace engine::ui
