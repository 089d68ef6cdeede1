/*
 * Keeps one map per group from a level kind to the object pool that supplies it. InitPools fills
 * the maps from the kind catalogue, reusing a pool whose name and template still match; the
 * spawner then looks pools up by kind and returns whole groups through them. The maps do not own
 * the pools, which live in the PoolManager, so clearing a map destroys nothing. InitPools must run
 * before the first lookup.
 */
#include "game/level/LevelPoolHandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "engine/pool/PoolManager.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"

namespace game {

std::map<const Obstacle*, engine::GameObjectPool*> LevelPoolHandler::obstaclePools;
std::map<const MovableObject*, engine::GameObjectPool*> LevelPoolHandler::movablePools;
std::map<const Movement*, engine::GameObjectPool*> LevelPoolHandler::movementPools;

namespace {

// Pools belong to the scene: a scene load (or a new world) drops them, so the maps go too.
engine::StaticReset resetPools([] {
  LevelPoolHandler::obstaclePools.clear();
  LevelPoolHandler::movablePools.clear();
  LevelPoolHandler::movementPools.clear();
});

// The maps are keyed by the addresses of these kinds, so if the catalogue is rebuilt, InitPools
// has to run again before a lookup can succeed.
const KindCatalogue& Kinds() { return engine::Runtime::Current().Service<LevelDatabaseService>().database.kinds; }

// A kind without a blueprint gets no pool and no map entry. A pool that already has this name and
// template is returned as it is, so `size` matters only for a new one.
template <class Kind>
engine::GameObjectPool* MakePool(const std::string& name, const Kind& kind, int size) {
  std::string blueprint = kind.Blueprint();
  if (blueprint.empty()) {
    engine::Debug::LogError("对象池缺少模板: " + name + " (" + kind.name + ")");
    return nullptr;
  }
  auto& manager = engine::PoolManager::Get();
  if (engine::GameObjectPool* existing = manager.GetPool(name)) {
    if (existing->templateName() == blueprint) return existing;
    // Same name, another skin's template: the old pool goes.
    manager.DestroyPool(name);
  }
  return manager.CreatePool(name, blueprint, size);
}

// A missing key, a null key and an entry holding a null pool are all logged and give nullptr,
// which the spawner answers by skipping the object.
template <class Key>
engine::GameObjectPool* Lookup(const std::map<const Key*, engine::GameObjectPool*>& pools, const Key* key,
                               const char* group) {
  auto it = pools.find(key);
  if (it == pools.end() || !it->second) {
    engine::Debug::LogError(std::string("对象池不存在: ") + group + " " + (key ? key->name : std::string("(无)")));
    return nullptr;
  }
  return it->second;
}

template <class Key>
void ReturnAll(const std::map<const Key*, engine::GameObjectPool*>& pools) {
  for (auto& [kind, pool] : pools)
    if (pool) pool->ReturnAll();
}

// The pool's name is read before the pool is destroyed, and the map is cleared last so that it
// keeps no dead pointers.
template <class Key>
void DestroyAll(std::map<const Key*, engine::GameObjectPool*>& pools) {
  auto& manager = engine::PoolManager::Get();
  for (auto& [kind, pool] : pools)
    if (pool) manager.DestroyPool(pool->name());
  pools.clear();
}

}  // namespace

// Only the maps are emptied; pools still held by the manager are found again by name in MakePool.
void LevelPoolHandler::InitPools() {
  obstaclePools.clear();
  movablePools.clear();
  movementPools.clear();
  InitObstaclePools();
  InitMovablePools();
  InitMovementPools();
}

void LevelPoolHandler::InitObstaclePools() {
  const KindCatalogue& kinds = Kinds();
  for (size_t i = 0; i < kinds.obstacles.size(); ++i) {
    const Obstacle* kind = kinds.obstacles[i].get();
    if (auto* pool = MakePool("Obstacle_" + std::to_string(i), *kind, 5)) obstaclePools[kind] = pool;
  }
}

void LevelPoolHandler::InitMovablePools() {
  const KindCatalogue& kinds = Kinds();
  for (const auto& k : kinds.movableObjects) {
    // Car pools are named by size, not by catalogue index as the other two groups are, so
    // reordering the cars does not change their pool names.
    std::string name =
        "Movable_" + std::to_string(k->fieldElement.size.x) + "x" + std::to_string(k->fieldElement.size.y);
    if (auto* pool = MakePool(name, *k, 5)) movablePools[k.get()] = pool;
  }
}

void LevelPoolHandler::InitMovementPools() {
  const KindCatalogue& kinds = Kinds();
  for (size_t i = 0; i < kinds.movements.size(); ++i) {
    const Movement* kind = kinds.movements[i].get();
    if (auto* pool = MakePool("Movement_" + std::to_string(i), *kind, 2)) movementPools[kind] = pool;
  }
}

engine::GameObjectPool* LevelPoolHandler::GetObstaclePool(const Obstacle* key) {
  return Lookup(obstaclePools, key, "Obstacle");
}
engine::GameObjectPool* LevelPoolHandler::GetMovablePool(const MovableObject* key) {
  return Lookup(movablePools, key, "Movable");
}
engine::GameObjectPool* LevelPoolHandler::GetMovementPool(const Movement* key) {
  return Lookup(movementPools, key, "Movement");
}

// These calls leave the spawner's lists alone, so a caller must empty the matching list itself, as
// the hide routines do.
void LevelPoolHandler::ReturnObstaclesToPool() { ReturnAll(obstaclePools); }
void LevelPoolHandler::ReturnMovablesToPool() { ReturnAll(movablePools); }
void LevelPoolHandler::ReturnMovementToPool() { ReturnAll(movementPools); }

void LevelPoolHandler::ReturnEverythingToPool() {
  ReturnObstaclesToPool();
  ReturnMovablesToPool();
  ReturnMovementToPool();
}

// The objects of a destroyed pool are gone: the spawner's list must not keep pointing at them
// (a hide still under way then finds nothing left to hide).
void LevelPoolHandler::DeleteObstaclePools() {
  LevelObjectsSpawner::obstacles.clear();
  DestroyAll(obstaclePools);
}
// The list goes first here too: HideBounceCars reads the count again after each wait, so its loop
// then ends without touching a destroyed car.
void LevelPoolHandler::DeleteMovablesPools() {
  LevelObjectsSpawner::movables.clear();
  DestroyAll(movablePools);
}

}  // namespace game
