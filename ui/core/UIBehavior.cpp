/*
 * Makes a scene object usable as a named widget. On creation it registers the object with a
 * sub-group or, failing that, with its panel, so that others can find it by name. Each operation
 * then looks up the engine component it needs at the moment of the call; if that is absent, a line
 * is logged and the operation is skipped, or a getter returns an empty value or -1. Two coroutines
 * provide the repeating pulse and drag animations, and both hold references to the widget so that
 * they end once it is gone.
 */
#include "ui/core/UIBehavior.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "ui/core/IUIBase.h"
#include "ui/core/UIManager.h"
#include "ui/core/UISubManager.h"

namespace ui {

REGISTER_COMPONENT(UIBehavior);

using engine::Debug;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::InputField;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

// Climbs from the object itself to the root and returns the first panel met, or nullptr. IUIBase
// is not a Component, so each component has to be tested with a dynamic_cast.
IUIBase* NearestPanel(engine::GameObject* go) {
  for (engine::GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
    for (engine::Component* c : g->GetAllComponents())
      if (auto* p = dynamic_cast<IUIBase*>(c)) return p;
  return nullptr;
}

RectTransform* Rect(engine::GameObject* go) {
  // The rectangle is the object's own transform in a derived type, hence a cast and not a
  // component lookup.
  auto* r = dynamic_cast<RectTransform*>(go->transform());
  if (!r) Debug::LogWarning("未找到RectTransform");
  return r;
}

// The flag picks the log level: a missing image, text or button is an error, a missing input field
// only a warning.
template <class C>
C* Need(engine::GameObject* go, const char* message, bool error) {
  C* c = go->GetComponent<C>();
  if (!c) (error ? Debug::LogError(message) : Debug::LogWarning(message));
  return c;
}

Image* Img(engine::GameObject* go) { return Need<Image>(go, "未找到Image", true); }
Text* Txt(engine::GameObject* go) { return Need<Text>(go, "未找到Text", true); }
Button* Btn(engine::GameObject* go) { return Need<Button>(go, "未找到Button", true); }

// Scales the widget down and up for as long as the owner lives.
engine::Routine PulseRoutine(engine::GameObjectRef widget, float minScale, float maxScale, float duration) {
  if (!widget || !widget->GetComponent<Button>()) co_return;
  while (widget) {
    // One cycle takes twice the duration: with 1, 1.2 and 1 s the widget goes to scale 1 in the
    // first second and to 1.2 in the next. The widget may be destroyed during either wait, so it
    // is checked after both.
    engine::TweenService::Get().DOScale(widget->transform(), minScale, duration);
    co_await engine::WaitForSeconds(duration);
    if (!widget) co_return;
    engine::TweenService::Get().DOScale(widget->transform(), maxScale, duration);
    co_await engine::WaitForSeconds(duration);
  }
}

// Shows an open hand at the start, then a pressing hand moving to the end, again and again.
engine::Routine DragDemoRoutine(engine::GameObjectRef widget, engine::Vector2 start, engine::Vector2 end,
                                float duration) {
  if (!widget) co_return;
  auto* rt = dynamic_cast<RectTransform*>(widget->transform());
  if (!rt) co_return;
  engine::Ref<RectTransform> rect(rt);
  // Reads the child list afresh at each call and gives nullptr for a missing index, so a widget
  // with fewer than two children still moves. Call it only while the widget exists.
  auto child = [widget](int i) -> engine::GameObject* {
    engine::Transform* t = widget->transform();
    return i < t->childCount() ? t->children()[static_cast<size_t>(i)]->gameObject() : nullptr;
  };
  // The instance ID keeps the Kill below from touching the same animation on another widget.
  std::string id = "dragdemo#" + std::to_string(widget->GetInstanceID());
  while (widget && rect) {
    // The last round's move may still be finishing its final frame: it must not pull the hand back.
    engine::TweenService::Get().Kill(id);
    rect->SetAnchoredPosition(start);
    if (auto* c0 = child(0)) c0->SetActive(true);
    if (auto* c1 = child(1)) c1->SetActive(false);
    engine::TweenService::Get()
        .DelayedCall(0.2f,
                     [widget, rect, child, end, duration, id] {
                       // The callback runs 0.2 s later, when the widget may already be gone.
                       if (!widget || !rect) return;
                       if (auto* c1 = child(1)) c1->SetActive(true);
                       if (auto* c0 = child(0)) c0->SetActive(false);
                       // The move carries the same id as the delayed call, so the Kill at the
                       // start of the next round reaches whichever is still running.
                       engine::ui::DOAnchorPos(rect.Get(), end, duration).SetId(id);
                     })
        .SetTarget(widget.Get())
        .SetId(id);
    // Covers the pause and the move: with a duration of 1 s the open hand rests for 0.2 s, the
    // move runs until 1.2 s, and the next round begins then.
    co_await engine::WaitForSeconds(duration + 0.2f);
  }
}

}  // namespace

// A widget inside a sub-group is registered there and not with the panel, hence the early return.
// Mark adds components to parents before children, so a "_S" ancestor already has its UISubManager
// when a "_N" object marked below it gets here. Without a sub-group or panel the widget stays
// unregistered and nothing is logged.
void UIBehavior::Awake() {
  engine::GameObject* go = gameObject();
  if (UISubManager* sub = go->GetComponentInParent<UISubManager>()) {
    sub->RegisterWidget(go);
    return;
  }
  if (IUIBase* panel = NearestPanel(go)) {
    // The manager has to exist before the widget wakes; otherwise the error is logged and
    // registration is not tried again here.
    if (UIManager* m = UIManager::Instance())
      m->RegisterWidget(panel->Name(), go);
    else
      Debug::LogError("UIManager 未创建，无法注册 " + go->name);
  }
}

// Switches the whole object with its children, unlike SetButtonActive, which touches only the
// button component.
void UIBehavior::SetSelfActive(bool value) { gameObject()->SetActive(value); }

void UIBehavior::MoveRectTransformAnchoredPosition(engine::Vector2 end, float duration) {
  if (RectTransform* r = Rect(gameObject())) engine::ui::DOAnchorPos(r, end, duration);
}

void UIBehavior::SetRectPosition(engine::Vector2 position) {
  if (RectTransform* r = Rect(gameObject())) r->SetAnchoredPosition(position);
}

void UIBehavior::SetRectSize(engine::Vector2 size) {
  if (RectTransform* r = Rect(gameObject())) r->SetSizeDelta(size);
}

void UIBehavior::SetImageColor(engine::Color color) {
  if (Image* i = Img(gameObject())) i->color = color;
}

void UIBehavior::SetImageColorAlpha(float alpha) {
  if (Image* i = Img(gameObject())) i->color.a = alpha;
}

void UIBehavior::SetImageSprite(const std::string& sprite) {
  if (Image* i = Img(gameObject())) i->sprite = sprite;
}

// An empty optional means there is no image, which differs from an image whose sprite name is an
// empty string.
std::optional<std::string> UIBehavior::GetImageSprite() {
  if (Image* i = Img(gameObject())) return i->sprite;
  return std::nullopt;
}

void UIBehavior::ImageDOFade(float endAlpha, float duration) {
  if (Image* i = Img(gameObject())) engine::ui::DOFade(i, endAlpha, duration);
}

float UIBehavior::GetImageFillAmount() {
  if (Image* i = Img(gameObject())) return i->fillAmount();
  // Lies outside the fill range, so callers can tell it from 0, a real empty fill.
  return -1;
}

void UIBehavior::ChangeImageFillAmount(float value) {
  if (Image* i = Img(gameObject())) i->SetFillAmount(value);
}

// The callback is dropped when there is no button, so add the button before the listener.
void UIBehavior::AddButtonListener(std::function<void()> callback) {
  if (Button* b = Btn(gameObject())) b->AddListener(std::move(callback));
}

void UIBehavior::SetButtonActive(bool active) {
  if (Button* b = Btn(gameObject())) b->SetEnabled(active);
}

std::optional<std::string> UIBehavior::GetText() {
  if (Text* t = Txt(gameObject())) return t->text();
  return std::nullopt;
}

void UIBehavior::SetText(const std::string& text) {
  if (Text* t = Txt(gameObject())) t->SetText(text);
}

void UIBehavior::SetTextFontSize(int size) {
  if (Text* t = Txt(gameObject())) t->fontSize = size;
}

// As with GetText, an empty field gives an empty string, while a missing field gives no value.
std::optional<std::string> UIBehavior::GetInputFieldText() {
  if (auto* f = Need<InputField>(gameObject(), "未找到InputField", false)) return f->text();
  return std::nullopt;
}

// The owner runs the routine, but the widget scaled is still this one. Each call starts a further
// routine and does not stop an earlier one.
void UIBehavior::DOScaleFrame(float minScale, float maxScale, float duration, engine::Component* owner) {
  (owner ? owner : this)->StartCoroutine(PulseRoutine(gameObject(), minScale, maxScale, duration));
}

// The owner again only hosts the routine. Every round puts the widget back at start, so a position
// set from elsewhere does not last.
void UIBehavior::DOMoveFrame(engine::Vector2 start, engine::Vector2 end, float duration, engine::Component* owner) {
  (owner ? owner : this)->StartCoroutine(DragDemoRoutine(gameObject(), start, end, duration));
}

}  // namespace ui
