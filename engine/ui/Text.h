#pragma once
// Texts: a string in a font size and colour, aligned in the rect, wrapped, with the colour markup.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

/// A text widget.
class Text : public Graphic {
 public:
  enum class HorizontalOverflow { Wrap, Overflow };
  enum class VerticalOverflow { Truncate, Overflow };

  const char* TypeName() const override { return "Text"; }

  const std::string& text() const { return text_; }
  void SetText(const std::string& value) { text_ = value; }
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1;
  bool supportRichText = true;
  /// Font name in the FontLibrary.
  std::string font = "default";

  /// The layout of the text in the current rect, in canvas units.
  TextLayoutResult Layout() const;
  /// Size the text needs without wrapping.
  float preferredWidth() const;
  /// Height the text needs when wrapped to the rect's width.
  float preferredHeight() const;

  void Populate(const Canvas& canvas, float alpha, std::vector<UiQuad>& out) override;
  void Serialize(Archive& ar) override;

 private:
  TextLayoutSettings Settings() const;
  // The layout of the last frame, laid out again only when the text, its font or a setting
  // changed: a drawn frame lays out every text on the screen.
  const TextLayoutResult& CachedLayout() const;

  std::string text_;
  mutable TextLayoutResult cached_;
  mutable TextLayoutSettings cachedSettings_;
  mutable std::string cachedText_, cachedFontName_;
  mutable const Font* cachedFont_ = nullptr;
  mutable bool cacheValid_ = false;
};

}  // namespace engine::ui
