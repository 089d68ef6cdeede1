#pragma once
// The weighted random draw of element kinds that level generation starts from: each kind takes
// slots of a 1000-slot box by its generator weight.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/level/ElementKinds.h"
#include "ui/core/Singleton.h"

namespace game {

/// The weighted draw of element kinds for generating levels.
class GeneratorManager : public ui::Singleton<GeneratorManager> {
 public:
  const char* TypeName() const override { return "GeneratorManager"; }
  void Serialize(engine::Archive& ar) override;
  void Awake() override;

  /// Car kinds and obstacle kinds by name (empty: the whole catalogue).
  std::vector<std::string> movableObjects;
  std::vector<std::string> obstacles;
  std::vector<int> randomBox = std::vector<int>(1000, 0);
  std::vector<std::vector<int>> levelMap;

  /// Fills the 1000 slots by the kinds' weights (cars 1, 2, ..., then obstacles after the cars) and
  /// answers the value of a random slot (0 where the weights leave slots empty).
  int GetRandomElement();
  /// Makes levelMap a grid of ⌊width⌋ x ⌊depth⌋ zeros.
  void GenerateLevel(engine::Vector2 levelSize);
  /// The kinds in use (resolved from the names against the level database).
  std::vector<const MovableObject*> movableKinds;
  std::vector<const Obstacle*> obstacleKinds;

 private:
  void ResolveKinds();
};

}  // namespace game
