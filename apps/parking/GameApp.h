#pragma once
// The game program: makes the world from the command line and runs its loop (headless, driven
// by the automation driver, or in a window).

#include <memory>

#include "apps/parking/Driver.h"
#include "apps/parking/Options.h"
#include "engine/core/Runtime.h"

namespace parking {

/// One run of the game.
class GameApp {
 public:
  explicit GameApp(Options options);
  ~GameApp();
  /// Sets up and runs until the game ends; answers the process exit code.
  int Run();
  /// One pass of the loop: input, one frame, output. False once the program should end. The
  /// desktop loop calls it repeatedly; the web build hands it to the browser's frame callback.
  bool Tick();
  /// Makes the world from the options (log, clock, seed, data folder, start scene); Run() calls
  /// it first. The web build calls it itself and then hands Tick() to the browser.
  bool Setup();
  engine::Runtime& runtime() { return *rt_; }
  /// The automation driver (valid after Setup()).
  Driver& driver() { return *driver_; }

 private:
  int RunDriverHeadless();
  int RunHeadless();
  Options options_;
  std::unique_ptr<engine::Runtime> rt_;
  std::unique_ptr<Driver> driver_;
};

}  // namespace parking
