#pragma once
// A first-in first-out queue on one growing ring buffer: once it has held n entries, pushing
// and popping up to n entries allocates nothing (unlike std::deque, which allocates and frees
// blocks as it moves).

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

/// FIFO queue of T (T default-constructible and movable).
template <class T>
class RingQueue {
 public:
  /// Adds an entry at the back.
  void PushBack(T value) {
    if (size_ == buf_.size()) Grow();
    buf_[(head_ + size_) % buf_.size()] = std::move(value);
    ++size_;
  }
  /// Removes and answers the entry at the front (the queue must not be empty).
  T PopFront() {
    T v = std::move(buf_[head_]);
    buf_[head_] = T{};
    head_ = (head_ + 1) % buf_.size();
    --size_;
    return v;
  }
  /// The entry at the front (the queue must not be empty).
  const T& Front() const { return buf_[head_]; }
  /// Entry i from the front.
  const T& operator[](size_t i) const { return buf_[(head_ + i) % buf_.size()]; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  /// Whether an entry equal to `value` is queued.
  bool Contains(const T& value) const {
    for (size_t i = 0; i < size_; ++i)
      if ((*this)[i] == value) return true;
    return false;
  }
  void Clear() {
    while (!empty()) PopFront();
  }

 private:
  void Grow() {
    std::vector<T> next(buf_.empty() ? 8 : buf_.size() * 2);
    for (size_t i = 0; i < size_; ++i) next[i] = std::move(buf_[(head_ + i) % buf_.size()]);
    buf_ = std::move(next);
    head_ = 0;
  }

  std::vector<T> buf_;
  size_t head_ = 0, size_ = 0;
};

}  // namespace engine
