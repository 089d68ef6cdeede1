/*
 * Drives a running game from JSON text, one command line in and one answer line out. Handle parses
 * the line and Run picks the verb: quit, help and waitFor are built in, and the others come from
 * the driver registry. waitFor steps the same runtime frame by frame until Holds says its
 * condition is met, and Holds in turn asks registered verbs for state, widgets and logs.
 * Exceptions thrown while a verb runs become error answers instead of ending the program.
 */
#include "apps/parking/Driver.h"

#include <exception>

#include "engine/core/DriverRegistry.h"
#include "engine/core/Layers.h"

namespace parking {

using engine::Json;

Driver::Driver(engine::Runtime& rt) : rt_(rt) {}

engine::GameObject* LookupObject(engine::Runtime& rt, const std::string& nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') != std::string::npos) {
    // "Menu/Panel/Ok" splits into the root "Menu" and the rest "Panel/Ok". Several roots may share
    // a name, so the search goes on to the next one when the rest is not found below the first.
    size_t slash = nameOrPath.find('/');
    std::string first = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    for (engine::GameObject* r : rt.roots())
      if (r->name == first && !r->IsDestroying())
        if (engine::Transform* t = r->transform()->Find(rest)) return t->gameObject();
    return nullptr;
  }
  // The wider search comes second, so an active object wins over an inactive one of the same name.
  if (engine::GameObject* g = rt.Find(nameOrPath)) return g;
  return rt.FindIncludingInactive(nameOrPath);
}

Json DescribeObject(const engine::GameObject* go) {
  auto v3 = [](engine::Vector3 v) { return Json::array({v.x, v.y, v.z}); };
  Json comps = Json::array();
  for (engine::Component* c : go->GetAllComponents()) {
    std::string t = c->TypeName();
    comps.push_back(t.empty() ? std::string("?") : t);
  }
  engine::Transform* tr = go->transform();
  return Json{{"name", go->name},
              {"path", tr->Path()},
              {"active", go->activeInHierarchy()},
              {"activeSelf", go->activeSelf()},
              {"layer", go->layer()},
              {"layerName", engine::LayerMask::LayerToName(go->layer())},
              {"tag", go->tag},
              {"position", v3(tr->position())},
              {"euler", v3(tr->eulerAngles())},
              {"scale", v3(tr->localScale())},
              {"children", tr->childCount()},
              {"components", comps}};
}

std::string Driver::Handle(const std::string& line) {
  // With exceptions turned off, bad text gives a discarded value, which is tested below.
  Json cmd = Json::parse(line, nullptr, false);
  Json answer;
  if (cmd.is_discarded() || !cmd.is_object())
    answer = engine::DriverError("a command is one JSON object per line, e.g. {\"cmd\":\"step\",\"frames\":1}");
  else
    answer = Run(cmd);
  // The id is echoed on errors too, so a client can match answers to commands.
  if (cmd.is_object() && cmd.contains("id")) answer["id"] = cmd["id"];
  // An indent of -1 keeps the answer on one line. Invalid UTF-8 is replaced because dump would
  // otherwise throw, and this call lies outside Run's try block.
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Driver::Run(const Json& cmd) {
  if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) return engine::DriverError("missing \"cmd\"");
  std::string verb = cmd["cmd"].get<std::string>();
  try {
    if (verb == "quit") {
      // Only sets a flag, so the quit command itself still gets its answer.
      quit_ = true;
      return engine::DriverOk();
    }
    if (verb == "help") {
      Json verbs = Json::object();
      for (auto& [name, help] : engine::DriverRegistry::List()) verbs[name] = help;
      verbs["quit"] = "ends the program";
      verbs["waitFor"] = "{object|gone|log|state+value|widget, timeout}: runs frames until the condition holds";
      return engine::DriverOk({{"verbs", verbs}});
    }
    if (verb == "waitFor") return WaitFor(cmd);
    const engine::DriverVerb* fn = engine::DriverRegistry::Find(verb);
    if (!fn) return engine::DriverError("unknown command \"" + verb + "\" (try {\"cmd\":\"help\"})");
    return (*fn)(cmd, rt_);
  } catch (const std::exception& e) {
    return engine::DriverError(verb + ": " + e.what());
  }
}

// Tests one condition, the first key present in the order below; further keys are ignored. what is
// filled for the timeout message.
bool Driver::Holds(const Json& c, std::string& what) {
  if (c.contains("object")) {
    std::string n = c["object"].get<std::string>();
    what = "object " + n;
    return rt_.Find(n) != nullptr;
  }
  if (c.contains("gone")) {
    std::string n = c["gone"].get<std::string>();
    what = "object " + n + " to go";
    return rt_.Find(n) == nullptr;
  }
  if (c.contains("state")) {
    std::string field = c["state"].get<std::string>();
    what = "state " + field + " = " + c.value("value", Json()).dump();
    const engine::DriverVerb* st = engine::DriverRegistry::Find("state");
    // Throws instead of answering false, so the caller hears at once rather than after the whole
    // timeout.
    if (!st) throw std::runtime_error("no \"state\" verb in this build");
    Json s = (*st)(Json{{"cmd", "state"}}, rt_);
    return s.contains("state") && s["state"].contains(field) && s["state"][field] == c["value"];
  }
  if (c.contains("widget")) {
    what = "widget " + c["widget"].dump() + " to show";
    const engine::DriverVerb* w = engine::DriverRegistry::Find("widget");
    if (!w) throw std::runtime_error("no \"widget\" verb in this build");
    Json args = c["widget"];
    args["cmd"] = "widget";
    Json s = (*w)(args, rt_);
    return s.value("ok", false) && s.value("shown", false);
  }
  if (c.contains("log")) {
    std::string text = c["log"].get<std::string>();
    what = "log line containing " + text;
    const engine::DriverVerb* lg = engine::DriverRegistry::Find("logs");
    if (!lg) return false;
    // Peeks, so polling leaves the lines in place. Lines logged before the wait began and not yet
    // cleared count as well.
    Json s = (*lg)(Json{{"cmd", "logs"}, {"peek", true}}, rt_);
    for (auto& l : s["lines"])
      if (l["text"].get<std::string>().find(text) != std::string::npos) return true;
    return false;
  }
  throw std::runtime_error("waitFor needs one of object, gone, state (+ value), widget, log");
}

Json Driver::WaitFor(const Json& c) {
  double timeout = c.value("timeout", 10.0);
  if (!(timeout >= 0) || timeout > 3600) return engine::DriverError("waitFor: timeout must be 0-3600 seconds");
  // Measured in unscaled time, so slowing down the game's time scale does not stretch the timeout.
  double start = rt_.unscaledTime;
  int frames = 0;
  std::string what;
  // The condition is tested before any frame runs: one that already holds answers 0 frames, and a
  // timeout of 0 is a single check.
  while (!Holds(c, what)) {
    if (rt_.unscaledTime - start >= timeout)
      return engine::DriverError("waitFor: timeout after " + std::to_string(timeout) + " s waiting for " + what);
    rt_.Step(1);
    ++frames;
  }
  return engine::DriverOk({{"frames", frames}, {"seconds", rt_.unscaledTime - start}});
}

}  // namespace parking
