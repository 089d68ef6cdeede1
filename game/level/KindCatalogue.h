#pragma once
// The element kinds a level may use, owned in one place so that level records can point at them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "game/level/ElementKinds.h"

namespace game {

/// Car, obstacle and walker kinds by index and by name.
class KindCatalogue {
 public:
  std::vector<std::unique_ptr<MovableObject>> movableObjects;
  std::vector<std::unique_ptr<Obstacle>> obstacles;
  std::vector<std::unique_ptr<Movement>> movements;

  /// By index (nullptr when out of range) or by name (nullptr when unknown).
  const MovableObject* Movable(int index) const;
  const Obstacle* GetObstacle(int index) const;
  const Movement* GetMovement(int index) const;
  const MovableObject* Movable(const std::string& name) const;
  const Obstacle* GetObstacle(const std::string& name) const;
  const Movement* GetMovement(const std::string& name) const;
  int IndexOf(const MovableObject* k) const;
  int IndexOf(const Obstacle* k) const;
  int IndexOf(const Movement* k) const;

  /// The catalogue every game uses: the three car kinds, the six obstacle kinds and one walker.
  static KindCatalogue Standard();
  /// Reads the kinds from the "movableObjects", "obstacles" and "movements" lists of a JSON
  /// object; false with an error per bad entry.
  static bool FromJson(const engine::Json& j, KindCatalogue& out, std::vector<std::string>& errors);
  engine::Json ToJson() const;
};

}  // namespace game
