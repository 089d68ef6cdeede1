#pragma once
// A copyable callable wrapper like std::function that keeps small callables (up to Capacity
// bytes: a lambda capturing a few pointers, a std::string or a std::function) inside itself, so
// that storing a callback in a pooled record allocates nothing. Larger callables still work;
// they are kept on the heap.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 48>
class InlineFunction;

/// Callable of signature R(A...) with Capacity bytes of inline storage. Calling an empty one does
/// nothing and answers R{}.
template <class R, class... A, std::size_t Capacity>
class InlineFunction<R(A...), Capacity> {
 public:
  InlineFunction() noexcept = default;
  InlineFunction(std::nullptr_t) noexcept {}

  /// Wraps any copyable callable; a null function pointer or an empty std::function stays empty.
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, A...>>>
  InlineFunction(F&& f) {
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || IsStdFunction<D>::value) {
      if (!f) return;
    }
    if constexpr (FitsInline<D>()) {
      ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
      ops_ = &InlineOps<D>::table;
    } else {
      *reinterpret_cast<D**>(buf_) = new D(std::forward<F>(f));
      ops_ = &HeapOps<D>::table;
    }
  }

  InlineFunction(const InlineFunction& o) : ops_(o.ops_) {
    if (ops_) ops_->copy(buf_, o.buf_);
  }
  InlineFunction(InlineFunction&& o) noexcept : ops_(o.ops_) {
    if (ops_) ops_->move(buf_, o.buf_);
    o.ops_ = nullptr;
  }
  InlineFunction& operator=(const InlineFunction& o) {
    if (this != &o) {
      InlineFunction tmp(o);
      *this = std::move(tmp);
    }
    return *this;
  }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      ops_ = o.ops_;
      if (ops_) ops_->move(buf_, o.buf_);
      o.ops_ = nullptr;
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~InlineFunction() { Reset(); }

  /// Calls the wrapped callable (nothing, answering R{}, when empty).
  R operator()(A... args) const {
    if (!ops_) {
      if constexpr (std::is_void_v<R>)
        return;
      else
        return R{};
    }
    return ops_->invoke(const_cast<unsigned char*>(buf_), std::forward<A>(args)...);
  }
  explicit operator bool() const noexcept { return ops_ != nullptr; }
  /// Drops the callable (and what it captured).
  void Reset() noexcept {
    if (ops_) ops_->destroy(buf_);
    ops_ = nullptr;
  }
  /// True when the callable lives inside this object (no heap block).
  bool IsInline() const noexcept { return ops_ && ops_->isInline; }

  /// Whether a callable of type F is kept inline.
  template <class F>
  static constexpr bool FitsInline() {
    return sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;
  }

 private:
  template <class T>
  struct IsStdFunction : std::false_type {};
  template <class S>
  struct IsStdFunction<std::function<S>> : std::true_type {};

  struct Ops {
    R (*invoke)(void*, A&&...);
    void (*copy)(void* dst, const void* src);
    void (*move)(void* dst, void* src);
    void (*destroy)(void*);
    bool isInline;
  };
  template <class F>
  struct InlineOps {
    static R Invoke(void* p, A&&... args) { return std::invoke(*static_cast<F*>(p), std::forward<A>(args)...); }
    static void Copy(void* dst, const void* src) { ::new (dst) F(*static_cast<const F*>(src)); }
    static void Move(void* dst, void* src) {
      ::new (dst) F(std::move(*static_cast<F*>(src)));
      static_cast<F*>(src)->~F();
    }
    static void Destroy(void* p) { static_cast<F*>(p)->~F(); }
    static constexpr Ops table{&Invoke, &Copy, &Move, &Destroy, true};
  };
  template <class F>
  struct HeapOps {
    static F*& Ptr(void* p) { return *static_cast<F**>(p); }
    static R Invoke(void* p, A&&... args) { return std::invoke(*Ptr(p), std::forward<A>(args)...); }
    static void Copy(void* dst, const void* src) { *static_cast<F**>(dst) = new F(**static_cast<F* const*>(src)); }
    static void Move(void* dst, void* src) {
      *static_cast<F**>(dst) = Ptr(src);
      Ptr(src) = nullptr;
    }
    static void Destroy(void* p) { delete Ptr(p); }
    static constexpr Ops table{&Invoke, &Copy, &Move, &Destroy, false};
  };

  alignas(std::max_align_t) unsigned char buf_[Capacity < sizeof(void*) ? sizeof(void*) : Capacity];
  const Ops* ops_ = nullptr;
};

/// A callback without arguments or result (timers, tween callbacks, delayed calls).
using Action = InlineFunction<void()>;

}  // namespace engine
