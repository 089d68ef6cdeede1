/*
 * Converts between UTF-8 bytes and code points. Decode does the checking: it reads a length from
 * the lead byte, gathers the continuation bytes and rejects bad results. After an error it moves
 * on by one byte only, so a valid character right behind a broken one is still read.
 */
#include "engine/ui/Utf8.h"

namespace engine::ui {

std::vector<char32_t> Utf8::Decode(const std::string& text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  size_t i = 0, n = text.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or a byte that
    // cannot start a character.
    int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > n) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits: C3 A9 starts as 3, then (3 << 6) | 0x29 gives U+00E9.
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 0x2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the two-byte minimum 0x80, so each of its bytes ends up as U+FFFD.
    if (!ok || cp < minimum[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf8::Encode(const std::vector<char32_t>& cps) {
  std::string s;
  for (char32_t c : cps) Append(s, c);
  return s;
}

void Utf8::PopBack(std::string& text) {
  if (text.empty()) return;
  // Steps back over continuation bytes to the lead byte; index 0 is the limit when no lead byte is
  // found.
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) >> 6) == 0x2) --i;
  text.erase(i);
}

size_t Utf8::Length(const std::string& text) { return Decode(text).size(); }

}  // namespace engine::ui
