#include "engine/ui/Sprite.h"

#include <map>

namespace engine::ui {
namespace {
std::map<std::string, SpriteInfo>& Sprites() {
  static std::map<std::string, SpriteInfo> s;
  return s;
}
}  // namespace

void SpriteCatalog::Set(const std::string& name, SpriteInfo info) { Sprites()[name] = info; }
bool SpriteCatalog::Has(const std::string& name) { return Sprites().count(name) > 0; }
SpriteInfo SpriteCatalog::Get(const std::string& name) {
  auto it = Sprites().find(name);
  return it == Sprites().end() ? SpriteInfo{} : it->second;
}
void SpriteCatalog::Clear() { Sprites().clear(); }

}  // namespace engine::ui
