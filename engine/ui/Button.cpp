/*
 * Turns pointer and submit events into calls to the listeners and keeps the target graphic's tint
 * in step with the button's state. Clicks and submits both go through Press, which checks
 * IsInteractable first; pointer down and up change only pressed_ and the tint. On world-space
 * canvases a box collider is fitted to the rect at Start and refitted in LateUpdate.
 */
#include "engine/ui/Button.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

REGISTER_COMPONENT(Button);

void Button::AddListener(std::function<void()> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void Button::RemoveAllListeners() { listeners_.clear(); }

bool Button::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

bool Button::Press() {
  if (!IsInteractable()) return false;
  // A listener may add listeners or destroy the button: run the list as it stood.
  std::vector<std::function<void()>> calls = listeners_;
  // Tracks whether a listener has destroyed the button, so the handler below doesn't call name()
  // on a dead object.
  Ref<Component> self(this);
  for (auto& f : calls) {
    // Caught per listener, so one that throws a std::exception doesn't stop those after it.
    try {
      f();
    } catch (const std::exception& ex) {
      Log::Write(LogLevel::Exception, "button '" + (self ? name() : std::string("?")) + "': " + ex.what());
    }
  }
  return true;
}

void Button::OnPointerDown(PointerEventData&) {
  pressed_ = IsInteractable();
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnSubmit() { Press(); }

void Button::Awake() {
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Button::Start() { FitWorldCollider(); }

void Button::FitWorldCollider() {
  Canvas* c = gameObject()->GetComponentInParent<Canvas>();
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!c || !rt || c->rootCanvas()->renderMode != RenderMode::WorldSpace) return;
  GameObject* go = gameObject();
  auto* box = go->GetComponent<BoxCollider>();
  if (!box) {
    box = go->AddComponent<BoxCollider>();
    // Keep what the data chose; otherwise the layer and tag the in-world button test looks for.
    if (go->layer() == 0) go->SetLayer(kWorldButtonLayer);
    if (go->tag == "Untagged") go->tag = "WorldSpaceButton";
  }
  Rect r = rt->rect();
  // An existing positive depth is kept; zero or less becomes 1.
  Vector3 size{r.width, r.height, box->size.z > 0 ? box->size.z : 1};
  // The rect's x and y are its lower corner: x = -80 with width 160 gives centre 0.
  Vector3 center{r.x + r.width / 2, r.y + r.height / 2, box->center.z};
  // The physics world picks up a changed shape on its next step.
  if (box->size != size) box->size = size;
  if (box->center != center) box->center = center;
}

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
  // Without this reset, a button disabled while held would look pressed when enabled again.
  pressed_ = false;
  ApplyTint();
}

void Button::LateUpdate() {
  // The public fields and the canvas groups can change without notice, so the tint is worked out
  // again here.
  ApplyTint();
  if (started_) FitWorldCollider();
}

void Button::ApplyTint() {
  if (!targetGraphic) return;
  bool usable = interactable && enabled() && CanvasGroup::AllowsInteraction(gameObject());
  targetGraphic->tint = !usable ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Button::Serialize(Archive& ar) {
  ar("interactable", interactable)("targetGraphic", targetGraphic)("normalColor", normalColor)(
      "pressedColor", pressedColor)("disabledColor", disabledColor);
}

}  // namespace engine::ui
