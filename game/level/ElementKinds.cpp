/*
 * Finds a kind's object template by using its shopIndex as a position in a list of the skin
 * product now selected for cars or for the environment. A missing product or an index outside the
 * list gives an empty string.
 */
#include "game/level/ElementKinds.h"

#include "game/level/SkinCatalogue.h"

namespace game {

namespace {
std::string Entry(const std::vector<std::string>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return "";
  return list[static_cast<size_t>(index)];
}
}  // namespace

std::string MovableObject::Blueprint() const {
  const StoreProduct* p = LevelContext::CarSkin();
  return p ? Entry(p->carTemplates, shopIndex) : "";
}

std::string Obstacle::Blueprint() const {
  const StoreProduct* p = LevelContext::EnvironmentSkin();
  return p ? Entry(p->obstacleTemplates, shopIndex) : "";
}

std::string Movement::Blueprint() const {
  const StoreProduct* p = LevelContext::EnvironmentSkin();
  return p ? Entry(p->movementTemplates, shopIndex) : "";
}

}  // namespace game
