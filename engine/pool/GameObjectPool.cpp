/*
 * Recycles scene objects by their active flag: there is no separate free list, so a copy switched
 * off by any code can be taken again. `copies_` keeps references in order of making. A reference
 * may outlive its object, so readers skip dead entries until Prune drops them. New copies need the
 * folder; once it is gone, Make gives nullptr.
 */
#include "engine/pool/GameObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

GameObjectPool::GameObjectPool(Runtime& rt, std::string name, std::string templateName, GameObject* original,
                               GameObject* folder, int& counter)
    : rt_(rt),
      name_(std::move(name)),
      templateName_(std::move(templateName)),
      original_(original),
      fromOriginal_(original != nullptr),
      folder_(folder),
      counter_(counter) {}

GameObject* GameObjectPool::Make() {
  GameObject* folder = folder_.Get();
  if (!folder) return nullptr;
  GameObject* go = nullptr;
  // Decided by how the pool was created, not by whether the original still exists: once the
  // original is destroyed, Make fails instead of falling back to a template file of that name.
  if (fromOriginal_) {
    if (GameObject* o = original_.Get()) go = rt_.Instantiate(o, folder->transform());
  } else {
    go = rt_.Instantiate(templateName_, folder->transform());
  }
  if (!go) {
    Log::Write(LogLevel::Error, "Pool '" + name_ + "': template '" + templateName_ + "' could not be built");
    return nullptr;
  }
  go->SetActive(false);
  // The number advances only after a successful build, so a failed one leaves no gap.
  go->name = templateName_ + "_" + std::to_string(counter_++);
  copies_.push_back(Ref<GameObject>(go));
  return go;
}

void GameObjectPool::Prune() {
  copies_.erase(std::remove_if(copies_.begin(), copies_.end(),
                               [](const Ref<GameObject>& r) { return !r.Get() || r->IsDestroying(); }),
                copies_.end());
}

bool GameObjectPool::Grow(int count) {
  // Dead entries must not count towards the target: with 5 entries of which 2 are dead, Grow(6)
  // makes 3 copies.
  Prune();
  while (static_cast<int>(copies_.size()) < count)
    if (!Make()) return false;
  return true;
}

GameObject* GameObjectPool::Take(Transform* parent) {
  GameObject* pick = nullptr;
  for (auto& r : copies_) {
    GameObject* g = r.Get();
    if (g && !g->IsDestroying() && !g->activeSelf()) {
      pick = g;
      break;
    }
  }
  if (!pick) {
    Prune();
    pick = Make();
  }
  if (!pick) return nullptr;
  // Set before activation, so code that runs on activation finds the new parent. Without `parent`
  // the copy stays where it is, which may be under its last user if it was only switched off.
  if (parent) pick->transform()->SetParent(parent, false);
  pick->SetActive(true);
  return pick;
}

bool GameObjectPool::Contains(const GameObject* go) const {
  // A dead reference also answers nullptr, so without this test a null argument could match one.
  if (!go) return false;
  for (auto& r : copies_)
    if (r.Get() == go) return true;
  return false;
}

void GameObjectPool::Return(GameObject* copy) {
  if (!copy) return;
  if (!Contains(copy)) {
    Log::Write(LogLevel::Warning, "Pool '" + name_ + "': '" + copy->name + "' is not one of its objects");
    return;
  }
  copy->SetActive(false);
  if (GameObject* folder = folder_.Get())
    if (copy->transform()->parent() != folder->transform()) copy->transform()->SetParent(folder->transform(), false);
}

void GameObjectPool::ReturnAll() {
  Prune();
  // Works on a copy of the list, because code run by a deactivation may take from this pool and
  // make `copies_` grow during the loop.
  std::vector<Ref<GameObject>> copies = copies_;
  for (auto& r : copies) Return(r.Get());
}

int GameObjectPool::Count() const {
  int n = 0;
  for (auto& r : copies_)
    if (r.Get() && !r->IsDestroying()) ++n;
  return n;
}

int GameObjectPool::ActiveCount() const {
  int n = 0;
  for (auto& r : copies_)
    if (r.Get() && !r->IsDestroying() && r->activeSelf()) ++n;
  return n;
}

std::vector<GameObject*> GameObjectPool::Copies() const {
  std::vector<GameObject*> out;
  for (auto& r : copies_)
    if (r.Get() && !r->IsDestroying()) out.push_back(r.Get());
  return out;
}

void GameObjectPool::DestroyAll() {
  for (auto& r : copies_)
    if (GameObject* g = r.Get()) rt_.Destroy(g);
  // Clearing the list and the folder reference closes the pool: Take finds no copy, and Make stops
  // at the missing folder.
  copies_.clear();
  if (GameObject* f = folder_.Get()) rt_.Destroy(f);
  folder_.Reset();
}

}  // namespace engine
