/*
 * Lays out text in stages: ReadChars decodes it into characters with colour and advance, then
 * LayoutText splits them into lines, drops lines that do not fit, and places the rest while
 * gathering the measures. MeasureText runs the same path with wrapping and truncation off.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

struct Char {
  char32_t cp;
  Color color;
  float advance;
};

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not begin a line.
bool NoLineStart(char32_t c) {
  static const char32_t list[] = {U'，', U'。', U'、', U'！', U'？', U'：', U'；', U'）', U'」', U'』', U'》', U'”',
                                  U'’',  U'…',  U'～', ',',   '.',   '!',   '?',   ':',   ';',   ')',   ']',   '}'};
  for (char32_t p : list)
    if (c == p) return true;
  return false;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// A break is allowed before chars[i] (i > 0).
bool CanBreakBefore(const std::vector<Char>& chars, size_t i) {
  char32_t prev = chars[i - 1].cp, cur = chars[i].cp;
  // This test comes first so that closing punctuation refuses a break even after a space or a
  // Chinese character.
  if (NoLineStart(cur)) return false;
  if (IsSpace(prev)) return true;
  return IsCjk(prev) || IsCjk(cur);
}

std::vector<Char> ReadChars(const Font* font, const std::string& text, float size, bool rich, Color base) {
  std::vector<Char> out;
  auto add = [&](const std::string& s, Color c) {
    for (char32_t cp : Utf8::Decode(s)) {
      // Dropping '\r' makes "\r\n" a single line break.
      if (cp == '\r') continue;
      float adv = cp == '\n' ? 0 : font->Advance(cp, size);
      out.push_back({cp, c, adv});
    }
  };
  if (rich) {
    for (auto& run : RichText::Parse(text)) add(run.text, run.color ? *run.color : base);
  } else {
    add(text, base);
  }
  return out;
}

}  // namespace

TextLayoutResult LayoutText(const Font* font, const std::string& text, const TextLayoutSettings& s) {
  TextLayoutResult r;
  if (!font || text.empty()) return r;
  std::vector<Char> chars = ReadChars(font, text, s.fontSize, s.richText, s.color);

  // Split into lines: forced breaks, then wrapping at the last allowed break that fits.
  std::vector<std::vector<Char>> lines(1);
  for (size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].cp == '\n') {
      lines.emplace_back();
      continue;
    }
    auto& line = lines.back();
    line.push_back(chars[i]);
    if (!s.wrap || line.size() < 2) continue;
    // With advances of 10 and a width of 50, "ab cdef" overflows at 'e' (60). The search finds the
    // break before 'c', so cut is 3, "ab" stays and "cde" starts the next line, where 'f' joins
    // it.
    float w = 0;
    for (auto& c : line) w += c.advance;
    // Trailing spaces may hang past the edge.
    if (w <= s.extents.x + 1e-3f || IsSpace(line.back().cp)) continue;
    // Zero means no break was found; as the line holds at least two characters, the cut used is at
    // least 1 and the old line keeps something.
    size_t cut = 0;
    for (size_t k = line.size() - 1; k > 0; --k)
      if (CanBreakBefore(line, k)) {
        cut = k;
        break;
      }
    if (cut == 0) cut = line.size() - 1;  // one word wider than the line: break inside it
    std::vector<Char> rest(line.begin() + static_cast<ptrdiff_t>(cut), line.end());
    line.erase(line.begin() + static_cast<ptrdiff_t>(cut), line.end());
    while (line.size() > 1 && IsSpace(line.back().cp)) line.pop_back();
    while (!rest.empty() && IsSpace(rest.front().cp)) rest.erase(rest.begin());
    // The push may move the storage of lines, so the reference line must not be used after it.
    lines.push_back(std::move(rest));
  }

  FontMetrics m = font->Metrics(s.fontSize);
  float lineHeight = m.lineHeight * s.lineSpacing;
  int count = static_cast<int>(lines.size());
  if (s.truncate && lineHeight > 0) {
    // The small allowance keeps rounding from dropping a line that fits exactly. A height of 50
    // with lines of 20 gives 2.
    int fit = static_cast<int>((s.extents.y + 1e-3f) / lineHeight);
    count = std::min(count, std::max(fit, 0));
  }
  r.lineCount = count;
  r.height = static_cast<float>(count) * lineHeight;

  // The enum lists three columns per row, so its order matters: MiddleCenter is 4, giving row 1
  // and column 1. A block 40 high in a rect 100 high then has its top at 70, with 30 free on both
  // sides.
  int row = static_cast<int>(s.alignment) / 3, col = static_cast<int>(s.alignment) % 3;
  // Top of the block, measured from the rect's bottom.
  float top = row == 0 ? s.extents.y : row == 1 ? (s.extents.y + r.height) / 2 : r.height;
  // Centre the ascender-descender box within each line's height.
  float pad = (lineHeight - (m.ascender - m.descender)) / 2;
  for (int li = 0; li < count; ++li) {
    auto& line = lines[static_cast<size_t>(li)];
    float w = 0;
    // Trailing spaces are left out of the width, so right-aligned text ends at its last visible
    // character, yet they are still placed as glyphs below.
    size_t visible = line.size();
    while (visible > 0 && IsSpace(line[visible - 1].cp)) --visible;
    for (size_t k = 0; k < visible; ++k) w += line[k].advance;
    r.lineWidths.push_back(w);
    r.width = std::max(r.width, w);
    float x = col == 0 ? 0 : col == 1 ? (s.extents.x - w) / 2 : s.extents.x - w;
    // With a line height of 20, ascender 12 and descender -4, pad is 2 and the first baseline lies
    // 14 below the top.
    float baseline = top - static_cast<float>(li) * lineHeight - pad - m.ascender;
    for (size_t k = 0; k < line.size(); ++k) {
      if (k > 0) x += font->Kerning(line[k - 1].cp, line[k].cp, s.fontSize);
      r.glyphs.push_back({line[k].cp, x, baseline, line[k].advance, line[k].color, li});
      Utf8::Append(r.visibleText, line[k].cp);
      x += line[k].advance;
    }
    // Wrapped lines are separated by '\n' too, so the visible text shows the breaks as laid out.
    if (li + 1 < count) r.visibleText += '\n';
  }
  return r;
}

Vector2 MeasureText(const Font* font, const std::string& text, float fontSize, float lineSpacing, bool richText) {
  TextLayoutSettings s;
  // Alignment and extents can keep their defaults, since without wrapping and truncation they
  // affect just the glyph positions, which are discarded here.
  s.fontSize = fontSize;
  s.wrap = false;
  s.truncate = false;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  TextLayoutResult r = LayoutText(font, text, s);
  return {r.width, r.height};
}

}  // namespace engine::ui
