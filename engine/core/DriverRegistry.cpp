/*
 * Keeps the driver's verbs and their help lines in one table ordered by name, and builds the
 * success and error answers that verbs return.
 */
#include "engine/core/DriverRegistry.h"

#include <map>

namespace engine {
namespace {
struct Entry {
  DriverVerb verb;
  std::string help;
};
// Built on first use, because registrars run during static initialisation.
std::map<std::string, Entry>& Verbs() {
  static std::map<std::string, Entry> v;
  return v;
}
}  // namespace

Json DriverError(const std::string& message) { return Json{{"ok", false}, {"error", message}}; }

Json DriverOk(Json fields) {
  // Anything but an object is dropped. Setting "ok" afterwards overrides a field of that name.
  Json j = fields.is_object() ? std::move(fields) : Json::object();
  j["ok"] = true;
  return j;
}

void DriverRegistry::Register(const std::string& name, DriverVerb verb, const std::string& help) {
  Verbs()[name] = {std::move(verb), help};
}

const DriverVerb* DriverRegistry::Find(const std::string& name) {
  auto it = Verbs().find(name);
  // The pointer leads into the map, so it stays valid when other verbs are added.
  return it == Verbs().end() ? nullptr : &it->second.verb;
}

std::vector<std::pair<std::string, std::string>> DriverRegistry::List() {
  std::vector<std::pair<std::string, std::string>> r;
  for (auto& kv : Verbs()) r.emplace_back(kv.first, kv.second.help);
  return r;
}

}  // namespace engine
