#pragma once
// The object pools of the level elements: one pool per car kind, per obstacle kind and per
// walker kind, built from the level database's catalogue and the current skins.

#include <map>

namespace engine {
class GameObjectPool;
}

namespace game {

struct MovableObject;
struct Obstacle;
struct Movement;

/// Class-wide pools of the level elements (the spawner takes and returns through them).
class LevelPoolHandler {
 public:
  static std::map<const Obstacle*, engine::GameObjectPool*> obstaclePools;
  static std::map<const MovableObject*, engine::GameObjectPool*> movablePools;
  static std::map<const Movement*, engine::GameObjectPool*> movementPools;

  /// Empties the three maps, then builds the obstacle, car and walker pools.
  static void InitPools();
  /// One pool "Obstacle_<i>" per obstacle kind of the catalogue (initial size 5).
  static void InitObstaclePools();
  /// One pool "Movable_<w>x<l>" per car kind of the catalogue (initial size 5).
  static void InitMovablePools();
  /// One pool "Movement_<i>" per walker kind of the catalogue (initial size 2).
  static void InitMovementPools();

  /// The pool of a kind; nullptr (with an error line) for a kind without a pool.
  static engine::GameObjectPool* GetObstaclePool(const Obstacle* key);
  static engine::GameObjectPool* GetMovablePool(const MovableObject* key);
  static engine::GameObjectPool* GetMovementPool(const Movement* key);

  /// Every pool of the group takes back all its objects.
  static void ReturnObstaclesToPool();
  static void ReturnMovablesToPool();
  static void ReturnMovementToPool();
  /// Obstacles, cars, then walkers.
  static void ReturnEverythingToPool();

  /// Destroys every pool of the group and empties its map (a skin change rebuilds them).
  static void DeleteObstaclePools();
  static void DeleteMovablesPools();
};

}  // namespace game
