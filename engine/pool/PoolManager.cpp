/*
 * Keeps the pools by name and creates them through one path, Make. Pools leave by DestroyPool,
 * DestroyAll or the scene unload hook, and each of these ends in Retire, which keeps the pool
 * object alive for old pointers. Copy numbers are held per template, outside the pools, so they
 * carry on from one pool to the next.
 */
#include "engine/pool/PoolManager.h"

#include "engine/core/Log.h"

namespace engine {

PoolManager::PoolManager(Runtime& rt) : rt_(rt) {
  // The scene load destroys the folders and copies; only the bookkeeping goes here.
  hook_ = rt.AddHook(FramePhase::SceneUnload, 0, [this] {
    for (auto it = pools_.begin(); it != pools_.end();) {
      GameObject* f = it->second->folder();
      // Pools with a persistent folder survive the scene change. `it++` steps on before Retire
      // erases the entry, which would otherwise invalidate the iterator.
      if (!f || !rt_.IsPersistent(f))
        Retire(it++);
      else
        ++it;
    }
  });
}

// The hook captures `this`, so it must not outlive the manager.
PoolManager::~PoolManager() { rt_.RemoveHook(hook_); }

PoolManager& PoolManager::Get() { return Runtime::Current().Service<PoolManager>(); }

GameObjectPool* PoolManager::Make(const std::string& name, const std::string& templateName, GameObject* original,
                                  int initialSize) {
  if (GameObjectPool* p = GetPool(name)) {
    Log::Write(LogLevel::Warning, "Pool '" + name + "' already exists");
    return p;
  }
  GameObject* folder = rt_.CreateGameObject("Pool:" + name);
  // The first use of a template starts its counter at 0. The pool keeps a reference to it, which
  // stays valid because std::map does not move its entries. After a pool made Coin_0 to Coin_29,
  // the next pool of Coin starts at Coin_30.
  auto pool = std::make_unique<GameObjectPool>(rt_, name, templateName, original, folder, counters_[templateName]);
  GameObjectPool* raw = pool.get();
  pools_[name] = std::move(pool);
  raw->Grow(initialSize);
  return raw;
}

GameObjectPool* PoolManager::CreatePool(const std::string& name, const std::string& templateName, int initialSize) {
  return Make(name, templateName, nullptr, initialSize);
}

GameObjectPool* PoolManager::CreatePool(const std::string& name, GameObject* original, int initialSize) {
  if (!original) {
    Log::Write(LogLevel::Error, "Pool '" + name + "': no object to copy");
    return nullptr;
  }
  return Make(name, original->name, original, initialSize);
}

GameObjectPool* PoolManager::GetPool(const std::string& name) const {
  auto it = pools_.find(name);
  return it == pools_.end() ? nullptr : it->second.get();
}

bool PoolManager::DestroyPool(const std::string& name) {
  auto it = pools_.find(name);
  if (it == pools_.end()) return false;
  it->second->DestroyAll();
  Retire(it);
  return true;
}

void PoolManager::DestroyAll() {
  while (!pools_.empty()) {
    pools_.begin()->second->DestroyAll();
    Retire(pools_.begin());
  }
}

void PoolManager::Retire(std::map<std::string, std::unique_ptr<GameObjectPool>>::iterator it) {
  // Only ownership moves, so the pool's address stays the same. Erasing first would delete it.
  retired_.push_back(std::move(it->second));
  pools_.erase(it);
}

std::vector<std::string> PoolManager::PoolNames() const {
  std::vector<std::string> out;
  for (auto& [n, p] : pools_) out.push_back(n);
  return out;
}

}  // namespace engine
