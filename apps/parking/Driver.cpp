/*
 * Turns one line of JSON into one line of answer against a running game. Handle checks and parses
 * the text, Run picks the verb, and what is not built in goes to the DriverRegistry, wrapped by
 * the recorder when one is set. WaitFor steps the game a frame at a time and tests its condition
 * before each step, for some conditions by running other verbs. Exceptions are caught in Run and
 * again in Handle, so a failing verb costs one command and not the session. The lookup and
 * description helpers are shared with the registered verbs, which gives them one rule for naming
 * objects.
 */
#include "apps/parking/Driver.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "apps/parking/RunRecorder.h"
#include "engine/core/DriverArgs.h"
#include "engine/core/DriverRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"

namespace parking {

using engine::DriverArg;
using engine::DriverArgs;
using engine::DriverArgSpec;
using engine::Json;

namespace {

// Shared by Handle and Run, so a blank line, a line that does not parse and a JSON value that is
// not an object get the same hint.
const char* kOneObjectPerLine = "a command is one JSON object per line, e.g. {\"cmd\":\"step\",\"frames\":1}";

const DriverArgSpec kNoArguments;

// The spec checks each argument by itself; which of them may go together is checked in WaitFor.
// `value` takes any JSON type because it is compared with the state field as it stands. The
// timeout's upper bound assumes 60 frames a second, so WaitFor checks it again with the real frame
// length.
const DriverArgSpec kWaitForArgs(DriverArg::Text("object"), DriverArg::Text("gone"), DriverArg::Text("log"),
                                 DriverArg::Text("state"), DriverArg::Any("value"),
                                 DriverArg::Of("widget", engine::kArgText | engine::kArgObject),
                                 DriverArg::Number("timeout", 0, engine::kDriverMaxFrames / 60.0).Default(10.0));
const DriverArgSpec kWidgetRef(DriverArg::Text("panel"), DriverArg::Text("name").Required());

}  // namespace

// Keeps a reference, so the runtime has to outlive the driver.
Driver::Driver(engine::Runtime& rt) : rt_(rt) {}

double DriverFrameSeconds(const engine::Runtime& rt) {
  // Zero or less means no fixed frame time. The cap matters for long frames: a fixed 0.5 s with a
  // maximum of 0.1 s gives 0.1. The result is no more than that maximum, so callers test it for
  // zero before dividing.
  double ft = rt.options().fixedFrameTime > 0 ? rt.options().fixedFrameTime : 1.0 / 60.0;
  return std::min(ft, rt.options().maximumDeltaTime);
}

engine::GameObject* LookupObject(engine::Runtime& rt, const std::string& nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') != std::string::npos) {
    size_t slash = nameOrPath.find('/');
    // Splits at the first slash: "HUD/Bar/Fill" gives the root "HUD" and the rest "Bar/Fill".
    // Roots may share a name, so when the rest is not found under one, the search goes on with the
    // next. Roots being destroyed are passed over.
    std::string first = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    for (engine::GameObject* r : rt.roots())
      if (r->name == first && !r->IsDestroying())
        if (engine::Transform* t = r->transform()->Find(rest)) return t->gameObject();
    // A path that leads nowhere does not fall back to a search by name, which could answer with an
    // unrelated object.
    return nullptr;
  }
  if (engine::GameObject* g = rt.Find(nameOrPath)) return g;
  return rt.FindIncludingInactive(nameOrPath);
}

Json DescribeObject(const engine::GameObject* go) {
  auto v3 = [](engine::Vector3 v) { return Json::array({v.x, v.y, v.z}); };
  Json comps = Json::array();
  for (engine::Component* c : go->GetAllComponents()) {
    std::string t = c->TypeName();
    // A component without a type name keeps its place in the list as "?", so the list is as long
    // as the object has components.
    comps.push_back(t.empty() ? std::string("?") : t);
  }
  engine::Transform* tr = go->transform();
  engine::Vector3 world = tr->position();
  // Where a tap would have to land to reach the object's origin; in view when that point lies on
  // the screen between the camera's clip planes.
  Json screen = nullptr;
  bool inView = false;
  // Without a main camera, `screen` stays null and `inView` false; the rest of the description is
  // still given.
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Vector3 s = cam->WorldToScreenPoint(world);
    // JSON has no infinity or NaN, so a point that cannot be projected leaves null. A pair of
    // numbers alone does not mean visible: points off the screen get one too, and `inView`
    // decides.
    if (std::isfinite(s.x) && std::isfinite(s.y)) screen = Json::array({s.x, s.y});
    inView = s.z >= cam->nearClipPlane && s.z <= cam->farClipPlane && s.x >= 0 && s.y >= 0 &&
             s.x <= static_cast<float>(cam->pixelWidth()) && s.y <= static_cast<float>(cam->pixelHeight());
  }
  return Json{{"name", go->name},
              {"path", tr->Path()},
              {"active", go->activeInHierarchy()},
              {"activeSelf", go->activeSelf()},
              {"layer", go->layer()},
              {"layerName", engine::LayerMask::LayerToName(go->layer())},
              {"tag", go->tag},
              {"position", v3(world)},
              {"euler", v3(tr->eulerAngles())},
              {"scale", v3(tr->localScale())},
              {"children", tr->childCount()},
              {"components", comps},
              {"screen", screen},
              {"inView", inView}};
}

