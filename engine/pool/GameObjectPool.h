#pragma once
// A pool of scene objects made from one object template. Copies wait inactive under the pool's
// folder object; Take hands one out (active), Return and ReturnAll take them back. Every copy
// is named after its template and a running number, so each pooled object has a name of its own.
//
//   GameObjectPool* coins = PoolManager::Get().CreatePool("coins", "Coin", 30);
//   GameObject* coin = coins->Take();   // "Coin_0", active
//   coin->SetActive(false);             // an inactive copy is free again
//   coins->ReturnAll();

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Runtime;
class Transform;

/// Copies of one template. Made and owned by the PoolManager.
class GameObjectPool {
 public:
  /// `counter` numbers the copies (shared by every pool of the same template).
  GameObjectPool(Runtime& rt, std::string name, std::string templateName, GameObject* original, GameObject* folder,
                 int& counter);
  GameObjectPool(const GameObjectPool&) = delete;
  GameObjectPool& operator=(const GameObjectPool&) = delete;

  /// The pool's name ("Obstacle_0", "coins").
  const std::string& name() const { return name_; }
  /// The template the copies are made from (the original's name for a pool of an object).
  const std::string& templateName() const { return templateName_; }
  /// The object the waiting copies live under.
  GameObject* folder() const { return folder_.Get(); }

  /// An inactive copy, activated (under `parent` when given); a new copy when every copy is in
  /// use. nullptr (with an error line) when the template cannot be built.
  GameObject* Take(Transform* parent = nullptr);
  /// Takes one copy back: deactivated and put under the pool's folder. A copy of another pool
  /// is refused with a warning.
  void Return(GameObject* copy);
  /// Takes every copy back.
  void ReturnAll();
  /// Makes copies until the pool holds at least `count` (false when the template fails).
  bool Grow(int count);
  /// Whether `go` is a copy of this pool.
  bool Contains(const GameObject* go) const;
  /// Copies in the pool, in use or waiting.
  int Count() const;
  /// Copies in use (active).
  int ActiveCount() const;
  /// Every live copy in order of making.
  std::vector<GameObject*> Copies() const;
  /// Destroys every copy and the folder (at the end of the frame); the pool then hands out nothing.
  void DestroyAll();

 private:
  GameObject* Make();
  void Prune();

  Runtime& rt_;
  std::string name_, templateName_;
  Ref<GameObject> original_;
  bool fromOriginal_ = false;
  Ref<GameObject> folder_;
  int& counter_;
  std::vector<Ref<GameObject>> copies_;
};

}  // namespace engine
