#pragma once
// Components: the behaviour attached to game objects, with the engine's lifecycle callbacks,
// resumable routines and named messages.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Archive;
class Collider;
struct Collision;

/// Base of every component. Lifecycle order: Awake (created, object active) -> OnEnable ->
/// Start (once, before the first frame it takes part in) -> FixedUpdate (every 0.02 s physics
/// step) / Update (every frame) / LateUpdate (after the frame) -> OnDisable -> OnDestroy.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  /// The owning object's name.
  const std::string& name() const;
  /// Whether this component takes part in the lifecycle; changing it runs OnEnable/OnDisable.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  /// Enabled and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;
  /// Registered type name (from the component registry), or "".
  virtual const char* TypeName() const { return ""; }

  // Lifecycle callbacks. The engine calls them; game code overrides them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// Physics: a collider of this object began touching another (not a trigger).
  virtual void OnCollisionEnter(const Collision& collision) {}
  /// Physics: this object's collider entered a trigger volume, or another collider entered this one's.
  virtual void OnTriggerEnter(Collider* other) {}

  /// Reads or writes the serialised fields by name (scene and template files, clones, the driver).
  virtual void Serialize(Archive& ar) {}

  /// Starts a resumable routine owned by this component; it runs at once until its first wait.
  /// Refused (with an error line) when the object is inactive.
  RoutineHandle StartCoroutine(Routine routine);
  /// Stops one routine of this component; a stopped or finished handle is ignored.
  void StopCoroutine(RoutineHandle handle);
  /// Stops every routine this component owns.
  void StopAllCoroutines();

  /// Accepts the named message (GameObject::SendMessage) with an optional text argument.
  void RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler);
  /// Delivers a message if this component registered the method; true when it did.
  bool ReceiveMessage(const std::string& method, const std::string& argument);

  // Engine bookkeeping (used by GameObject and Runtime).
  bool awoken_ = false;
  bool started_ = false;
  bool destroying_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable yet

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  std::vector<std::pair<std::string, std::function<void(const std::string&)>>> messages_;
};

}  // namespace engine