std::string Driver::Handle(const std::string& line) {
  Json answer;
  Json cmd;
  try {
    std::string problem;
    if (line.find_first_not_of(" \t\r") == std::string::npos)
      problem = std::string("empty line: ") + kOneObjectPerLine;
    else
      problem = engine::DriverLineProblem(line);
    if (problem.empty()) {
      // The false turns exceptions off: a line that does not parse comes back as a discarded
      // value, which is replaced by null below before anything else looks at it.
      cmd = Json::parse(line, nullptr, false);
      if (cmd.is_discarded() || !cmd.is_object()) {
        cmd = Json();
        problem = kOneObjectPerLine;
      }
    }
    answer = problem.empty() ? Run(cmd) : engine::DriverError(problem);
    // The caller's id, of whatever JSON type, is copied to refusals as well, so answers can be
    // matched to commands. A line that did not parse has no id to give back.
    if (cmd.is_object() && cmd.contains("id")) answer["id"] = cmd["id"];
    // The -1 keeps the answer on one line, as the protocol needs, and invalid UTF-8 from the game
    // is replaced so that it cannot make the dump throw.
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception& e) {
    engine::Log::Write(engine::LogLevel::Error, std::string("driver: a command line failed: ") + e.what());
    // A fixed text, because building or dumping JSON may be the very thing that threw. It carries
    // no id.
    return R"js({"error":"the command failed inside the game (the log has the details)","ok":false})js";
  }
}

Json Driver::Help() const {
  Json verbs = Json::object(), arguments = Json::object();
  for (auto& [name, help] : engine::DriverRegistry::List()) {
    verbs[name] = help;
    arguments[name] = engine::DriverRegistry::Arguments(name)->Describe();
  }
  // These three are handled in Run and have to be listed by hand; a new built-in verb needs an
  // entry in both objects. They also overwrite a registered verb of the same name, which Run would
  // never reach.
  verbs["help"] = "every verb with one line of help, its arguments and the protocol version";
  verbs["quit"] = "ends the program";
  verbs["waitFor"] = "{object | gone | log | state + value | widget, timeout}: runs frames until the condition holds";
  arguments["help"] = kNoArguments.Describe();
  arguments["quit"] = kNoArguments.Describe();
  arguments["waitFor"] = kWaitForArgs.Describe();
  return engine::DriverOk({{"verbs", verbs},
                           {"arguments", arguments},
                           {"protocol", engine::kDriverProtocolVersion},
                           {"maxFrames", engine::kDriverMaxFrames},
                           {"maxDepth", engine::kDriverMaxDepth}});
}

Json Driver::Run(const Json& cmd) {
  // Run is public and can be called without Handle, so the shape is checked here too.
  if (!cmd.is_object()) return engine::DriverError(kOneObjectPerLine);
  if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) return engine::DriverError("missing \"cmd\" (a verb's name)");
  std::string verb = cmd["cmd"].get<std::string>();
  try {
    // The built-in verbs return before the recorder is told of anything, so it gets no
    // BeginCommand for them.
    if (verb == "quit" || verb == "help") {
      DriverArgs args(kNoArguments, cmd, verb);
      if (!args) return args.Error();
      if (verb == "help") return Help();
      // Sets a flag and nothing more. The caller still writes this answer, and its loop ends when
      // it next looks at quitRequested.
      quit_ = true;
      return engine::DriverOk();
    }
    if (verb == "waitFor") return WaitFor(cmd);
    if (!engine::DriverRegistry::Has(verb)) {
      // Echoes at most 40 bytes of the name. The cut may fall inside a multi-byte character, and
      // the replace handler below then keeps the dump from throwing.
      Json shown = verb.size() > 40 ? verb.substr(0, 40) + "..." : verb;
      return engine::DriverError("unknown command " + shown.dump(-1, ' ', false, Json::error_handler_t::replace) +
                                 " (try {\"cmd\":\"help\"})");
    }
    if (!recorder_) return engine::DriverRegistry::Run(verb, cmd, rt_);
    recorder_->BeginCommand(verb, cmd);
    Json answer;
    // A begun command has to be ended even when the verb throws. The recorder then gets an empty
    // object as the answer, and the rethrow lets the outer catch make the error answer.
    try {
      answer = engine::DriverRegistry::Run(verb, cmd, rt_);
    } catch (...) {
      recorder_->EndCommand(verb, cmd, Json::object());
      throw;
    }
    recorder_->EndCommand(verb, cmd, answer);
    return answer;
  } catch (const std::exception& e) {
    // A verb that throws has a bug; the player's log keeps the details, the answer stays ours.
    engine::Log::Write(engine::LogLevel::Error, "driver: " + verb + " failed: " + e.what());
    return engine::DriverError(verb + ": the command failed inside the game (the log has the details)");
  }
}

