#pragma once
// A pool of plain records (tween records, timers, any T): records are made on demand, handed
// out, given back and handed out again, so that once the pool is warm nothing is allocated.
// The pool owns every record it ever made; pointers stay valid for the pool's lifetime.

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Owning pool of records of type T. Not thread-safe (the game runs on one thread).
template <class T>
class ObjectPool {
 public:
  /// Called on a record when it comes back (to drop what it holds); may be empty.
  using ResetFn = std::function<void(T&)>;

  ObjectPool() = default;
  explicit ObjectPool(ResetFn reset) : reset_(std::move(reset)) {}
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  /// A record from the pool: the one given back last, or a new one when none is free.
  T* Take() {
    if (free_.empty()) Grow(1);
    T* r = free_.back();
    free_.pop_back();
    return r;
  }
  /// Gives a record back (it must come from this pool and not be free already).
  void Give(T* r) {
    if (!r) return;
    if (reset_) reset_(*r);
    free_.push_back(r);
  }
  /// Makes records until at least `count` exist, so that the next takes allocate nothing.
  void Warm(int count) {
    if (count > Size()) Grow(count - Size());
  }
  /// Records made so far (free or handed out).
  int Size() const { return static_cast<int>(all_.size()); }
  /// Records ready to be handed out.
  int FreeCount() const { return static_cast<int>(free_.size()); }
  /// Every record made so far, in order of making.
  const std::vector<std::unique_ptr<T>>& all() const { return all_; }

 private:
  void Grow(int n) {
    // Grows geometrically so that a pool that keeps growing makes few allocations.
    int add = std::max(n, Size() / 2);
    all_.reserve(all_.size() + add);
    free_.reserve(all_.size() + add);
    for (int i = 0; i < add; ++i) {
      all_.push_back(std::make_unique<T>());
      free_.push_back(all_.back().get());
    }
  }

  ResetFn reset_;
  std::vector<std::unique_ptr<T>> all_;
  std::vector<T*> free_;
};

}  // namespace engine
