/*
 * Keeps driver verbs in one map shared by the whole program. Registration fills it; Run finds a
 * verb's entry and calls it, which answers the argument check's error or, once that passes, the
 * verb's own result. The map has no lock.
 */
#include "engine/core/DriverRegistry.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, DriverCommand>& Verbs() {
  // Built on first call, so registrars running during static initialisation in other .cpp files
  // find it ready.
  static std::map<std::string, DriverCommand> v;
  return v;
}
}  // namespace

Json DriverError(const std::string& message) { return Json{{"ok", false}, {"error", message}}; }

Json DriverOk(Json fields) {
  Json j = fields.is_object() ? std::move(fields) : Json::object();
  // Set last, so an "ok" among the fields cannot change the answer.
  j["ok"] = true;
  return j;
}

void DriverRegistry::Register(const std::string& name, DriverArgSpec args, DriverVerb verb, const std::string& help) {
  // Replacing a verb keeps its map node: pointers from Find and Arguments stay valid and see the
  // new content.
  Verbs()[name] = {name, std::move(args), std::move(verb), help};
}

Json DriverCommand::operator()(const Json& command, Runtime& rt) const {
  DriverArgs checked(args, command, name);
  if (!checked) return checked.Error();
  return verb(checked, rt);
}

const DriverCommand* DriverRegistry::Find(const std::string& name) {
  auto it = Verbs().find(name);
  return it == Verbs().end() ? nullptr : &it->second;
}

bool DriverRegistry::Has(const std::string& name) { return Verbs().count(name) != 0; }

Json DriverRegistry::Run(const std::string& name, const Json& command, Runtime& rt) {
  auto it = Verbs().find(name);
  if (it == Verbs().end()) return DriverError("no \"" + name + "\" verb in this build");
  return it->second(command, rt);
}

const DriverArgSpec* DriverRegistry::Arguments(const std::string& name) {
  auto it = Verbs().find(name);
  return it == Verbs().end() ? nullptr : &it->second.args;
}

std::vector<std::pair<std::string, std::string>> DriverRegistry::List() {
  std::vector<std::pair<std::string, std::string>> r;
  for (auto& kv : Verbs()) r.emplace_back(kv.first, kv.second.help);
  return r;
}

}  // namespace engine
