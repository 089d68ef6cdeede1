/*
 * Each operation asks the virtual GetUIBehavior for the named widget and forwards to the result,
 * so panels and sub-groups share this code and differ only in how they look names up. The lookup
 * is repeated on every call and no pointer is kept, so a widget replaced under the same name is
 * picked up by the next call. DoFadeFrame is built from two other operations, and DOScaleFrame
 * also passes on the owner of its routine.
 */
#include "ui/core/UIWidgetOps.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "ui/core/UIBehavior.h"

namespace ui {

void UIWidgetOps::SetSelfActive(const std::string& name, bool value) {
  if (UIBehavior* b = GetUIBehavior(name)) b->SetSelfActive(value);
}

void UIWidgetOps::MoveRectTransformAnchoredPosition(const std::string& name, engine::Vector2 end, float duration) {
  if (UIBehavior* b = GetUIBehavior(name)) b->MoveRectTransformAnchoredPosition(end, duration);
}

void UIWidgetOps::SetRectPosition(const std::string& name, engine::Vector2 position) {
  if (UIBehavior* b = GetUIBehavior(name)) b->SetRectPosition(position);
}

void UIWidgetOps::SetRectSize(const std::string& name, engine::Vector2 size) {
  if (UIBehavior* b = GetUIBehavior(name)) b->SetRectSize(size);
}

void UIWidgetOps::SetImageColor(const std::string& name, engine::Color color) {
  if (UIBehavior* b = GetUIBehavior(name)) b->SetImageColor(color);
}

void UIWidgetOps::SetImageColorAlpha(const std::string& name, float alpha) {
  if (UIBehavior* b = GetUIBehavior(name)) b->SetImageColorAlpha(alpha);
}

void UIWidgetOps::SetImageSprite(const std::string& name, const std::string& sprite) {
  if (UIBehavior* b = GetUIBehavior(name)) b->SetImageSprite(sprite);
}

std::optional<std::string> UIWidgetOps::GetImageSprite(const std::string& name) {
  if (UIBehavior* b = GetUIBehavior(name)) return b->GetImageSprite();
  // nullopt reports that no UIBehavior was found, which callers can tell apart from an empty
  // sprite name.
  return std::nullopt;
}

void UIWidgetOps::ImageDOFade(const std::string& name, float endAlpha, float duration) {
  if (UIBehavior* b = GetUIBehavior(name)) b->ImageDOFade(endAlpha, duration);
}

float UIWidgetOps::GetImageFillAmount(const std::string& name) {
  if (UIBehavior* b = GetUIBehavior(name)) return b->GetImageFillAmount();
  // The return type has no empty state, so -1 marks a failed lookup; test for it before using the
  // value in arithmetic.
  return -1;
}

void UIWidgetOps::ChangeImageFillAmount(const std::string& name, float value) {
  if (UIBehavior* b = GetUIBehavior(name)) b->ChangeImageFillAmount(value);
}

void UIWidgetOps::AddButtonListener(const std::string& name, std::function<void()> callback) {
  // The callback is moved on only when the widget exists; otherwise it is dropped, so a listener
  // added before its widget is registered is not attached later.
  if (UIBehavior* b = GetUIBehavior(name)) b->AddButtonListener(std::move(callback));
}

void UIWidgetOps::SetButtonActive(const std::string& name, bool active) {
  if (UIBehavior* b = GetUIBehavior(name)) b->SetButtonActive(active);
}

std::optional<std::string> UIWidgetOps::GetText(const std::string& name) {
  if (UIBehavior* b = GetUIBehavior(name)) return b->GetText();
  return std::nullopt;
}

void UIWidgetOps::SetText(const std::string& name, const std::string& text) {
  if (UIBehavior* b = GetUIBehavior(name)) b->SetText(text);
}

void UIWidgetOps::SetTextFontSize(const std::string& name, int size) {
  if (UIBehavior* b = GetUIBehavior(name)) b->SetTextFontSize(size);
}

std::optional<std::string> UIWidgetOps::GetInputFieldText(const std::string& name) {
  if (UIBehavior* b = GetUIBehavior(name)) return b->GetInputFieldText();
  return std::nullopt;
}

void UIWidgetOps::ChildImageDOFade(const std::string& name, float endAlpha, float duration) {
  UIBehavior* b = GetUIBehavior(name);
  if (!b) return;
  // Works on the object directly because the fade covers a whole subtree. The images are collected
  // once, at the call, so children added during the fade are not included.
  for (engine::ui::Image* img : b->gameObject()->GetComponentsInChildren<engine::ui::Image>(true))
    engine::ui::DOFade(img, endAlpha, duration);
}

void UIWidgetOps::DoFadeFrame(const std::string& name, engine::Vector2 end, bool fadeIn, float duration) {
  // Both calls get the same duration so that move and fade end together. Each does its own lookup,
  // so a missing name is looked up, and warned about, twice.
  MoveRectTransformAnchoredPosition(name, end, duration);
  ChildImageDOFade(name, fadeIn ? 1.0f : 0.0f, duration);
}

void UIWidgetOps::DOScaleFrame(const std::string& name, float minScale, float maxScale, float duration) {
  if (UIBehavior* b = GetUIBehavior(name)) b->DOScaleFrame(minScale, maxScale, duration, RoutineOwner());
}

}  // namespace ui
