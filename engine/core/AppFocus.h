#pragma once
// Whether the game has the player's attention: the window front end (a desktop window losing
// focus or being minimised, a browser tab being hidden) and the driver report changes here, and
// game code listens. Kept in this header alone, like the other small services.

#include <functional>
#include <map>

#include "engine/core/RunTape.h"
#include "engine/core/Runtime.h"

namespace engine {

/// The focus state of one world (Runtime::Service<AppFocus>()); focused at start.
class AppFocus : public RuntimeService {
 public:
  explicit AppFocus(Runtime&) {}

  bool focused() const { return focused_; }
  /// Reports a change; listeners run only when the state really changes, in order of addition.
  void SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    RunTape::NoteFocus(focused);
    auto copy = listeners_;  // a listener may remove itself
    for (auto& [handle, fn] : copy)
      if (listeners_.count(handle) && fn) fn(focused);
  }
  /// Adds a listener of changes; answers a handle for Unsubscribe.
  int Subscribe(std::function<void(bool)> listener) {
    listeners_[next_] = std::move(listener);
    return next_++;
  }
  /// Removes a listener; an unknown handle is ignored.
  void Unsubscribe(int handle) { listeners_.erase(handle); }

 private:
  bool focused_ = true;
  std::map<int, std::function<void(bool)>> listeners_;
  int next_ = 1;
};

}  // namespace engine
