#pragma once
// The single-instance rule of managers and panels: the first component of a type registers
// itself; a second one destroys its own scene object.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace ui {

/// Base of every manager and panel that exists once. T is the derived class itself.
template <class T>
class Singleton : public engine::Component {
 public:
  /// The registered instance, or nullptr.
  static T* Instance() { return instance; }

  /// Creation hook: registers this component, or destroys this object when another instance
  /// is already registered. Overrides must call it first.
  void Awake() override {
    if (instance && instance != static_cast<T*>(this)) {
      engine::Runtime::Current().Destroy(gameObject());
      return;
    }
    instance = static_cast<T*>(this);
  }
  /// Destruction hook: clears the registration when it is this component.
  void OnDestroy() override {
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }

 protected:
  static inline T* instance = nullptr;
};

}  // namespace ui
