// Driver verbs that read widgets and click them by name: `widget {panel, name}` and
// `click {widget}`.

#include <algorithm>
#include <functional>

#include "engine/core/DriverRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunTape.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiWalk.h"
#include "ui/core/UIManager.h"
#include "ui/core/UISubManager.h"

namespace ui {
namespace {

using engine::DriverError;
using engine::DriverOk;
using engine::GameObject;
using engine::Json;
using engine::Runtime;

// Depth-first search that tests the root itself before its children. An object being destroyed is
// not returned, but the search still goes on into its children. Active state is not tested, so a
// hidden widget can be found.
GameObject* FindInTree(GameObject* root, const std::string& name) {
  if (root->name == name && !root->IsDestroying()) return root;
  for (engine::Transform* t : root->transform()->children())
    if (GameObject* g = FindInTree(t->gameObject(), name)) return g;
  return nullptr;
}

// Resolves a bare name or a path. For "Canvas/Menu/Play_N" the part before the first slash must
// equal a root's name and the rest, "Menu/Play_N", is looked up below that root.
GameObject* FindObject(Runtime& rt, const std::string& nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') != std::string::npos) {
    size_t slash = nameOrPath.find('/');
    // Several roots can share a name, so the loop goes on to the next one when the rest of the
    // path is not found under the first.
    for (GameObject* r : rt.roots())
      if (r->name == nameOrPath.substr(0, slash) && !r->IsDestroying())
        if (engine::Transform* t = r->transform()->Find(nameOrPath.substr(slash + 1))) return t->gameObject();
    // A path never falls back to a search by name: a wrong path is a miss, not a hit on some other
    // object.
    return nullptr;
  }
  if (GameObject* g = rt.Find(nameOrPath)) return g;
  return rt.FindIncludingInactive(nameOrPath);
}

// A widget by panel and name: the panel's registry, then a sub-group of that name, then any
// object of that name below the object named `panel`.
GameObject* FindWidget(Runtime& rt, const std::string& panel, const std::string& name) {
  if (UIManager* m = UIManager::Instance()) {
    if (GameObject* g = m->FindWidget(panel, name)) return g;
    // Here `panel` is read as the name of a sub-group, which can be registered under any panel, so
    // every panel's map is tried.
    for (auto& [p, widgets] : m->uIDictionary) {
      auto it = widgets.find(panel);
      // A registered reference can be empty once its object is gone; such an entry counts as not
      // found.
      if (it == widgets.end() || !it->second) continue;
      if (auto* sub = it->second->GetComponent<UISubManager>()) {
        auto w = sub->uIDictionary.find(name);
        if (w != sub->uIDictionary.end() && w->second) return w->second.Get();
      }
    }
  }
  // Last resort for objects that were never registered: the subtree of the object called `panel`.
  if (GameObject* root = FindObject(rt, panel)) return FindInTree(root, name);
  return nullptr;
}

// How a command names a widget: {panel, name} at the top, or under `widget` as {panel, name} or a
// name or path.
const engine::DriverArgSpec kWidgetArgs(engine::DriverArg::Text("panel"), engine::DriverArg::Text("name"),
                                        engine::DriverArg::Of("widget", engine::kArgText | engine::kArgObject));
// The name is required and the panel optional; without a panel the name goes through FindObject
// alone.
const engine::DriverArgSpec kWidgetRef(engine::DriverArg::Text("panel"), engine::DriverArg::Text("name").Required());

// The widget a command names; nullptr with `error` set when it names none or names it badly.
GameObject* WidgetOf(Runtime& rt, const engine::DriverArgs& a, std::string& what, Json& error) {
  // The two forms could name different widgets, so giving both is an error instead of one silently
  // winning.
  if (a.Has("widget") && (a.Has("panel") || a.Has("name"))) {
    error = a.Fail("give widget, or panel and name, not both");
    return nullptr;
  }
  const Json& w = a.Has("widget") ? a.Get("widget") : a.command();
  if (w.is_string()) {
    what = w.get<std::string>();
    GameObject* go = FindObject(rt, what);
    if (!go) error = a.Fail("no widget " + what);
    return go;
  }
  // Only these two keys are copied from the command, so its other keys are not checked against
  // kWidgetRef.
  Json ref = Json::object();
  for (const char* k : {"panel", "name"})
    if (w.contains(k)) ref[k] = w[k];
  // The last argument labels the errors, for example "click: widget" when the bad value sits
  // inside `widget`.
  engine::DriverArgs r(kWidgetRef, a.Has("widget") ? w : ref, a.Has("widget") ? a.verb() + ": widget" : a.verb());
  if (!r) {
    error = r.Error();
    return nullptr;
  }
  std::string name = r.Text("name");
  GameObject* go = nullptr;
  if (r.Has("panel")) {
    // Set before the lookup, because both the failure message below and the caller's later errors
    // use it.
    what = r.Text("panel") + "/" + name;
    go = FindWidget(rt, r.Text("panel"), name);
  } else {
    what = name;
    go = FindObject(rt, name);
  }
  if (!go) error = a.Fail("no widget " + what);
  return go;
}

Json ColorJson(engine::Color c) { return Json::array({c.r, c.g, c.b, c.a}); }

// The nearest canvas and its root canvas must both be active and enabled; an object with no canvas
// above it does not count as shown.
bool OnCanvas(GameObject* go) {
  auto* canvas = go->GetComponentInParent<engine::ui::Canvas>();
  return canvas && canvas->isActiveAndEnabled() && canvas->rootCanvas()->isActiveAndEnabled();
}

// Builds the answer of the `widget` verb. Keys for text, colour and enabled are present even when
// they do not apply, holding null, while inputText, sprite, fillAmount, center and rect appear
// only when the object has the matching component.
Json Describe(GameObject* go) {
  using namespace engine::ui;
  Json j{{"name", go->name}, {"path", go->transform()->Path()}};
  Text* text = go->GetComponent<Text>();
  // A button usually carries its label on a child, so the first text below is used, inactive ones
  // included.
  if (!text) text = go->GetComponentInChildren<Text>(true);
  j["text"] = text ? Json(text->text()) : Json(nullptr);
  Graphic* g = go->GetComponent<Graphic>();
  if (!g) g = text;
  j["colour"] = g ? ColorJson(g->color) : Json(nullptr);
  float group = CanvasGroup::GroupAlpha(go);
  // The graphic's own alpha times that of the groups above: 0.5 in a group of 0.5 gives 0.25.
  // Without a graphic the first factor is 1.
  j["alpha"] = (g ? g->color.a : 1.0f) * group;
  // Only the group alpha counts here; a graphic whose own colour is transparent is still reported
  // as shown.
  j["shown"] = go->activeInHierarchy() && OnCanvas(go) && group > 0.001f;
  Json enabled = nullptr;
  if (auto* b = go->GetComponent<Button>()) enabled = b->IsInteractable();
  // Runs after the button test, so an object with both components reports the input field's state.
  if (auto* f = go->GetComponent<InputField>()) {
    enabled = f->interactable && go->activeInHierarchy();
    j["inputText"] = f->text();
  }
  j["enabled"] = enabled;
  if (auto* img = go->GetComponent<Image>()) {
    j["sprite"] = img->sprite;
    j["fillAmount"] = img->fillAmount();
  }
  if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 2 lie on a diagonal, so their average is the centre even when the rectangle is
    // rotated.
    engine::Vector3 mid = (c[0] + c[2]) * 0.5f;
    j["center"] = Json::array({mid.x, mid.y, mid.z});
    // The bounds of the four corners (screen pixels under a screen canvas): what the player sees
    // of it, for tests that check nothing is cut off or covered.
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    // Takes all four corners because a rotated widget can have its extremes at any of them.
    // Corners spanning x 10 to 110 and y 20 to 60 give [10, 20, 100, 40].
    for (const auto& p : c) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    j["rect"] = Json::array({x0, y0, x1 - x0, y1 - y0});
  }
  return j;
}

