#pragma once
// The automation driver: one JSON command per line in, one JSON answer per line out. Verbs
// come from engine::DriverRegistry; the driver itself handles "quit", "help" and "waitFor".

#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Runtime.h"

namespace parking {

class RunRecorder;

/// Runs driver commands against a Runtime.
class Driver {
 public:
  explicit Driver(engine::Runtime& rt);
  /// Handles one command line and answers one JSON line (never throws). Every line gets its
  /// answer: a blank line, a NUL byte or too deep a nesting is an error answer.
  std::string Handle(const std::string& line);
  /// Handles one parsed command.
  engine::Json Run(const engine::Json& command);
  /// True once "quit" was received.
  bool quitRequested() const { return quit_; }
  /// The recording of this run (`--record`), told of every command a verb runs; or none.
  void SetRecorder(RunRecorder* recorder) { recorder_ = recorder; }

 private:
  engine::Json WaitFor(const engine::Json& command);
  engine::Json Help() const;
  engine::Runtime& rt_;
  bool quit_ = false;
  RunRecorder* recorder_ = nullptr;
};

/// The object a driver command names: a path "A/B" from a root, else the first active object of
/// that name, else the first inactive one.
engine::GameObject* LookupObject(engine::Runtime& rt, const std::string& nameOrPath);
/// An object's description: name, path, active flags, layer, tag, world pose, local scale,
/// component types, and where it is on the screen through the main camera.
engine::Json DescribeObject(const engine::GameObject* go);
/// Seconds one frame of `step` and `advance` lasts (the fixed frame time, else 1/60 s).
double DriverFrameSeconds(const engine::Runtime& rt);

}  // namespace parking
