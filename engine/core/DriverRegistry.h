#pragma once
// Verbs of the automation driver by name. The driver in apps/parking reads one JSON command per
// line and calls the verb named by its "cmd" field; modules register their own verbs here
// (REGISTER_DRIVER_VERB in a .cpp), so the driver needs no knowledge of them. Each verb declares
// its arguments (engine/core/DriverArgs.h); the registry checks a command against them before
// the verb runs.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/DriverArgs.h"

namespace engine {

class Runtime;

/// A driver verb: takes the checked arguments, answers a JSON object. Answer args.Fail(...) (or
/// DriverError) when the command cannot be done.
using DriverVerb = std::function<Json(const DriverArgs& args, Runtime& rt)>;

/// The answer of a failed verb: {"ok": false, "error": message}.
Json DriverError(const std::string& message);
/// The answer of a successful verb with extra fields: {"ok": true, ...fields}.
Json DriverOk(Json fields = Json::object());

/// A registered verb with its declared arguments. Calling it checks the command, then runs the verb.
struct DriverCommand {
  std::string name;
  DriverArgSpec args;
  DriverVerb verb;
  std::string help;
  Json operator()(const Json& command, Runtime& rt) const;
};

/// Registered driver verbs.
class DriverRegistry {
 public:
  /// Adds or replaces a verb; `help` is one line for docs and the "help" verb.
  static void Register(const std::string& name, DriverArgSpec args, DriverVerb verb, const std::string& help);
  /// Whether a verb of that name is registered.
  static bool Has(const std::string& name);
  /// The verb, or nullptr.
  static const DriverCommand* Find(const std::string& name);
  /// Checks `command` against the verb's arguments and runs it; an error answer for an unknown
  /// verb or refused arguments. Exceptions of the verb pass through (the driver turns them into
  /// an error answer).
  static Json Run(const std::string& name, const Json& command, Runtime& rt);
  /// The declared arguments of a verb, or nullptr.
  static const DriverArgSpec* Arguments(const std::string& name);
  /// Every verb with its help line, sorted by name.
  static std::vector<std::pair<std::string, std::string>> List();
};

struct DriverVerbRegistrar {
  DriverVerbRegistrar(const char* name, const char* help, DriverArgSpec args, DriverVerb verb) {
    DriverRegistry::Register(name, std::move(args), std::move(verb), help);
  }
};

}  // namespace engine

#define PARKING_CONCAT_(a, b) a##b
#define PARKING_CONCAT(a, b) PARKING_CONCAT_(a, b)
/// REGISTER_DRIVER_VERB("name", "help", DriverArgSpec(DriverArg::Int("frames", 0, 10).Default(1), ...),
///                      [](const DriverArgs& a, Runtime& rt) { ... });
/// (the arguments go inside DriverArgSpec(...) so their commas stay in one macro argument).
#define REGISTER_DRIVER_VERB(name, help, args, ...) \
  static ::engine::DriverVerbRegistrar PARKING_CONCAT(driver_verb_, __LINE__)(name, help, args, __VA_ARGS__)
