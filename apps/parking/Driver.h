#pragma once
// The automation driver: one JSON command per line in, one JSON answer per line out. Verbs
// come from engine::DriverRegistry; the driver itself handles "quit", "help" and "waitFor".

#include <string>

#include "engine/core/Archive.h"
#include "engine/core/Runtime.h"

namespace parking {

/// Runs driver commands against a Runtime.
class Driver {
 public:
  explicit Driver(engine::Runtime& rt);
  /// Handles one command line and answers one JSON line (never throws).
  std::string Handle(const std::string& line);
  /// Handles one parsed command.
  engine::Json Run(const engine::Json& command);
  /// True once "quit" was received.
  bool quitRequested() const { return quit_; }

 private:
  engine::Json WaitFor(const engine::Json& command);
  bool Holds(const engine::Json& command, std::string& what);
  engine::Runtime& rt_;
  bool quit_ = false;
};

/// The object a driver command names: a path "A/B" from a root, else the first active object of
/// that name, else the first inactive one.
engine::GameObject* LookupObject(engine::Runtime& rt, const std::string& nameOrPath);
/// An object's description: name, path, active flags, layer, tag, pose, component types.
engine::Json DescribeObject(const engine::GameObject* go);

}  // namespace parking
