#pragma once
// The rich-text colour markup of texts: "<color='#0062ff'>5</color>" (single quotes, double
// quotes or none; "#rgb", "#rrggbb", "#rrggbbaa" or a colour name). Tags may nest. A tag that is
// not closed, a closing tag without an opening one, or any other tag is shown as written, so a
// typo stays visible instead of eating text.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

/// A piece of text in one colour; no colour means the text component's own.
struct RichTextRun {
  std::string text;
  std::optional<Color> color;
};

/// Parser of the colour markup.
struct RichText {
  /// Splits a text into runs of one colour each; adjacent runs never share a colour.
  static std::vector<RichTextRun> Parse(const std::string& text);
  /// The text a player reads: the recognised tags removed.
  static std::string StripTags(const std::string& text);
  /// Reads a colour value: "#0062ff", "#06f", "#0062ffcc" or a name such as "red".
  static bool ParseColor(const std::string& value, Color& out);
};

}  // namespace engine::ui
