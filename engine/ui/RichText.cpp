/*
 * Turns colour markup into runs of text in stages: a scanner cuts the string into literals,
 * opening tags and closing tags, a stack pairs the tags, and Parse walks the tokens with a second
 * stack holding the colours in force. A tag left without a partner keeps its raw spelling and
 * comes out as ordinary text. StripTags goes through Parse as well, so both agree on what counts
 * as markup.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>

namespace engine::ui {
namespace {

struct Token {
  enum Kind { Literal, Open, Close } kind = Literal;
  std::string raw;
  Color color;
  // Set by the pairing pass for tags alone; literals keep false, so Parse emits their raw text by
  // the same branch as stray tags.
  bool matched = false;
};

// Reads "<color=...>" at text[i]; on success sets the colour and the length of the tag.
bool ReadOpenTag(const std::string& text, size_t i, Color& color, size_t& length) {
  static const std::string head = "<color=";
  if (text.compare(i, head.size(), head) != 0) return false;
  size_t p = i + head.size();
  if (p >= text.size()) return false;
  std::string value;
  char quote = text[p];
  // A closing quote must be followed directly by '>'. For "<color='red'>" at i = 0, p is 7, end is
  // 11 and length becomes 13.
  if (quote == '\'' || quote == '"') {
    size_t end = text.find(quote, p + 1);
    if (end == std::string::npos || end + 1 >= text.size() || text[end + 1] != '>') return false;
    value = text.substr(p + 1, end - p - 1);
    length = end + 2 - i;
  } else {
    size_t end = text.find('>', p);
    if (end == std::string::npos) return false;
    value = text.substr(p, end - p);
    length = end + 1 - i;
  }
  // An unknown colour rejects the tag although length is already set, so the caller must not use
  // length on false.
  return RichText::ParseColor(value, color);
}

std::vector<Token> Tokenize(const std::string& text) {
  static const std::string close = "</color>";
  std::vector<Token> tokens;
  auto literal = [&](const std::string& s) {
    if (tokens.empty() || tokens.back().kind != Token::Literal) tokens.push_back({});
    tokens.back().raw += s;
  };
  size_t i = 0;
  while (i < text.size()) {
    size_t lt = text.find('<', i);
    if (lt == std::string::npos) {
      literal(text.substr(i));
      break;
    }
    if (lt > i) literal(text.substr(i, lt - i));
    Color c;
    size_t len = 0;
    if (ReadOpenTag(text, lt, c, len)) {
      tokens.push_back({Token::Open, text.substr(lt, len), c});
      i = lt + len;
    } else if (text.compare(lt, close.size(), close) == 0) {
      tokens.push_back({Token::Close, close, {}});
      i = lt + close.size();
    } else {
      // Taking just the '<' as text lets the scan find a tag right behind it, as in
      // "<<color=red>".
      literal("<");
      i = lt + 1;
    }
  }
  // Pair the tags; whatever stays unpaired is shown as text.
  std::vector<size_t> open;
  // A closing tag takes the nearest open one: in "<color=red>a<color=blue>b</color>" blue is
  // paired and the red tag stays text.
  for (size_t k = 0; k < tokens.size(); ++k) {
    if (tokens[k].kind == Token::Open) {
      open.push_back(k);
    } else if (tokens[k].kind == Token::Close && !open.empty()) {
      tokens[open.back()].matched = true;
      tokens[k].matched = true;
      open.pop_back();
    }
  }
  return tokens;
}

}  // namespace

bool RichText::ParseColor(const std::string& valueIn, Color& out) {
  std::string value = valueIn;
  if (!value.empty() && value[0] == '#') return Color::TryParseHtml(value, out);
  // Names match in any case; the unsigned char parameter keeps tolower defined for bytes above
  // 127.
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  static const struct {
    const char* name;
    const char* hex;
  } names[] = {{"aqua", "#00ffff"},    {"black", "#000000"},    {"blue", "#0000ff"},      {"brown", "#a52a2a"},
               {"cyan", "#00ffff"},    {"darkblue", "#0000a0"}, {"fuchsia", "#ff00ff"},   {"green", "#008000"},
               {"grey", "#808080"},    {"gray", "#808080"},     {"lightblue", "#add8e6"}, {"lime", "#00ff00"},
               {"magenta", "#ff00ff"}, {"maroon", "#800000"},   {"navy", "#000080"},      {"olive", "#808000"},
               {"orange", "#ffa500"},  {"purple", "#800080"},   {"red", "#ff0000"},       {"silver", "#c0c0c0"},
               {"teal", "#008080"},    {"white", "#ffffff"},    {"yellow", "#ffff00"}};
  for (auto& n : names)
    if (value == n.name) return Color::TryParseHtml(n.hex, out);
  return false;
}

std::vector<RichTextRun> RichText::Parse(const std::string& text) {
  std::vector<RichTextRun> runs;
  std::vector<Color> colors;
  auto add = [&](const std::string& s) {
    if (s.empty()) return;
    std::optional<Color> c;
    if (!colors.empty()) c = colors.back();
    // Extending the last run when the colour is equal keeps neighbouring runs different in colour,
    // also across stray tags.
    if (!runs.empty() && runs.back().color == c)
      runs.back().text += s;
    else
      runs.push_back({s, c});
  };
  for (const Token& t : Tokenize(text)) {
    if (!t.matched) {
      add(t.raw);
    } else if (t.kind == Token::Open) {
      colors.push_back(t.color);
    } else if (t.kind == Token::Close) {
      // A matched closing tag has its opening tag earlier in the list, so the stack holds an entry
      // here.
      colors.pop_back();
    }
  }
  return runs;
}

std::string RichText::StripTags(const std::string& text) {
  std::string s;
  for (auto& r : Parse(text)) s += r.text;
  return s;
}

}  // namespace engine::ui
