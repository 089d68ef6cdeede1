#pragma once
// Starts the real game program with --headless --drive and talks to it over pipes: the way
// end-to-end tests play the game.

#include <string>
#include <vector>

#include "engine/core/Archive.h"

namespace testsupport {

/// A running `parking --headless --drive` process.
class DrivenGame {
 public:
  /// Starts the program with these extra arguments (for example --scene, --data-dir).
  explicit DrivenGame(const std::vector<std::string>& args);
  ~DrivenGame();
  DrivenGame(const DrivenGame&) = delete;
  DrivenGame& operator=(const DrivenGame&) = delete;

  /// Sends one command and waits for its answer line (an error answer if the program died).
  engine::Json Send(const engine::Json& command);
  /// Sends a raw line (to test bad input) and answers the raw reply line.
  std::string SendLine(const std::string& line);
  /// Writes one command line without waiting for its answer (the answer is read by the next
  /// Send, or never when the program is killed first). False when the line could not be written.
  bool Post(const engine::Json& command);
  /// Whether an answer line has arrived (or the program closed its output) within `ms`.
  bool AnswerWaiting(int ms);
  /// Closes standard input and waits; answers the exit status (-1 if it did not exit in time).
  int Close();
  /// Kills the program with SIGKILL at once and waits for it; answers 128 + the signal, or the
  /// exit status when it had ended already.
  int Kill();
  /// The program's process id (-1 once it has been waited for).
  int Pid() const { return pid_; }

 private:
  int pid_ = -1;
  int in_ = -1;   // our end of the program's standard input
  int out_ = -1;  // our end of its standard output
  std::string buffer_;
};

/// Path of the built game program.
std::string GameBinary();

}  // namespace testsupport
