// Driver verbs that play the pointer through the event system, as a finger would: positions
// are screen pixels with the origin at the bottom-left corner.

#include <cmath>

#include "engine/core/DriverRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
namespace {

// Reads {x, y} (or a two-number array under `key`) as a screen point.
bool ReadPoint(const Json& c, const char* key, Vector2& out, std::string& error) {
  // A null key means the command object itself is the point, as for press and tap; drag passes
  // "from" and "to".
  const Json* j = &c;
  if (key) {
    if (!c.contains(key)) {
      error = std::string("missing \"") + key + "\"";
      return false;
    }
    j = &c[key];
  }
  // Both parts are checked to be numbers before they are read, so a malformed command ends in an
  // error message instead of a failed conversion.
  if (j->is_array() && j->size() == 2 && (*j)[0].is_number() && (*j)[1].is_number()) {
    out = {(*j)[0].get<float>(), (*j)[1].get<float>()};
  } else if (j->is_object() && j->contains("x") && j->contains("y") && (*j)["x"].is_number() && (*j)["y"].is_number()) {
    out = {(*j)["x"].get<float>(), (*j)["y"].get<float>()};
  } else {
    error = std::string("give ") + (key ? key : "the point") + " as x and y numbers";
    return false;
  }
  // A number too large for a float, such as 1e300, passes the type checks above but does not stay
  // finite as a coordinate.
  if (!std::isfinite(out.x) || !std::isfinite(out.y)) {
    error = "coordinates must be finite";
    return false;
  }
  return true;
}

// Gives the path of the object the event system finds at the point, or JSON null when there is
// none.
Json Hit(Runtime& rt, Vector2 p) {
  GameObject* g = rt.Service<EventSystem>().RaycastScreen(p);
  return g ? Json(g->transform()->Path()) : Json(nullptr);
}

// Shared body of press, move, release and tap. The point is checked before anything is sent, so a
// bad command neither moves the pointer nor steps a frame.
Json PointerVerb(const Json& c, Runtime& rt, const char* verb) {
  Vector2 p;
  std::string err;
  if (!ReadPoint(c, nullptr, p, err)) return DriverError(std::string(verb) + ": " + err);
  auto& es = rt.Service<EventSystem>();
  // Looked up before the pointer acts, because handlers may move, hide or destroy what lies under
  // the point.
  Json hit = Hit(rt, p);
  std::string v = verb;
  if (v == "press") es.PointerDown(p);
  if (v == "move") es.PointerMove(p);
  if (v == "release") es.PointerUp(p);
  if (v == "tap") {
    es.PointerDown(p);
    // The pointer stays down for a frame, so the game can react to the press before the release.
    // With the step below, a tap takes two frames.
    rt.Step(1);
    es.PointerUp(p);
  }
  rt.Step(1);
  return DriverOk({{"hit", hit}, {"frame", rt.frameCount}});
}

REGISTER_DRIVER_VERB("press", "{x, y}: presses the pointer at a screen point (pixels, origin bottom-left); one frame",
                     [](const Json& c, Runtime& rt) { return PointerVerb(c, rt, "press"); });
REGISTER_DRIVER_VERB("move", "{x, y}: moves the pointer (dragging when pressed); one frame",
                     [](const Json& c, Runtime& rt) { return PointerVerb(c, rt, "move"); });
REGISTER_DRIVER_VERB("release", "{x, y}: releases the pointer; one frame",
                     [](const Json& c, Runtime& rt) { return PointerVerb(c, rt, "release"); });
REGISTER_DRIVER_VERB("tap", "{x, y}: press, one frame, release, one frame",
                     [](const Json& c, Runtime& rt) { return PointerVerb(c, rt, "tap"); });

// The reply comes after the whole gesture: one frame for the press, one for each move and one for
// the release, so 12 with the default of 10 moves.
REGISTER_DRIVER_VERB("drag", "{from: [x, y], to: [x, y], frames}: press, move in even steps (one frame each), release",
                     [](const Json& c, Runtime& rt) {
                       Vector2 from, to;
                       std::string err;
                       if (!ReadPoint(c, "from", from, err) || !ReadPoint(c, "to", to, err))
                         return DriverError("drag: " + err);
                       int frames = c.value("frames", 10);
                       // The lower bound keeps the division below from dividing by zero; the upper
                       // one limits how long a single command can run.
                       if (frames < 1 || frames > 10000) return DriverError("drag: frames must be 1-10000");
                       auto& es = rt.Service<EventSystem>();
                       Json hit = Hit(rt, from);
                       es.PointerDown(from);
                       rt.Step(1);
                       for (int i = 1; i <= frames; ++i) {
                         // Counting from 1 makes the last step reach t = 1: from x 0 to x 100 in 4
                         // frames, the moves go to 25, 50, 75 and 100, so the release happens
                         // where the last move ended.
                         float t = static_cast<float>(i) / static_cast<float>(frames);
                         es.PointerMove(from + (to - from) * t);
                         rt.Step(1);
                       }
                       es.PointerUp(to);
                       rt.Step(1);
                       return DriverOk({{"hit", hit}, {"frame", rt.frameCount}});
                     });

REGISTER_DRIVER_VERB("type", "{text, backspaces}: erases, then types into the selected input field; one frame",
                     [](const Json& c, Runtime& rt) {
                       auto& es = rt.Service<EventSystem>();
                       int erase = c.value("backspaces", 0);
                       if (erase < 0 || erase > 10000) return DriverError("type: backspaces must be 0-10000");
                       // Both arguments are checked before the first backspace, so a rejected
                       // command leaves the field as it was.
                       if (c.contains("text") && !c["text"].is_string()) return DriverError("type: text is a string");
                       // Erasing first lets one command replace the end of a text: 3 backspaces
                       // with "abc" swap the last three characters.
                       for (int i = 0; i < erase; ++i) es.Backspace();
                       if (c.contains("text")) es.TypeText(c["text"].get<std::string>());
                       GameObject* sel = es.selected();
                       rt.Step(1);
                       return DriverOk({{"selected", sel ? Json(sel->transform()->Path()) : Json(nullptr)}});
                     });

}  // namespace
}  // namespace engine::ui
