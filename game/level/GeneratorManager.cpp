/*
 * Turns configured kind names into catalogue entries and draws a kind number at random in
 * proportion to the kinds' weights. Awake resolves the two kind lists that the draw reads; while
 * both are empty, the draw answers 0. The lists borrow their pointers from the catalogue, so they
 * hold good only as long as its entries live. Sizing the level grid is independent of the draw.
 */
#include "game/level/GeneratorManager.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/level/LevelDatabase.h"

namespace game {

REGISTER_COMPONENT(GeneratorManager);

using engine::Debug;

namespace {

const KindCatalogue& Catalogue() { return engine::Runtime::Current().Service<LevelDatabaseService>().database.kinds; }

}  // namespace

void GeneratorManager::Serialize(engine::Archive& ar) { ar("movableObjects", movableObjects)("obstacles", obstacles); }

void GeneratorManager::Awake() {
  Singleton::Awake();
  if (instance == this) ResolveKinds();
}

void GeneratorManager::ResolveKinds() {
  const KindCatalogue& cat = Catalogue();
  movableKinds.clear();
  obstacleKinds.clear();
  if (movableObjects.empty())
    for (const auto& k : cat.movableObjects) movableKinds.push_back(k.get());
  // An unknown name is dropped without an error, and a name listed twice enters twice, with two
  // numbers and double the share.
  for (const auto& n : movableObjects)
    if (const auto* k = cat.Movable(n)) movableKinds.push_back(k);
  if (obstacles.empty())
    for (const auto& k : cat.obstacles) obstacleKinds.push_back(k.get());
  for (const auto& n : obstacles)
    if (const auto* k = cat.GetObstacle(n)) obstacleKinds.push_back(k);
}

int GeneratorManager::GetRandomElement() {
  randomBox.assign(1000, 0);
  size_t slot = 0;
  bool overflow = false;
  auto fill = [&](float weight, int value) {
    // The small addition keeps a product just under a whole number from losing a slot; a weight of
    // 0.35 takes 350.
    int n = static_cast<int>(std::floor(weight * 1000.0f + 1e-3f));
    for (int k = 0; k < n; ++k) {
      if (slot >= randomBox.size()) {
        overflow = true;
        return;
      }
      randomBox[slot++] = value;
    }
  };
  int i = 1;
  for (const auto* k : movableKinds) fill(k->generatorPR, i++);
  int j = 1;
  // With three car kinds, the first obstacle gets number 4.
  for (const auto* k : obstacleKinds) fill(k->generatorPR, static_cast<int>(movableKinds.size()) + j++);
  if (overflow)
    Debug::LogError("GeneratorManager: the kinds' weights add up to more than 1; the draw is cut at 1000 slots");
  return randomBox[static_cast<size_t>(engine::Random::Range(0, 1000))];
}

void GeneratorManager::GenerateLevel(engine::Vector2 levelSize) {
  // A negative size becomes 0, and 7.9 becomes 7.
  int w = std::max(0, static_cast<int>(std::floor(levelSize.x)));
  int d = std::max(0, static_cast<int>(std::floor(levelSize.y)));
  levelMap.assign(static_cast<size_t>(w), std::vector<int>(static_cast<size_t>(d), 0));
}

}  // namespace game
