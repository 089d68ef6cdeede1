#pragma once
// Fonts through FreeType: loading a face, glyph metrics for layout and measurement, and glyph
// rasterisation into 8-bit coverage bitmaps held on the CPU. Nothing here touches a GPU; the
// renderer copies the bitmaps into its own atlas, keyed by GlyphKey.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::ui {

/// Identifies one rasterised glyph: which font, which character, at how many pixels per em.
struct GlyphKey {
  uint32_t font = 0;
  char32_t codepoint = 0;
  int pixelSize = 0;
  bool operator==(const GlyphKey& o) const {
    return font == o.font && codepoint == o.codepoint && pixelSize == o.pixelSize;
  }
};

struct GlyphKeyHash {
  size_t operator()(const GlyphKey& k) const {
    return (static_cast<size_t>(k.font) * 1000003u) ^ (static_cast<size_t>(k.codepoint) * 131u) ^
           static_cast<size_t>(k.pixelSize);
  }
};

/// One glyph at one pixel size: its metrics and its coverage bitmap.
struct Glyph {
  GlyphKey key;
  /// False when the font has no such character (the glyph is then the font's blank box or empty).
  bool present = false;
  /// Horizontal pen advance in pixels (fractional).
  float advance = 0;
  /// Offset of the bitmap's left edge from the pen, and of its top edge above the baseline.
  int bearingX = 0;
  int bearingY = 0;
  /// Bitmap size in pixels; 0 x 0 for spaces.
  int width = 0;
  int height = 0;
  /// width * height coverage values 0-255, rows from the top down.
  std::vector<uint8_t> pixels;
  /// Counts re-rasterisations of this key (renderers re-upload when it changes).
  uint32_t version = 1;
};

/// Line metrics of a font at one size, in pixels.
struct FontMetrics {
  float ascender = 0;    // above the baseline, positive
  float descender = 0;   // below the baseline, negative
  float lineHeight = 0;  // baseline to baseline
};

/// A loaded font face. Fonts live in the FontLibrary and are shared by id.
class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// Loads a face from a file (.otf, .ttf, or face `faceIndex` of a .ttc); nullptr with an error
  /// line naming the file when it cannot be read.
  static std::unique_ptr<Font> Load(const std::string& path, int faceIndex = 0);

  uint32_t id() const { return id_; }
  const std::string& path() const { return path_; }
  /// The family name read from the file ("Noto Sans CJK SC").
  const std::string& familyName() const { return family_; }

  /// Whether the face has a glyph for the character.
  bool HasGlyph(char32_t codepoint) const;
  /// Every character of a UTF-8 text that the face lacks (line breaks and tabs are not needed).
  std::vector<char32_t> MissingCharacters(const std::string& utf8) const;
  /// Pen advance of a character at a size, in pixels (fractional, unhinted: exact for layout).
  float Advance(char32_t codepoint, float pixelSize) const;
  /// Kerning between two characters at a size, in pixels (0 when the face has no kerning).
  float Kerning(char32_t left, char32_t right, float pixelSize) const;
  /// Ascender, descender and line height at a size.
  FontMetrics Metrics(float pixelSize) const;

  /// The glyph rasterised at a whole pixel size (cached; the reference stays valid for the
  /// font's life).
  const Glyph& GetGlyph(char32_t codepoint, int pixelSize);
  /// Number of cached glyph bitmaps.
  size_t CachedGlyphs() const { return cache_.size(); }

 private:
  Font() = default;
  struct Face;
  std::unique_ptr<Face> face_;
  uint32_t id_ = 0;
  std::string path_;
  std::string family_;
  float unitsPerEm_ = 1000;
  std::unordered_map<GlyphKey, std::unique_ptr<Glyph>, GlyphKeyHash> cache_;
};

/// The fonts of the process by name. "default" is the game's text font: the subset built with
/// the game when it exists, else the system's CJK font.
class FontLibrary {
 public:
  /// The font registered under this name, loading the default on first use; nullptr when no
  /// font could be loaded (texts then measure as empty and a single error line says why).
  static Font* Get(const std::string& name = "default");
  /// The font with this id (for renderers holding a GlyphKey), or nullptr.
  static Font* ById(uint32_t id);
  /// Loads a font file under a name; false (with an error line) when it cannot be read.
  static bool Register(const std::string& name, const std::string& path, int faceIndex = 0);
  /// Where the default font is looked for, in order: $PARKING_FONT, the subset next to the
  /// program, in the content folder (an installed game) and in the build tree, then the
  /// system's Noto Sans CJK SC.
  static std::vector<std::pair<std::string, int>> DefaultCandidates();
  /// Drops every font (tests).
  static void Clear();
};

}  // namespace engine::ui
