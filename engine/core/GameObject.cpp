/*
 * Owns the components of one object, with its transform kept at index 0 of the list. Attaching a
 * component or switching the active flag is recorded here first and then reported to the runtime,
 * which also serves the static finders. A component marked as destroying stays in the list,
 * skipped by messages and GetAllComponents, until RemoveDestroyedComponents frees it.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime* rt, std::string n) : name(std::move(n)), runtime_(rt) {
  // The transform is wired up by hand and not through Attach, so the runtime gets no
  // OnComponentAdded call for it.
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Write(LogLevel::Error, "A game object can only be in one layer. The layer needs to be in the range [0...31]");
    return;
  }
  layer_ = layer;
}

bool GameObject::persistent() const { return runtime_ && runtime_->IsPersistent(this); }

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value || destroying_) return;
  activeSelf_ = value;
  if (runtime_) runtime_->RefreshActive(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  // Owner and list entry are set before the runtime is told, so it sees the component fully
  // attached.
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (runtime_) runtime_->OnComponentAdded(raw);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // An object has exactly one transform, so a Transform or a class derived from it replaces the
  // present one instead of being appended.
  if (auto* t = dynamic_cast<Transform*>(raw)) {
    (void)t;
    ReplaceTransform(std::move(c));
  } else {
    Attach(std::move(c));
  }
  return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Component> c) {
  auto* nt = static_cast<Transform*>(c.get());
  nt->gameObject_ = this;
  nt->CopyFrom(*transform_);
  // The parent's entry is overwritten in place, which keeps the order of siblings. Parent and
  // children must both point to the new transform before the old one goes.
  if (nt->parent_)
    for (auto& ch : nt->parent_->children_)
      if (ch == transform_) ch = nt;
  for (Transform* ch : nt->children_) ch->parent_ = nt;
  transform_ = nt;
  // This assignment destroys the old transform, so it has to come last; pointers to it kept
  // elsewhere become invalid.
  components_[0] = std::move(c);
}

std::vector<Component*> GameObject::GetAllComponents() const {
  std::vector<Component*> r;
  for (auto& c : components_)
    if (!c->destroying_) r.push_back(c.get());
  return r;
}

bool GameObject::SendMessage(const std::string& method, const std::string& argument, bool requireReceiver) {
  bool delivered = false;
  // Index loop: a handler may add components.
  for (size_t i = 0; i < components_.size(); ++i) {
    // The size is read afresh on each pass, so a component added by a handler gets the message
    // too. The pointer stays good if the list grows, since components live on the heap.
    Component* c = components_[i].get();
    if (!c->destroying_ && c->ReceiveMessage(method, argument)) delivered = true;
  }
  if (!delivered && requireReceiver)
    Log::Write(LogLevel::Error, "SendMessage " + method + " has no receiver on '" + name + "'");
  return delivered;
}

void GameObject::RemoveDestroyedComponents() {
  // Starting at 1 keeps the transform, even if it is marked. After an erase the next component has
  // moved into slot i, so i advances only when nothing was removed.
  for (size_t i = 1; i < components_.size();) {
    if (components_[i]->destroying_)
      components_.erase(components_.begin() + static_cast<long>(i));
    else
      ++i;
  }
}

GameObject* GameObject::Create(const std::string& n, Transform* parent) {
  return Runtime::Current().CreateGameObject(n, parent);
}

GameObject* GameObject::Find(const std::string& nameOrPath) { return Runtime::Current().Find(nameOrPath); }

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
  std::vector<GameObject*> r;
  for (GameObject* g : Runtime::Current().AllObjects())
    if (g->activeInHierarchy() && g->tag == t) r.push_back(g);
  return r;
}

// With several matches, the first active one in the order of AllObjects wins.
GameObject* GameObject::FindWithTag(const std::string& t) {
  for (GameObject* g : Runtime::Current().AllObjects())
    if (g->activeInHierarchy() && g->tag == t) return g;
  return nullptr;
}

}  // namespace engine
