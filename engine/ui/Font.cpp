/*
 * Loads font faces through FreeType, measures and rasterises their characters, and keeps the
 * loaded fonts in one process-wide table by name. Layout measurements read unscaled font units and
 * multiply by pixel size over units per em, so they neither need nor disturb the size set on the
 * face. Rasterising does set that size, and stores its results in a cache per font. Lookups in the
 * table fall back to "default", which is searched for on first use and not again until the table
 * is cleared.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {
namespace {

FT_Library Library() {
  // Runs once per process, and a failed start is remembered too: later loads return nullptr
  // without logging again. The library handle is never released, so fonts destroyed at program
  // exit can still close their faces.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) {
      Log::Write(LogLevel::Error, "fonts: FreeType could not start");
      return static_cast<FT_Library>(nullptr);
    }
    return l;
  }();
  return lib;
}

// Ids start at 1 and are not handed out again when a font is dropped, so a glyph key held from an
// old font does not match a newer one.
uint32_t NextFontId() {
  static uint32_t next = 1;
  return next++;
}

}  // namespace

struct Font::Face {
  FT_Face face = nullptr;
  // Pixel size last set on the face, -1 before the first; lets GetGlyph skip setting the same size
  // again.
  int sizeSet = -1;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

// Defined here because the header only declares Face, and unique_ptr needs the full type to delete
// it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
  FT_Library lib = Library();
  if (!lib) return nullptr;
  auto face = std::make_unique<Face>();
  if (FT_New_Face(lib, path.c_str(), faceIndex, &face->face) != 0 || !face->face) {
    Log::Write(LogLevel::Error,
               "fonts: cannot read font file \"" + path + "\" (face " + std::to_string(faceIndex) + ")");
    return nullptr;
  }
  // Character lookups below pass Unicode code points, which needs this map selected.
  FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
  std::unique_ptr<Font> f(new Font());
  // Bitmap-only faces can report 0 units; 1000 then keeps the later divisions finite.
  f->unitsPerEm_ = face->face->units_per_EM > 0 ? static_cast<float>(face->face->units_per_EM) : 1000.0f;
  f->family_ = face->face->family_name ? face->face->family_name : "";
  f->face_ = std::move(face);
  f->path_ = path;
  f->id_ = NextFontId();
  return f;
}

// FreeType returns glyph index 0 for a character the face lacks.
bool Font::HasGlyph(char32_t codepoint) const { return FT_Get_Char_Index(face_->face, codepoint) != 0; }

std::vector<char32_t> Font::MissingCharacters(const std::string& utf8) const {
  std::vector<char32_t> missing;
  for (char32_t c : Utf8::Decode(utf8)) {
    if (c == '\n' || c == '\r' || c == '\t') continue;
    if (!HasGlyph(c)) {
      bool seen = false;
      // The linear search lists each missing character once, in order of first appearance.
      for (char32_t m : missing) seen = seen || m == c;
      if (!seen) missing.push_back(c);
    }
  }
  return missing;
}

float Font::Advance(char32_t codepoint, float pixelSize) const {
  FT_UInt index = FT_Get_Char_Index(face_->face, codepoint);
  FT_Fixed adv = 0;
  // NO_SCALE gives font units: an advance of 500 at 1000 units per em and 24 pixels is 12 pixels.
  // A missing character measures as glyph 0.
  if (FT_Get_Advance(face_->face, index, FT_LOAD_NO_SCALE, &adv) != 0) return 0;
  return static_cast<float>(adv) * pixelSize / unitsPerEm_;
}

float Font::Kerning(char32_t left, char32_t right, float pixelSize) const {
  if (!FT_HAS_KERNING(face_->face)) return 0;
  FT_Vector k{0, 0};
  FT_UInt a = FT_Get_Char_Index(face_->face, left), b = FT_Get_Char_Index(face_->face, right);
  if (FT_Get_Kerning(face_->face, a, b, FT_KERNING_UNSCALED, &k) != 0) return 0;
  // Negative values pull the pair together: -50 units at 1000 per em and 20 pixels is -1 pixel.
  return static_cast<float>(k.x) * pixelSize / unitsPerEm_;
}

FontMetrics Font::Metrics(float pixelSize) const {
  FT_Face f = face_->face;
  float s = pixelSize / unitsPerEm_;
  FontMetrics m;
  m.ascender = static_cast<float>(f->ascender) * s;
  m.descender = static_cast<float>(f->descender) * s;
  m.lineHeight = static_cast<float>(f->height) * s;
  // The descender is negative, so subtracting adds it: 18 and -6 give a line of 24.
  if (m.lineHeight <= 0) m.lineHeight = m.ascender - m.descender;
  return m;
}

const Glyph& Font::GetGlyph(char32_t codepoint, int pixelSize) {
  // Clamped before the key is built, so sizes 600 and 512 share one cache entry and the key holds
  // the size really used.
  if (pixelSize < 1) pixelSize = 1;
  if (pixelSize > 512) pixelSize = 512;
  GlyphKey key{id_, codepoint, pixelSize};
  auto it = cache_.find(key);
  if (it != cache_.end()) return *it->second;
  auto g = std::make_unique<Glyph>();
  g->key = key;
  FT_Face f = face_->face;
  FT_UInt index = FT_Get_Char_Index(f, codepoint);
  g->present = index != 0;
  if (face_->sizeSet != pixelSize) {
    FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(pixelSize));
    face_->sizeSet = pixelSize;
  }
  // When loading fails the glyph is still cached, with zero metrics and no pixels, so it is not
  // tried again.
  if (FT_Load_Glyph(f, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
    FT_GlyphSlot slot = f->glyph;
    // Advances come in 1/64 pixel: 832 is 13 pixels.
    g->advance = static_cast<float>(slot->advance.x) / 64.0f;
    g->bearingX = slot->bitmap_left;
    g->bearingY = slot->bitmap_top;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
      g->width = static_cast<int>(bm.width);
      g->height = static_cast<int>(bm.rows);
      g->pixels.resize(static_cast<size_t>(g->width) * static_cast<size_t>(g->height));
      for (int y = 0; y < g->height; ++y) {
        // Pitch is the byte step between rows and can exceed the width, so rows are copied one at
        // a time into a tightly packed buffer.
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        std::copy(row, row + g->width, g->pixels.begin() + static_cast<ptrdiff_t>(y) * g->width);
      }
    }
  }
  // The glyph lives on the heap, so this reference survives both the move into the cache and later
  // rehashing.
  const Glyph& ref = *g;
  cache_.emplace(key, std::move(g));
  return ref;
}

// --- FontLibrary ------------------------------------------------------------------------------

namespace {

struct LibraryState {
  std::map<std::string, std::unique_ptr<Font>> byName;
  bool defaultTried = false;
};

LibraryState& State() {
  static LibraryState s;
  return s;
}

std::string ProgramDir() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.parent_path().string();
}

}  // namespace

std::vector<std::pair<std::string, int>> FontLibrary::DefaultCandidates() {
  std::vector<std::pair<std::string, int>> c;
  if (const char* env = std::getenv("PARKING_FONT"); env && *env) c.push_back({env, 0});
  std::string dir = ProgramDir();
  if (!dir.empty()) c.push_back({dir + "/fonts/GameFont.otf", 0});
  // An installed game keeps the subset with the rest of its content.
  if (Runtime::HasCurrent()) c.push_back({Runtime::Current().options().contentDir + "/fonts/GameFont.otf", 0});
#ifdef PARKING_FONT_SUBSET
  c.push_back({PARKING_FONT_SUBSET, 0});
#endif
  c.push_back({"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2});
  return c;
}

Font* FontLibrary::Get(const std::string& name) {
  auto& s = State();
  auto it = s.byName.find(name);
  if (it != s.byName.end()) return it->second.get();
  // An unknown name is not stored, so registering it later takes effect on the next lookup.
  if (name != "default" || s.defaultTried) {
    if (name != "default") return Get("default");
    return nullptr;
  }
  s.defaultTried = true;
  std::error_code ec;
  for (auto& [path, index] : DefaultCandidates()) {
    // Absent candidates are skipped silently; only a file that exists but cannot be read logs an
    // error from Load.
    if (!std::filesystem::exists(path, ec)) continue;
    if (auto f = Font::Load(path, index)) {
      Font* raw = f.get();
      s.byName["default"] = std::move(f);
      return raw;
    }
  }
  Log::Write(LogLevel::Error, "fonts: no text font found (set PARKING_FONT or build the game font); texts stay empty");
  return nullptr;
}

Font* FontLibrary::ById(uint32_t id) {
  for (auto& [n, f] : State().byName)
    if (f->id() == id) return f.get();
  return nullptr;
}

bool FontLibrary::Register(const std::string& name, const std::string& path, int faceIndex) {
  auto f = Font::Load(path, faceIndex);
  if (!f) return false;
  // Replaces the entry only after a successful load. The font it held is destroyed, so pointers
  // and glyph references taken from it must be fetched again.
  State().byName[name] = std::move(f);
  return true;
}

void FontLibrary::Clear() {
  State().byName.clear();
  // Lets the next lookup search for the default font again.
  State().defaultTried = false;
}

}  // namespace engine::ui
