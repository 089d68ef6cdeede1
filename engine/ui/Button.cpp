#include "engine/ui/Button.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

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
  Ref<Component> self(this);
  for (auto& f : calls) {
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

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() {
  pressed_ = false;
  ApplyTint();
}

void Button::LateUpdate() { ApplyTint(); }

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
