#pragma once
// Base of everything that lives in a scene (game objects and components), and Ref<T>, a weak
// reference that turns false once its object has been destroyed.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Shared liveness flag of one engine object; outlives the object itself.
struct ObjectLife {
  bool alive = true;
};

/// An engine object with an id and a liveness flag. Not copyable.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique id within the process, never reused.
  uint64_t GetInstanceID() const { return id_; }
  /// False once destruction has begun (also while OnDestroy runs).
  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<ObjectLife>& Life() const { return life_; }

 protected:
  friend class Runtime;
  void MarkDead() { life_->alive = false; }

 private:
  uint64_t id_;
  std::shared_ptr<ObjectLife> life_;
};

/// Weak reference to an engine object: compares to null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : p_(p), life_(p ? p->Life() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& o) : p_(o.Raw()), life_(o.LifeBlock()) {}

  /// The object, or nullptr when none or destroyed.
  T* Get() const { return life_ && life_->alive ? p_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator!=(const Ref& o) const { return Get() != o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }
  bool operator!=(const T* o) const { return Get() != o; }
  void Reset() {
    p_ = nullptr;
    life_.reset();
  }
  T* Raw() const { return p_; }
  const std::shared_ptr<ObjectLife>& LifeBlock() const { return life_; }

 private:
  T* p_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
