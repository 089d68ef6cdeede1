#pragma once
// The pool manager of a Runtime: scene-object pools by name, each made from an object template
// with an initial size and growing on demand. Pools belong to the scene: a scene load drops
// them with their objects. A dropped or destroyed pool stays a valid object (it hands out
// nothing) until the manager goes, so a pointer kept by game code never dangles.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/pool/GameObjectPool.h"

namespace engine {

/// Named pools of scene objects (rt.Service<PoolManager>() or PoolManager::Get()).
class PoolManager : public RuntimeService {
 public:
  explicit PoolManager(Runtime& rt);
  ~PoolManager() override;

  /// The manager of the current Runtime.
  static PoolManager& Get();

  /// Registers a pool of copies of a template file (content/templates/<templateName>.json) and
  /// makes `initialSize` copies. A name already in use keeps its pool (with a warning).
  GameObjectPool* CreatePool(const std::string& name, const std::string& templateName, int initialSize);
  /// The same with copies of an existing object (named after it).
  GameObjectPool* CreatePool(const std::string& name, GameObject* original, int initialSize);
  /// The pool of this name, or nullptr.
  GameObjectPool* GetPool(const std::string& name) const;
  /// Destroys a pool and every object it made; false when there is none of that name.
  bool DestroyPool(const std::string& name);
  /// Destroys every pool.
  void DestroyAll();
  /// Names of the pools, sorted.
  std::vector<std::string> PoolNames() const;

 private:
  GameObjectPool* Make(const std::string& name, const std::string& templateName, GameObject* original, int initialSize);

  Runtime& rt_;
  void Retire(std::map<std::string, std::unique_ptr<GameObjectPool>>::iterator it);

  std::map<std::string, std::unique_ptr<GameObjectPool>> pools_;
  std::vector<std::unique_ptr<GameObjectPool>> retired_;
  std::map<std::string, int> counters_;  // running copy numbers per template
  int hook_ = 0;
};

}  // namespace engine
