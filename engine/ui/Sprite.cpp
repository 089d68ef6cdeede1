/*
 * Holds one process-wide table of sprite sizes and borders by name. Lookups through Has and Get
 * first read the manifest of the current runtime's content folder if that has not been done, while
 * Set and LoadManifest write to the table directly.
 */
#include "engine/ui/Sprite.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/Archive.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::ui {
namespace {

std::map<std::string, SpriteInfo>& Sprites() {
  static std::map<std::string, SpriteInfo> s;
  return s;
}

// The content folder whose manifest was read, so that a headless run lays out sprites at the
// same sizes as a windowed one.
std::string& ManifestFor() {
  static std::string dir;
  return dir;
}

void LoadManifestOfCurrentContent() {
  if (!Runtime::HasCurrent()) return;
  const std::string& content = Runtime::Current().options().contentDir;
  if (ManifestFor() == content) return;
  // Recorded before loading, so a missing or broken manifest is tried once and not on each lookup.
  // Another folder's sprites are added to those already held.
  ManifestFor() = content;
  SpriteCatalog::LoadManifest(content + "/sprites/sprites.json");
}

}  // namespace

int SpriteCatalog::LoadManifest(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return 0;
  std::ifstream in(path);
  // With exceptions off, malformed JSON gives a discarded value, which fails the is_object test
  // below.
  Json j = Json::parse(in, nullptr, false);
  if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_array()) {
    Log::Write(LogLevel::Error, "sprites: " + path + " is not a sprite list; sprites keep their image sizes");
    return 0;
  }
  // A missing or non-numeric element counts as 0: a size of [64] becomes 64 x 0 and is rejected
  // below, while a border of [8] is a left border only.
  auto num = [](const Json& a, size_t i) {
    return a.is_array() && a.size() > i && a[i].is_number() ? a[i].get<float>() : 0.0f;
  };
  int n = 0;
  int bad = 0;
  for (const Json& e : j["sprites"]) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
      ++bad;
      continue;
    }
    SpriteInfo info;
    if (e.contains("size")) info.size = {num(e["size"], 0), num(e["size"], 1)};
    if (e.contains("border"))
      info.border = {num(e["border"], 0), num(e["border"], 1), num(e["border"], 2), num(e["border"], 3)};
    if (info.size.x > 0 && info.size.y > 0) {
      Sprites()[e["name"].get<std::string>()] = info;
      ++n;
    } else {
      ++bad;
    }
  }
  if (bad > 0)
    Log::Write(LogLevel::Error, "sprites: " + path + ": " + std::to_string(bad) +
                                    " entries have no name or size; those sprites keep their image sizes");
  return n;
}

void SpriteCatalog::Set(const std::string& name, SpriteInfo info) { Sprites()[name] = info; }
bool SpriteCatalog::Has(const std::string& name) {
  LoadManifestOfCurrentContent();
  return Sprites().count(name) > 0;
}
SpriteInfo SpriteCatalog::Get(const std::string& name) {
  LoadManifestOfCurrentContent();
  auto it = Sprites().find(name);
  return it == Sprites().end() ? SpriteInfo{} : it->second;
}
// Forgetting the folder as well makes the next lookup read the manifest again.
void SpriteCatalog::Clear() {
  Sprites().clear();
  ManifestFor().clear();
}

}  // namespace engine::ui