REGISTER_DRIVER_VERB("widget",
                     "{panel, name}: a widget's text, colour, alpha, shown, enabled (also sprite, fillAmount, "
                     "inputText, center, rect)",
                     kWidgetArgs, [](const engine::DriverArgs& a, Runtime& rt) {
                       // Layout is brought up to date first, so that the corners reported below
                       // match the present state.
                       engine::ui::RefreshLayout(rt);
                       std::string what;
                       Json error;
                       GameObject* go = WidgetOf(rt, a, what, error);
                       if (!go) return error;
                       return DriverOk(Describe(go));
                     });

REGISTER_DRIVER_VERB(
    "click",
    "{widget: name | path | {panel, name}}: taps the widget's centre through the event system (world-space "
    "widgets get a submit); two frames",
    kWidgetArgs, [](const engine::DriverArgs& a, Runtime& rt) {
      using namespace engine::ui;
      RefreshLayout(rt);
      std::string what;
      Json error;
      GameObject* go = WidgetOf(rt, a, what, error);
      if (!go) return error;
      // This also guarantees a canvas above the widget, which the next statement dereferences
      // without a test.
      if (!go->activeInHierarchy() || !OnCanvas(go)) return DriverError("click: " + what + " is not shown");
      auto* canvas = go->GetComponentInParent<Canvas>()->rootCanvas();
      if (canvas->renderMode == RenderMode::WorldSpace) {
        // The path is noted before the submit, since the handlers may destroy the widget.
        engine::RunTape::NoteSubmit(go->transform()->Path());
        bool taken = EventSystem::ExecuteSubmit(go);
        rt.Step(1);
        return DriverOk({{"submitted", taken}});
      }
      auto* rect = dynamic_cast<RectTransform*>(go->transform());
      if (!rect) return DriverError("click: " + what + " has no rect");
      engine::Vector3 k[4];
      rect->GetWorldCorners(k);
      engine::Vector2 p{(k[0].x + k[2].x) / 2, (k[0].y + k[2].y) / 2};
      auto& es = rt.Service<EventSystem>();
      GameObject* hit = es.RaycastScreen(p);
      // A hit on a descendant counts, as when a button's label lies over its centre. Anything else
      // there would take the tap, so the verb fails and names it.
      if (!hit || !(hit == go || hit->transform()->IsChildOf(go->transform())))
        return DriverError("click: " + what + " is covered by " + (hit ? hit->transform()->Path() : "nothing") +
                           " at its centre");
      // The path is taken now: a click may load another scene, which destroys the widget.
      std::string hitPath = hit->transform()->Path();
      // Press and release fall in separate frames, so that code running per frame sees the pointer
      // held down in between.
      es.PointerDown(p);
      rt.Step(1);
      es.PointerUp(p);
      rt.Step(1);
      return DriverOk({{"hit", hitPath}, {"x", p.x}, {"y", p.y}});
    });

}  // namespace
}  // namespace ui