Json Driver::WaitFor(const Json& c) {
  DriverArgs a(kWaitForArgs, c, "waitFor");
  if (!a) return a.Error();
  int conditions = 0;
  for (const char* k : {"object", "gone", "log", "state", "widget"}) conditions += a.Has(k) ? 1 : 0;
  if (conditions != 1) return a.Fail("needs one of object, gone, log, state (+ value), widget");
  if (a.Has("value") && !a.Has("state")) return a.Fail("value goes with state");
  if (a.Has("state") && !a.Has("value")) return a.Fail("give the value the state field should reach");

  Json widgetArgs;
  if (a.Has("widget")) {
    const Json& w = a.Get("widget");
    if (w.is_string()) {
      widgetArgs = Json{{"widget", w}};
    } else {
      DriverArgs ref(kWidgetRef, w, "waitFor: widget");
      if (!ref) return ref.Error();
      widgetArgs = w;
    }
    // Either form becomes a complete `widget` command: a text goes under "widget", an object keeps
    // its own "panel" and "name".
    widgetArgs["cmd"] = "widget";
    if (!engine::DriverRegistry::Has("widget")) return a.Fail("no \"widget\" verb in this build");
  }
  if (a.Has("state") && !engine::DriverRegistry::Has("state")) return a.Fail("no \"state\" verb in this build");

  // The budget is checked before the first frame. At 1/60 s a timeout of 10 s is 600 frames; with
  // a fixed frame time of 1/120 s it is 1200.
  double frameSeconds = DriverFrameSeconds(rt_);
  double timeout = a.Number("timeout");
  if (!(frameSeconds > 0) || timeout / frameSeconds > engine::kDriverMaxFrames)
    return a.Fail("a timeout of " + std::to_string(timeout) + " s would run more than " +
                  std::to_string(engine::kDriverMaxFrames) + " frames, the most one command may run");

  std::string what;
  // Each branch also fills `what`, which the timeout message uses after the last failed test.
  auto holds = [&]() -> bool {
    if (a.Has("object")) {
      what = "object " + a.Text("object");
      return rt_.Find(a.Text("object")) != nullptr;
    }
    if (a.Has("gone")) {
      what = "object " + a.Text("gone") + " to go";
      // Find is used and not LookupObject, which would go on to inactive objects: one that was
      // merely deactivated counts as gone.
      return rt_.Find(a.Text("gone")) == nullptr;
    }
    if (a.Has("state")) {
      std::string field = a.Text("state");
      what = "state " + field + " = " + a.Get("value").dump(-1, ' ', false, Json::error_handler_t::replace);
      // Runs the verb straight from the registry, so the polling does not reach the recorder. The
      // comparison below respects JSON types: the text "3" does not equal the number 3.
      Json s = engine::DriverRegistry::Run("state", Json{{"cmd", "state"}}, rt_);
      return s.contains("state") && s["state"].is_object() && s["state"].contains(field) &&
             s["state"][field] == a.Get("value");
    }
    if (a.Has("widget")) {
      what = "widget " +
             (widgetArgs.contains("widget")
                  ? widgetArgs["widget"].get<std::string>()
                  : widgetArgs.value("panel", "") + "/" + widgetArgs["name"].get<std::string>()) +
             " to show";
      Json s = engine::DriverRegistry::Run("widget", widgetArgs, rt_);
      // An error from the verb counts as not shown yet, so the wait may start before the widget
      // exists.
      return s.value("ok", false) && s.value("shown", false);
    }
    std::string text = a.Text("log");
    what = "log line containing " + text;
    if (!engine::DriverRegistry::Has("logs")) return false;
    // Peeks, so that polling takes no lines from a later `logs`. Lines already kept count too: an
    // old match ends the wait at once, with 0 frames.
    Json s = engine::DriverRegistry::Run("logs", Json{{"cmd", "logs"}, {"peek", true}}, rt_);
    for (auto& l : s.value("lines", Json::array()))
      if (l.value("text", "").find(text) != std::string::npos) return true;
    return false;
  };

  // Unscaled time, so a game paused with a timeScale of 0 still reaches the timeout.
  double start = rt_.unscaledTime;
  int frames = 0;
  while (!holds()) {
    if (rt_.unscaledTime - start >= timeout - 1e-9 || frames >= engine::kDriverMaxFrames)
      return a.Fail("timeout after " + std::to_string(timeout) + " s waiting for " + what);
    rt_.Step(1);
    ++frames;
  }
  return engine::DriverOk({{"frames", frames}, {"seconds", rt_.unscaledTime - start}});
}

}  // namespace parking
