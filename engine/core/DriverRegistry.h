#pragma once
// Verbs of the automation driver by name. The driver in apps/parking reads one JSON command per
// line and calls the verb named by its "cmd" field; modules register their own verbs here
// (REGISTER_DRIVER_VERB in a .cpp), so the driver needs no knowledge of them.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Archive.h"

namespace engine {

class Runtime;

/// A driver verb: takes the command object, answers a JSON object. Answer DriverError(...) on
/// bad arguments; an exception thrown by a verb is turned into an error answer by the driver.
using DriverVerb = std::function<Json(const Json& command, Runtime& rt)>;

/// The answer of a failed verb: {"ok": false, "error": message}.
Json DriverError(const std::string& message);
/// The answer of a successful verb with extra fields: {"ok": true, ...fields}.
Json DriverOk(Json fields = Json::object());

/// Registered driver verbs.
class DriverRegistry {
 public:
  /// Adds or replaces a verb; `help` is one line for docs and the "help" verb.
  static void Register(const std::string& name, DriverVerb verb, const std::string& help);
  /// The verb, or nullptr.
  static const DriverVerb* Find(const std::string& name);
  /// Every verb with its help line, sorted by name.
  static std::vector<std::pair<std::string, std::string>> List();
};

struct DriverVerbRegistrar {
  DriverVerbRegistrar(const char* name, DriverVerb verb, const char* help) {
    DriverRegistry::Register(name, std::move(verb), help);
  }
};

}  // namespace engine

#define PARKING_CONCAT_(a, b) a##b
#define PARKING_CONCAT(a, b) PARKING_CONCAT_(a, b)
/// REGISTER_DRIVER_VERB("name", "help", [](const Json& c, Runtime& rt) { ... });
#define REGISTER_DRIVER_VERB(name, help, ...) \
  static ::engine::DriverVerbRegistrar PARKING_CONCAT(driver_verb_, __LINE__)(name, __VA_ARGS__, help)
