#pragma once
// The advertising service's extra conditions for interstitial adverts: game code adds a
// condition while it wants a say, and the advertising manager shows an interstitial only when
// every condition agrees. (Interstitials themselves do nothing on this platform.) Kept in this
// header alone, so the game flow can use it without linking the platform module.

#include <functional>
#include <map>

#include "engine/core/Runtime.h"

namespace platform {

/// The extra interstitial-ready conditions of one world (Runtime::Service<InterstitialConditions>()).
class InterstitialConditions : public engine::RuntimeService {
 public:
  explicit InterstitialConditions(engine::Runtime&) {}

  /// Adds a condition; answers a handle for Remove.
  int Add(std::function<bool()> condition) {
    conditions_[next_] = std::move(condition);
    return next_++;
  }
  /// Removes a condition; an unknown handle is ignored.
  void Remove(int handle) { conditions_.erase(handle); }
  /// True when every condition answers true (each is asked, in order of addition).
  bool AllMet() const {
    bool all = true;
    for (auto& [handle, condition] : conditions_)
      if (condition && !condition()) all = false;
    return all;
  }
  /// Number of conditions in the list.
  int Count() const { return static_cast<int>(conditions_.size()); }

 private:
  std::map<int, std::function<bool()>> conditions_;
  int next_ = 1;
};

}  // namespace platform
