#pragma once
// Text layout without a GPU: line breaking (forced breaks, word wrap for Latin text, breaks
// between any two Chinese characters, no line starting with closing punctuation), alignment in
// a rectangle, rich-text colours, and measurement. Positions are in the text's own units (the
// font size is in the same units), measured from the rectangle's bottom-left corner, y up.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Font.h"

namespace engine::ui {

/// Where the text block sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
inline constexpr const char* kTextAnchorNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                   "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                   "LowerLeft",  "LowerCenter",  "LowerRight"};

/// What to lay out and how.
struct TextLayoutSettings {
  float fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Width and height of the rectangle.
  Vector2 extents{100, 100};
  /// Wrap lines longer than the width (else they run past it).
  bool wrap = true;
  /// Drop lines that do not fit the height entirely (else they run past it).
  bool truncate = true;
  float lineSpacing = 1;
  /// Read the colour markup; without it the tags are shown as written.
  bool richText = true;
  Color color = Color::white();
};

/// One character placed on a line.
struct PlacedGlyph {
  char32_t codepoint = 0;
  /// Pen position: left edge of the advance box and the baseline.
  float x = 0;
  float baseline = 0;
  float advance = 0;
  Color color;
  int line = 0;
};

/// The result: placed characters (spaces included, line breaks not) and the block's measures.
struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  /// Width of each line's characters (trailing spaces excluded).
  std::vector<float> lineWidths;
  /// Lines laid out (after truncation).
  int lineCount = 0;
  /// Widest line and the block's height (lines * line height), in text units.
  float width = 0;
  float height = 0;
  /// The plain text shown (tags removed, truncated lines dropped).
  std::string visibleText;
};

/// Lays out a UTF-8 text in a font; an absent font gives an empty layout.
TextLayoutResult LayoutText(const Font* font, const std::string& text, const TextLayoutSettings& settings);

/// Width and height the text needs unwrapped (the preferred size of a text).
Vector2 MeasureText(const Font* font, const std::string& text, float fontSize, float lineSpacing = 1,
                    bool richText = true);

}  // namespace engine::ui
