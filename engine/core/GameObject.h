#pragma once
// Game objects: a named node of the scene tree with a transform, a layer, a tag, an active flag
// and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Runtime;

/// A node of the scene. Created through Runtime (or GameObject::Create), owned by the Runtime.
class GameObject : public Object {
 public:
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  Transform* transform() const { return transform_; }
  int layer() const { return layer_; }
  /// Layer 0-31; out-of-range values are refused with an error line.
  void SetLayer(int layer);
  bool CompareTag(std::string_view t) const { return tag == t; }

  /// Own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active and every ancestor active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates; runs OnEnable/OnDisable in the subtree and stops the routines of
  /// objects that become inactive.
  void SetActive(bool value);
  /// True once Destroy was called on it (it still exists until the end of the frame).
  bool IsDestroying() const { return destroying_; }
  /// True when this object survives scene loads.
  bool persistent() const;

  /// Adds a component of type T. A Transform subclass replaces the current transform.
  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T* raw = c.get();
    if constexpr (std::is_base_of_v<Transform, T>) {
      ReplaceTransform(std::move(c));
    } else {
      Attach(std::move(c));
    }
    return raw;
  }
  /// Adds an already built component (used by the registry when loading files).
  Component* AddComponent(std::unique_ptr<Component> c);

  /// First component of type T (or derived from it), including the transform; nullptr if none.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> r;
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) r.push_back(t);
    return r;
  }
  /// Searches this object, then its descendants depth-first (active ones unless includeInactive).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_->children())
      if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> r;
    CollectInChildren<T>(r, includeInactive);
    return r;
  }
  /// Calls f(T*) for the components GetComponentsInChildren would list, in its order, without
  /// building the list. `f` must not add, remove or move objects or components.
  template <class T, class F>
  void ForEachComponentInChildren(F&& f, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) f(t);
    for (Transform* ch : transform_->children()) ch->gameObject()->ForEachComponentInChildren<T>(f, includeInactive);
  }
  /// Searches this object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->transform_->parent() ? g->transform_->parent()->gameObject() : nullptr)
      if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  /// Every component in order of addition (the transform first).
  std::vector<Component*> GetAllComponents() const;

  /// Delivers a named message to every component of this object that registered the method.
  /// With requireReceiver, a message nobody takes is logged as an error. True when delivered.
  bool SendMessage(const std::string& method, const std::string& argument = "", bool requireReceiver = true);

  // Static helpers on the current Runtime.
  /// A new empty active object at the root of the scene (or under parent).
  static GameObject* Create(const std::string& name, Transform* parent = nullptr);
  /// The first active object with this name, or a path "A/B/C" from a root; nullptr if none.
  static GameObject* Find(const std::string& nameOrPath);
  /// Every active object with this tag.
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
  static GameObject* FindWithTag(const std::string& tag);

  // Engine internals.
  void RemoveDestroyedComponents();
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  void SetActiveInHierarchyFlag(bool v) { activeInHierarchy_ = v; }
  void SetDestroyingFlag() { destroying_ = true; }
  Runtime* runtime() const { return runtime_; }

 private:
  friend class Runtime;
  explicit GameObject(Runtime* rt, std::string n);
  void Attach(std::unique_ptr<Component> c);
  void ReplaceTransform(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* ch : transform_->children()) ch->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  Runtime* runtime_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
};

/// Shorthand used across the code base.
using GameObjectRef = Ref<GameObject>;

}  // namespace engine
