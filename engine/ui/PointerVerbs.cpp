// Driver verbs that play the pointer through the event system, as a finger would: positions
// are screen pixels with the origin at the bottom-left corner.

#include "engine/core/DriverRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
namespace {

// Gives the scene path of the widget under the point, or JSON null when there is none.
Json Hit(Runtime& rt, Vector2 p) {
  GameObject* g = rt.Service<EventSystem>().RaycastScreen(p);
  return g ? Json(g->transform()->Path()) : Json(nullptr);
}

// A screen point in pixels; off-screen points hit nothing.
const DriverArgSpec kPointArgs(DriverArg::Number("x", -kDriverMaxCoordinate, kDriverMaxCoordinate).Required(),
                               DriverArg::Number("y", -kDriverMaxCoordinate, kDriverMaxCoordinate).Required());

// Shared body of the four single-point verbs. The hit is looked up before anything is queued, so
// it names what lay under the point before handlers could change the screen.
Json PointerVerb(const DriverArgs& a, Runtime& rt, const char* verb) {
  Vector2 p{a.Float("x"), a.Float("y")};
  auto& es = rt.Service<EventSystem>();
  Json hit = Hit(rt, p);
  // A std::string makes the comparisons below go by content, not by pointer.
  std::string v = verb;
  if (v == "press") es.PointerDown(p);
  if (v == "move") es.PointerMove(p);
  if (v == "release") es.PointerUp(p);
  if (v == "tap") {
    es.PointerDown(p);
    // Puts press and release in separate frames; with the step below, a tap takes two frames.
    rt.Step(1);
    es.PointerUp(p);
  }
  // Queued events are handled in a frame's input phase, so without this step the verb would return
  // before its event had any effect.
  rt.Step(1);
  return DriverOk({{"hit", hit}, {"frame", rt.frameCount}});
}

REGISTER_DRIVER_VERB("press", "{x, y}: presses the pointer at a screen point (pixels, origin bottom-left); one frame",
                     kPointArgs, [](const DriverArgs& a, Runtime& rt) { return PointerVerb(a, rt, "press"); });
// Pointer state lasts between verbs, so a press followed by separate moves forms one gesture.
REGISTER_DRIVER_VERB("move", "{x, y}: moves the pointer (dragging when pressed); one frame", kPointArgs,
                     [](const DriverArgs& a, Runtime& rt) { return PointerVerb(a, rt, "move"); });
// The reported hit is the widget under the release point, which may differ from the one that took
// the press.
REGISTER_DRIVER_VERB("release", "{x, y}: releases the pointer; one frame", kPointArgs,
                     [](const DriverArgs& a, Runtime& rt) { return PointerVerb(a, rt, "release"); });
REGISTER_DRIVER_VERB("tap", "{x, y}: press, one frame, release, one frame", kPointArgs,
                     [](const DriverArgs& a, Runtime& rt) { return PointerVerb(a, rt, "tap"); });

// Takes frames + 2 steps in all, one each for press and release: 12 with the default of 10.
REGISTER_DRIVER_VERB("drag", "{from: [x, y], to: [x, y], frames}: press, move in even steps (one frame each), release",
                     DriverArgSpec(DriverArg::Point("from").Required(), DriverArg::Point("to").Required(),
                                   DriverArg::Int("frames", 1, 10000).Default(10)),
                     [](const DriverArgs& a, Runtime& rt) {
                       Vector2 from = a.Point("from"), to = a.Point("to");
                       int frames = a.Int("frames");
                       auto& es = rt.Service<EventSystem>();
                       Json hit = Hit(rt, from);
                       es.PointerDown(from);
                       rt.Step(1);
                       for (int i = 1; i <= frames; ++i) {
                         // Starts at 1/frames because the press already sits at the start, and
                         // ends at exactly 1. From x = 0 to 100 in 4 frames the moves land on 25,
                         // 50, 75 and 100. A drag begins only once the pointer has passed the
                         // event system's drag threshold, so a short path may stay a click.
                         float t = static_cast<float>(i) / static_cast<float>(frames);
                         es.PointerMove(from + (to - from) * t);
                         rt.Step(1);
                       }
                       es.PointerUp(to);
                       rt.Step(1);
                       return DriverOk({{"hit", hit}, {"frame", rt.frameCount}});
                     });

REGISTER_DRIVER_VERB("type", "{text, backspaces}: erases, then types into the selected input field; one frame",
                     DriverArgSpec(DriverArg::Text("text", false), DriverArg::Int("backspaces", 0, 10000).Default(0)),
                     [](const DriverArgs& a, Runtime& rt) {
                       auto& es = rt.Service<EventSystem>();
                       int erase = a.Int("backspaces");
                       // Erasures are queued ahead of the text, and the single step below handles
                       // them all in one frame.
                       for (int i = 0; i < erase; ++i) es.Backspace();
                       if (a.Has("text")) es.TypeText(a.Text("text"));
                       GameObject* sel = es.selected();
                       rt.Step(1);
                       return DriverOk({{"selected", sel ? Json(sel->transform()->Path()) : Json(nullptr)}});
                     });

}  // namespace
}  // namespace engine::ui
