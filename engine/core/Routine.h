#pragma once
// Resumable routines as C++20 coroutines. A routine is a member function returning Routine
// that waits with `co_await`:
//
//   Routine Blink() {
//     co_await WaitForSeconds(0.5f);   // game clock
//     co_await NextFrame{};            // one frame
//     co_await WaitForFixedUpdate{};   // after the next physics step
//     co_await WaitForEndOfFrame{};    // after the frame was drawn
//     co_await other;                  // a RoutineHandle: until that routine ends
//     co_await Child();                // a Routine: start it on the same owner and wait for it
//   }
//   StartCoroutine(Blink());
//
// Lambdas that capture must not be coroutines (the captures die with the lambda object): use a
// member function, or pass values as parameters.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/Coroutine.h"

namespace engine {

class Component;
class RoutineScheduler;
struct RoutineRecord;

/// What a suspended routine waits for.
enum class RoutineWait : uint8_t { None, Seconds, Frame, FixedStep, EndOfFrame, Routine, Until, Child };

/// The coroutine type of every routine.
class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    // Routine frames come from a pool of their own: a car's bounce or exit route starts several
    // routines, and a warm game should not go to the heap for them.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();
  /// Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

  // A Routine awaited inside another routine runs as its child on the same owner.
  bool await_ready() const noexcept { return false; }
  bool await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

/// A started routine; stays valid (and false) after the routine ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineScheduler* s, uint64_t id) : scheduler_(s), id_(id) {}
  /// True while the routine has not finished and was not stopped.
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  uint64_t id() const { return id_; }

  bool await_ready() const noexcept { return !IsRunning(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  RoutineScheduler* scheduler_ = nullptr;
  uint64_t id_ = 0;
};

/// Waits the given seconds of game clock (at least one frame).
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits until the next frame's routine pass (after Update).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits for the end of the next physics step (after its contacts were delivered).
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits until the end of the current frame (after drawing).
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Waits, checking once per frame, until the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
