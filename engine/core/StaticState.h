#pragma once
// Class-wide game state registers a reset here; loading a scene (and every new Runtime) runs
// all resets, so the class initialisers hold again and every test starts clean.

#include <functional>

namespace engine {

class StaticState {
 public:
  /// Registers a function that restores some class-wide fields to their initial values.
  static void Register(std::function<void()> reset);
  /// Runs every registered reset, in registration order.
  static void ResetAll();
};

/// Declare one at namespace scope in a .cpp to register a reset: `static StaticReset r([] { ... });`
struct StaticReset {
  explicit StaticReset(std::function<void()> reset) { StaticState::Register(std::move(reset)); }
};

}  // namespace engine
