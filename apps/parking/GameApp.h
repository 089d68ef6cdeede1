#pragma once
// The game program: makes the world from the command line and runs its loop (headless, driven
// by the automation driver, or in a window).

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "apps/parking/Driver.h"
#include "apps/parking/Options.h"
#include "apps/parking/RunRecorder.h"
#include "apps/parking/RunReplayer.h"
#include "engine/core/Runtime.h"

namespace engine {
class Window;
}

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
  /// Called by Setup() once the world's services exist, before the start scene loads (the web
  /// build tells the sound system which clips arrive later).
  void OnWorldMade(std::function<void(engine::Runtime&)> f) { worldMade_ = std::move(f); }
  /// Opens the window front end (or an offscreen surface) and attaches its renderer to the
  /// world; false with `error` when there is no window backend or no GL. Run() calls it for
  /// windowed runs and screenshots; the web build calls it after Setup().
  bool OpenWindow(bool offscreen, std::string& error);
  engine::Runtime& runtime() { return *rt_; }
  /// The automation driver (valid after Setup()).
  Driver& driver() { return *driver_; }

 private:
  int RunMode();
  int RunReplay();
  /// The data folder's files as a recording keeps them (before the game reads any).
  void KeepDataFiles(RunRecordHeader& header) const;
  /// The end of a recorded run: its end line, or the failure of its writing.
  int FinishRecording(int code);
  int RunDriverHeadless();
  int RunHeadless();
  int RunScreenshot();
  int RunWindowed();
  /// Windowed --drive: a reader thread queues standard input; the frame handles what arrived.
  void StartInputReader();
  void HandleQueuedCommands();
  Options options_;
  std::unique_ptr<engine::Runtime> rt_;
  std::unique_ptr<Driver> driver_;
  std::unique_ptr<engine::Window> window_;
  std::chrono::steady_clock::time_point lastTick_{};
  struct InputQueue {
    std::mutex mutex;
    std::deque<std::string> lines;
    std::atomic<bool> closed{false};
  };
  std::shared_ptr<InputQueue> input_;
  std::unique_ptr<RunRecorder> recorder_;
  uint64_t seed_ = 0;             // the seed the random source got
  int64_t replayStartTicks_ = 0;  // a replay: the recorded run's start, to the tick
  std::function<void(engine::Runtime&)> worldMade_;
};

}  // namespace parking
