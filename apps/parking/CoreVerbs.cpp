// The driver verbs of the engine core: frames, objects, fields, messages, logs, scenes.

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DriverRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

#include "apps/parking/Driver.h"
#include "apps/parking/DriverLog.h"

namespace parking {
namespace {

using engine::DriverError;
using engine::DriverOk;
using engine::Json;
using engine::Runtime;

// The shared answer of step, advance and time. The first two build it after their frames have run,
// so the caller sees the clock as it now stands.
Json Clock(Runtime& rt) { return Json{{"frame", rt.frameCount}, {"time", rt.time}, {"unscaledTime", rt.unscaledTime}}; }

// An empty type means the Transform. Other names must equal TypeName exactly, and when an object
// has several components of one type the first is taken. Answers null when none matches.
engine::Component* FindComponent(engine::GameObject* go, const std::string& type) {
  if (type == "Transform" || type.empty()) return go->transform();
  for (engine::Component* c : go->GetAllComponents())
    if (type == c->TypeName()) return c;
  return nullptr;
}

REGISTER_DRIVER_VERB("step", "{frames}: runs that many frames (default 1)", [](const Json& c, Runtime& rt) {
  // A field of the wrong JSON type makes value() throw, which Driver::Run turns into an error
  // answer; the verbs here rely on that instead of checking types. Zero frames is allowed and just
  // answers the clock.
  int n = c.value("frames", 1);
  if (n < 0 || n > 1000000) return DriverError("step: frames must be 0-1000000");
  rt.Step(n);
  return DriverOk(Clock(rt));
});

REGISTER_DRIVER_VERB("advance", "{seconds}: runs frames until that much time has passed",
                     [](const Json& c, Runtime& rt) {
                       double s = c.value("seconds", 0.0);
                       // Written as a negated comparison so that NaN is refused as well; s < 0
                       // would let it through.
                       if (!(s >= 0) || s > 86400) return DriverError("advance: seconds must be 0-86400");
                       rt.Advance(s);
                       return DriverOk(Clock(rt));
                     });

REGISTER_DRIVER_VERB("time", "the game clock: frame, time, unscaledTime",
                     [](const Json&, Runtime& rt) { return DriverOk(Clock(rt)); });

REGISTER_DRIVER_VERB("find", "{name | path}: the objects of that name (active or not), or at that path",
                     [](const Json& c, Runtime& rt) {
                       // When both are given, path wins and name is ignored.
                       std::string key = c.contains("path") ? c.value("path", "") : c.value("name", "");
                       if (key.empty()) return DriverError("find: give a name or a path");
                       Json list = Json::array();
                       // The slash decides how the key is read, not the field it came in:
                       // "Menu/Ok" given as a name is still followed as a path. A path gives at
                       // most one object, a plain name gives all that share it. Finding nothing is
                       // a success with an empty list, unlike in get and set.
                       if (key.find('/') != std::string::npos) {
                         if (engine::GameObject* g = LookupObject(rt, key)) list.push_back(DescribeObject(g));
                       } else {
                         for (engine::GameObject* g : rt.AllObjects())
                           if (g->name == key) list.push_back(DescribeObject(g));
                       }
                       return DriverOk({{"objects", list}});
                     });

REGISTER_DRIVER_VERB("get", "{object, component, field}: a serialised field (or all fields) of a component",
                     [](const Json& c, Runtime& rt) {
                       std::string name = c.value("object", "");
                       engine::GameObject* go = LookupObject(rt, name);
                       if (!go) return DriverError("get: no object \"" + name + "\"");
                       std::string type = c.value("component", "Transform");
                       engine::Component* comp = FindComponent(go, type);
                       if (!comp) return DriverError("get: \"" + name + "\" has no component " + type);
                       Json fields = Json::object();
                       engine::ArchiveContext ctx;
                       ctx.root = go;
                       // With false the component's Serialize writes its fields into the JSON; set
                       // passes true to run the same method the other way.
                       engine::Archive ar(fields, false, &ctx);
                       comp->Serialize(ar);
                       // Added by hand after Serialize, so it appears in the full listing and can
                       // also be asked for as a single field.
                       fields["enabled"] = comp->enabled();
                       if (!c.contains("field")) return DriverOk({{"fields", fields}});
                       std::string f = c["field"].get<std::string>();
                       if (!fields.contains(f)) return DriverError("get: " + type + " has no field " + f);
                       return DriverOk({{"value", fields[f]}});
                     });

REGISTER_DRIVER_VERB("set", "{object, component, field, value}: writes one serialised field",
                     [](const Json& c, Runtime& rt) {
                       std::string name = c.value("object", "");
                       engine::GameObject* go = LookupObject(rt, name);
                       if (!go) return DriverError("set: no object \"" + name + "\"");
                       std::string type = c.value("component", "Transform");
                       engine::Component* comp = FindComponent(go, type);
                       if (!comp) return DriverError("set: \"" + name + "\" has no component " + type);
                       if (!c.contains("field") || !c.contains("value"))
                         return DriverError("set: give field and value");
                       std::string f = c["field"].get<std::string>();
                       // Wraps the value under its field name, the same layout get reads from, so
                       // that the component's own Serialize can take it in.
                       Json fields = Json{{f, c["value"]}};
                       engine::ArchiveContext ctx;
                       ctx.root = go;
                       ctx.source = "driver";
                       engine::Archive ar(fields, true, &ctx);
                       comp->Serialize(ar);
                       ctx.RunFixups();
                       // The error count is read only after the fixups have run, so trouble noted
                       // in either step makes the command fail.
                       if (ctx.errors) return DriverError("set: " + type + "." + f + " refused the value");
                       return DriverOk();
                     });

REGISTER_DRIVER_VERB("setActive", "{object, active}: activates or deactivates an object",
                     [](const Json& c, Runtime& rt) {
                       // LookupObject falls back to inactive objects, which this verb needs:
                       // otherwise a deactivated object could not be switched on again by name.
                       // Leaving out active means true.
                       engine::GameObject* go = LookupObject(rt, c.value("object", ""));
                       if (!go) return DriverError("setActive: no such object");
                       go->SetActive(c.value("active", true));
                       return DriverOk();
                     });

REGISTER_DRIVER_VERB("message", "{object, method, argument}: sends a message to a named scene object",
                     [](const Json& c, Runtime& rt) {
                       std::string name = c.value("object", "");
                       engine::GameObject* go = LookupObject(rt, name);
                       if (!go) return DriverError("message: no object \"" + name + "\"");
                       std::string method = c.value("method", "");
                       if (method.empty()) return DriverError("message: give a method");
                       // The argument travels as text, so a bare number such as 5 has to be sent
                       // as "5"; the unquoted form ends in an error answer. A false result means
                       // the object did not take the message.
                       if (!go->SendMessage(method, c.value("argument", ""), false))
                         return DriverError("message: \"" + name + "\" takes no message " + method);
                       return DriverOk();
                     });

REGISTER_DRIVER_VERB("logs", "{level?, peek?}: log lines since the last call (peek keeps them)",
                     [](const Json& c, Runtime& rt) {
                       auto& lg = rt.Service<DriverLog>();
                       Json lines = Json::array();
                       std::string min = c.value("level", "info");
                       // Ranks the names so that a minimum can be compared: "error" gives 2 and
                       // lets errors and exceptions through. An unknown name gives 0, which keeps
                       // every line. The ranks have to follow the order of the log's level enum,
                       // because the next lines compare them with its raw value.
                       int minLevel = min == "warning" ? 1 : min == "error" ? 2 : min == "exception" ? 3 : 0;
                       for (auto& l : lg.lines())
                         if (static_cast<int>(l.level) >= minLevel)
                           lines.push_back({{"level", engine::Log::LevelName(l.level)}, {"text", l.text}});
                       // Clears the whole store, including lines the level filter has just left
                       // out of the answer. waitFor peeks for this reason, so that its polling
                       // does not use up lines a later call wants.
                       if (!c.value("peek", false)) lg.Clear();
                       return DriverOk({{"lines", lines}});
                     });

REGISTER_DRIVER_VERB("scene", "{name?}: loads a scene now, or answers the active scene's name",
                     [](const Json& c, Runtime& rt) {
                       if (c.contains("name")) {
                         // Loads before the answer is built, so the name returned below is that of
                         // the scene active after the load.
                         if (!rt.LoadSceneNow(c["name"].get<std::string>()))
                           return DriverError("scene: could not load " + c["name"].get<std::string>());
                       }
                       return DriverOk({{"scene", rt.activeSceneName()}});
                     });

REGISTER_DRIVER_VERB("components", "the component types the program knows", [](const Json&, Runtime&) {
  return DriverOk({{"types", engine::ComponentRegistry::Names()}});
});

}  // namespace
}  // namespace parking
