#pragma once
// UTF-8 text to code points and back. Invalid bytes become U+FFFD, so bad text from outside
// never stops a layout.

#include <string>
#include <vector>

namespace engine::ui {

/// Conversions between UTF-8 strings and code points.
struct Utf8 {
  /// The code points of a UTF-8 string; malformed sequences give U+FFFD each.
  static std::vector<char32_t> Decode(const std::string& text);
  /// Appends the UTF-8 form of one code point.
  static void Append(std::string& out, char32_t cp);
  /// The UTF-8 form of a run of code points.
  static std::string Encode(const std::vector<char32_t>& cps);
  /// Removes the last code point of a UTF-8 string (a whole multi-byte character).
  static void PopBack(std::string& text);
  /// Number of code points.
  static size_t Length(const std::string& text);
};

}  // namespace engine::ui
