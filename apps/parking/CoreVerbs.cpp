// The driver verbs of the engine core: frames, the clock's speed, objects, fields, messages,
// logs, scenes, and a tap on an object as the main camera sees it.

#include <cmath>

#include "engine/core/AppFocus.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DriverRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

#include "apps/parking/Driver.h"
#include "apps/parking/DriverLog.h"

namespace parking {
namespace {

using engine::DriverArg;
using engine::DriverArgs;
using engine::DriverArgSpec;
using engine::DriverOk;
using engine::Json;
using engine::kDriverMaxFrames;
using engine::Runtime;

// The largest clock speed `timeScale` accepts; beyond it a physics step per frame runs away.
constexpr double kMaxTimeScale = 100;

// The common answer of step, advance, time and timeScale. Callers build it after their frames have
// run, so it shows the clock as the command left it.
Json Clock(Runtime& rt) {
  return Json{
      {"frame", rt.frameCount}, {"time", rt.time}, {"unscaledTime", rt.unscaledTime}, {"timeScale", rt.timeScale}};
}

// An empty type counts as the transform. Any other type must equal a component's TypeName exactly,
// case included, and the first match wins: a second component of the same type on one object
// cannot be reached through `get` or `set`.
engine::Component* FindComponent(engine::GameObject* go, const std::string& type) {
  if (type == "Transform" || type.empty()) return go->transform();
  for (engine::Component* c : go->GetAllComponents())
    if (type == c->TypeName()) return c;
  return nullptr;
}

// A component's serialised fields as `get` shows them, with its enabled switch.
Json FieldsOf(engine::GameObject* go, engine::Component* comp) {
  // The false makes the archive write into `fields`; `set` passes true to have the same Serialize
  // read from JSON. The names `get` shows are therefore the names `set` accepts.
  Json fields = Json::object();
  engine::ArchiveContext ctx;
  ctx.root = go;
  engine::Archive ar(fields, false, &ctx);
  comp->Serialize(ar);
  // Put in after Serialize, so this value replaces one the component may have written under the
  // same name.
  fields["enabled"] = comp->enabled();
  return fields;
}

// Quotes a name for an error text the JSON way: a quotation mark or line break inside it comes out
// escaped, and invalid UTF-8 is replaced, where a plain dump would throw.
std::string Quoted(const std::string& s) { return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace); }

REGISTER_DRIVER_VERB("step", "{frames}: runs that many frames (default 1)",
                     DriverArgSpec(DriverArg::Int("frames", 0, kDriverMaxFrames).Default(1)),
                     [](const DriverArgs& a, Runtime& rt) {
                       // The argument spec has already put in the default and held the number to 0
                       // up to kDriverMaxFrames, so it goes to Step without another check.
                       rt.Step(a.Int("frames"));
                       return DriverOk(Clock(rt));
                     });

// Works out the cost in frames before running any, so a command that is too long is refused as a
// whole and leaves the game where it was.
REGISTER_DRIVER_VERB("advance", "{seconds}: runs frames until that much time (unscaled) has passed",
                     DriverArgSpec(DriverArg::Number("seconds", 0).Required()), [](const DriverArgs& a, Runtime& rt) {
                       double s = a.Number("seconds");
                       double frameSeconds = DriverFrameSeconds(rt);
                       // Rounds up to whole frames. The small subtraction keeps a rounding error
                       // in the division from adding one: a quotient of 30.0000000001 still counts
                       // as 30, while 30.5 becomes 31. A frame length of zero or less counts as
                       // infinitely many frames, since time would never pass.
                       double frames = frameSeconds > 0 ? std::ceil(s / frameSeconds - 1e-9) : HUGE_VAL;
                       // Negated, so that a NaN is refused as well as a count over the limit. In
                       // the message, whole seconds are shown without a decimal point (7200, not
                       // 7200.0) and a count that is not finite reads "endless".
                       if (!(frames <= kDriverMaxFrames))
                         return a.Fail((s == std::floor(s) && s < 1e15 ? std::to_string(static_cast<long long>(s))
                                                                       : Json(s).dump()) +
                                       " s would run " +
                                       (std::isfinite(frames) ? std::to_string(static_cast<long long>(frames))
                                                              : std::string("endless")) +
                                       " frames; one command runs at most " + std::to_string(kDriverMaxFrames) +
                                       " (send several)");
                       rt.Advance(s);
                       return DriverOk(Clock(rt));
                     });

// Runs no frame, so a script can ask as often as it likes without moving the game.
REGISTER_DRIVER_VERB("time", "the game clock: frame, time, unscaledTime, timeScale", DriverArgSpec(),
                     [](const DriverArgs&, Runtime& rt) { return DriverOk(Clock(rt)); });

REGISTER_DRIVER_VERB("timeScale", "{value?}: sets how fast game time runs against real time (0 stops it); the clock",
                     DriverArgSpec(DriverArg::Number("value", 0, kMaxTimeScale)), [](const DriverArgs& a, Runtime& rt) {
                       // Without a value the verb only reports. The spec has already refused
                       // numbers below 0 or above kMaxTimeScale.
                       if (a.Has("value")) rt.timeScale = a.Float("value");
                       return DriverOk(Clock(rt));
                     });

REGISTER_DRIVER_VERB("focus",
                     "{focused?}: whether the game has the player's attention; false is a window losing focus "
                     "or a hidden browser tab, true the return (one frame runs after a change)",
                     DriverArgSpec(DriverArg::Bool("focused")), [](const DriverArgs& a, Runtime& rt) {
                       auto& focus = rt.Service<engine::AppFocus>();
                       // Without `focused` this is a plain query and no frame runs. With it a
                       // frame runs even when the value equals the present one, which a test
                       // counting frames has to allow for.
                       if (a.Has("focused")) {
                         focus.SetFocused(a.Bool("focused"));
                         // Gives the game a turn with the new focus before the answer is made.
                         rt.Step(1);
                       }
                       return DriverOk({{"focused", focus.focused()}});
                     });

// The safe area, as a phone's browser reports it: tests give a desktop run the insets of a phone
// with a notch and see the HUD move inside them.
Json SafeAreaAnswer() {
  // Both values are read back from Screen and not from the command's arguments, so a query and a
  // change answer in the same form with what the screen really holds.
  const engine::Screen::Insets in = engine::Screen::safeInsets();
  const engine::Rect safe = engine::Screen::SafeArea();
  return DriverOk({{"screen", {engine::Screen::width, engine::Screen::height}},
                   {"insets", {{"left", in.left}, {"top", in.top}, {"right", in.right}, {"bottom", in.bottom}}},
                   {"safeArea", {safe.x, safe.y, safe.width, safe.height}}});
}

REGISTER_DRIVER_VERB("safeArea",
                     "{left?, top?, right?, bottom?}: the screen's safe area; with any inset, sets all four "
                     "(pixels from each edge; those not given are 0) and runs one frame. Answers the screen "
                     "size, the insets and the safe area [x, y, width, height] (origin bottom-left)",
                     DriverArgSpec(DriverArg::Number("left", 0, 100000), DriverArg::Number("top", 0, 100000),
                                   DriverArg::Number("right", 0, 100000), DriverArg::Number("bottom", 0, 100000)),
                     [](const DriverArgs& a, Runtime& rt) {
                       // One inset is enough to replace all four: after {"top":90}, sending
                       // {"left":40} leaves a top of 0, not 90. Sending any single inset as 0
                       // clears them all. Without insets nothing changes and no frame runs.
                       if (a.Has("left") || a.Has("top") || a.Has("right") || a.Has("bottom")) {
                         auto get = [&](const char* n) { return a.Has(n) ? a.Float(n) : 0.0f; };
                         // The list is positional (left, top, right, bottom); two values swapped
                         // here would still compile and land on the wrong edges.
                         engine::Screen::SetSafeInsets({get("left"), get("top"), get("right"), get("bottom")});
                         rt.Step(1);
                       }
                       return SafeAreaAnswer();
                     });

REGISTER_DRIVER_VERB("find",
                     "{name | path}: the objects of that name (active or not), or at that path; world pose, "
                     "screen point",
                     DriverArgSpec(DriverArg::Text("name"), DriverArg::Text("path")),
                     [](const DriverArgs& a, Runtime& rt) {
                       // The two flags are equal when both arguments are given and when neither
                       // is, so this one test refuses both cases.
                       if (a.Has("name") == a.Has("path")) return a.Fail("give a name or a path (one of them)");
                       std::string key = a.Has("path") ? a.Text("path") : a.Text("name");
                       Json list = Json::array();
                       // The slash decides, not which argument was used. A `name` with a slash is
                       // looked up as a path and gives at most one object; a `path` without one,
                       // such as "HUD", is treated as a name and lists every object called that.
                       if (key.find('/') != std::string::npos) {
                         if (engine::GameObject* g = LookupObject(rt, key)) list.push_back(DescribeObject(g));
                       } else {
                         for (engine::GameObject* g : rt.AllObjects())
                           if (g->name == key) list.push_back(DescribeObject(g));
                       }
                       // Finding nothing is not an error: the answer is ok with an empty list, so
                       // a script can also use the verb to check that an object is absent.
                       return DriverOk({{"objects", list}});
                     });

// Object, component and field are looked up in that order, and each has its own error text, so the
// answer tells which of the three names was wrong.
REGISTER_DRIVER_VERB("get", "{object, component, field}: a serialised field (or all fields) of a component",
                     DriverArgSpec(DriverArg::Text("object").Required(),
                                   DriverArg::Text("component").Default("Transform"), DriverArg::Text("field")),
                     [](const DriverArgs& a, Runtime& rt) {
                       std::string name = a.Text("object");
                       engine::GameObject* go = LookupObject(rt, name);
                       if (!go) return a.Fail("no object " + Quoted(name));
                       std::string type = a.Text("component");
                       engine::Component* comp = FindComponent(go, type);
                       if (!comp) return a.Fail(Quoted(name) + " has no component " + Quoted(type));
                       // The whole component is serialised even when one field is wanted, because
                       // the field names exist only in what Serialize writes.
                       Json fields = FieldsOf(go, comp);
                       // The shape of the answer depends on the request: all fields come as an
                       // object under "fields", a single one as the bare value under "value".
                       if (!a.Has("field")) return DriverOk({{"fields", fields}});
                       std::string f = a.Text("field");
                       if (!fields.contains(f)) return a.Fail(type + " has no field " + Quoted(f));
                       return DriverOk({{"value", fields[f]}});
                     });

REGISTER_DRIVER_VERB("set", "{object, component, field, value}: writes one serialised field",
                     DriverArgSpec(DriverArg::Text("object").Required(),
                                   DriverArg::Text("component").Default("Transform"),
                                   DriverArg::Text("field").Required(), DriverArg::Any("value").Required()),
                     [](const DriverArgs& a, Runtime& rt) {
                       std::string name = a.Text("object");
                       engine::GameObject* go = LookupObject(rt, name);
                       if (!go) return a.Fail("no object " + Quoted(name));
                       std::string type = a.Text("component");
                       engine::Component* comp = FindComponent(go, type);
                       if (!comp) return a.Fail(Quoted(name) + " has no component " + Quoted(type));
                       std::string f = a.Text("field");
                       // Only a field the component serialises: a typo must not answer ok.
                       if (!FieldsOf(go, comp).contains(f)) return a.Fail(type + " has no field " + Quoted(f));
                       // FieldsOf adds this name itself, so the check above lets it through for
                       // every component. It is written with SetEnabled and returns before the
                       // archive is used. The type is tested first because get<bool> throws on
                       // anything but a boolean.
                       if (f == "enabled") {
                         if (!a.Get("value").is_boolean()) return a.Fail(type + ".enabled takes true or false");
                         comp->SetEnabled(a.Get("value").get<bool>());
                         return DriverOk();
                       }
                       // An object with this one key is all Serialize gets to read. The verb
                       // relies on an archive read leaving a member alone when its key is absent;
                       // otherwise setting one field would reset the others.
                       Json fields = Json{{f, a.Get("value")}};
                       engine::ArchiveContext ctx;
                       ctx.root = go;
                       ctx.source = "driver";
                       engine::Archive ar(fields, true, &ctx);
                       comp->Serialize(ar);
                       // Has to come after Serialize, which may leave work for it, and before the
                       // error count is read, so that a value failing only at this stage is
                       // refused as well.
                       ctx.RunFixups();
                       // Problems are counted in the context, so without this test a value of the
                       // wrong kind could be answered with ok.
                       if (ctx.errors) return a.Fail(type + "." + f + " refused the value");
                       return DriverOk();
                     });

REGISTER_DRIVER_VERB("setActive", "{object, active}: activates or deactivates an object",
                     DriverArgSpec(DriverArg::Text("object").Required(), DriverArg::Bool("active").Default(true)),
                     [](const DriverArgs& a, Runtime& rt) {
                       engine::GameObject* go = LookupObject(rt, a.Text("object"));
                       if (!go) return a.Fail("no object " + Quoted(a.Text("object")));
                       // LookupObject also finds inactive objects; without that, an object
                       // switched off here could not be named again to switch it back on. Leaving
                       // out `active` means true.
                       go->SetActive(a.Bool("active"));
                       return DriverOk();
                     });

REGISTER_DRIVER_VERB("message", "{object, method, argument}: sends a message to a named scene object",
                     DriverArgSpec(DriverArg::Text("object").Required(), DriverArg::Text("method").Required(),
                                   DriverArg::Text("argument", false).Default("")),
                     [](const DriverArgs& a, Runtime& rt) {
                       std::string name = a.Text("object");
                       engine::GameObject* go = LookupObject(rt, name);
                       if (!go) return a.Fail("no object " + Quoted(name));
                       std::string method = a.Text("method");
                       // The argument is passed on as text, so a method that wants a number has to
                       // parse it. A false result means the object took no such message, and the
                       // command fails, so a misspelt method name does not go unnoticed.
                       if (!go->SendMessage(method, a.Text("argument"), false))
                         return a.Fail(Quoted(name) + " takes no message " + Quoted(method));
                       return DriverOk();
                     });

REGISTER_DRIVER_VERB(
    "logs", "{level?, peek?}: log lines since the last call (peek keeps them)",
    DriverArgSpec(DriverArg::Text("level").OneOf({"info", "warning", "error", "exception"}).Default("info"),
                  DriverArg::Bool("peek").Default(false)),
    [](const DriverArgs& a, Runtime& rt) {
      auto& lg = rt.Service<DriverLog>();
      Json lines = Json::array();
      std::string min = a.Text("level");
      // Turns the name into a rank that is compared with the integer value of LogLevel below, so
      // that enum has to stay in the order info, warning, error, exception. "error" gives 2 and
      // lets errors and exceptions through. The spec allows four words, so the final 0 stands for
      // "info".
      int minLevel = min == "warning" ? 1 : min == "error" ? 2 : min == "exception" ? 3 : 0;
      for (auto& l : lg.lines())
        if (static_cast<int>(l.level) >= minLevel)
          lines.push_back({{"level", engine::Log::LevelName(l.level)}, {"text", l.text}});
      // Clears every line, also those the level filter held back: a call with level "error" drops
      // the warnings gathered so far. A caller that still needs them has to peek.
      if (!a.Bool("peek")) lg.Clear();
      return DriverOk({{"lines", lines}});
    });

REGISTER_DRIVER_VERB("scene", "{name?}: loads a scene now, or answers the active scene's name",
                     DriverArgSpec(DriverArg::Text("name")), [](const DriverArgs& a, Runtime& rt) {
                       // A failed load returns here. After a good one the name is read from the
                       // runtime, so the answer shows the scene that is now active and not just
                       // the name asked for.
                       if (a.Has("name") && !rt.LoadSceneNow(a.Text("name")))
                         return a.Fail("could not load " + Quoted(a.Text("name")));
                       return DriverOk({{"scene", rt.activeSceneName()}});
                     });

REGISTER_DRIVER_VERB("components", "the component types the program knows", DriverArgSpec(),
                     [](const DriverArgs&, Runtime&) {
                       return DriverOk({{"types", engine::ComponentRegistry::Names()}});
                     });

// The aim is the object's origin, not its visible shape. An ok answer means the tap was made, not
// that this object received it: something else may lie on top at that point.
REGISTER_DRIVER_VERB(
    "tapObject",
    "{name}: taps the screen where the main camera sees the object (name or path): press, one frame, release, "
    "one frame",
    DriverArgSpec(DriverArg::Text("name").Required()), [](const DriverArgs& a, Runtime& rt) {
      std::string name = a.Text("name");
      engine::GameObject* go = LookupObject(rt, name);
      if (!go) return a.Fail("no object " + Quoted(name));
      engine::Camera* cam = engine::Camera::main();
      if (!cam) return a.Fail("no main camera (an enabled Camera tagged \"MainCamera\")");
      // x and y are in pixels on the screen, z is the depth in front of the camera. Depth is
      // checked first, because a point behind the camera can still give an x and y that look like
      // a place on the screen.
      engine::Vector3 s = cam->WorldToScreenPoint(go->transform()->position());
      // Both tests are negated so that a NaN is refused. Together they match `inView` in
      // DescribeObject: an object that `find` reports in view can be tapped. With clip planes at
      // 0.3 and 1000, a depth of -2 is refused here.
      if (!(s.z >= cam->nearClipPlane && s.z <= cam->farClipPlane))
        return a.Fail(Quoted(name) + " is not in front of the main camera");
      // The edges count as on the screen: with a camera 1080 pixels wide, an x of 1080 passes and
      // 1080.5 does not.
      if (!(s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(cam->pixelWidth()) &&
            s.y <= static_cast<float>(cam->pixelHeight())))
        return a.Fail(Quoted(name) + " is off the screen");
      engine::Vector2 p{s.x, s.y};
      auto& es = rt.Service<engine::ui::EventSystem>();
      engine::GameObject* hit = es.RaycastScreen(p);
      // Press and release each get a frame of their own. Sent within one frame, the press could be
      // over before code that looks at the pointer once per frame had seen it.
      es.PointerDown(p);
      rt.Step(1);
      es.PointerUp(p);
      rt.Step(1);
      return DriverOk({{"screen", Json::array({p.x, p.y})},
                       {"hit", hit ? Json(hit->transform()->Path()) : Json(nullptr)},
                       {"frame", rt.frameCount}});
    });

}  // namespace
}  // namespace parking
