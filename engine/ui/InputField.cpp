/*
 * Keeps a line of text in step with the player's typing and with the widgets that show it. A click
 * focuses the field and selects it in the event system. Typed text and backspaces count only while
 * it is focused, and both go through SetText, which filters, cuts, shows and notifies. Deselection
 * ends the edit and runs the end listeners.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

REGISTER_COMPONENT(InputField);

void InputField::SetText(const std::string& value) {
  std::string v;
  // Control characters have no place in a one-line field.
  size_t n = 0;
  for (char32_t c : Utf8::Decode(value)) {
    if (c < 0x20 || c == 0x7F) continue;
    // The limit counts code points, not bytes: with a limit of 3, "añbc" keeps "añb", which takes
    // four bytes.
    if (characterLimit > 0 && static_cast<int>(n) >= characterLimit) break;
    Utf8::Append(v, c);
    ++n;
  }
  // Compared after filtering, so input that was dropped entirely calls no listener.
  bool changed = v != text_;
  text_ = v;
  Show();
  if (changed)
    for (auto f : changed_) f(text_);
}

void InputField::AddValueChangedListener(std::function<void(const std::string&)> f) {
  if (f) changed_.push_back(std::move(f));
}

void InputField::AddEndEditListener(std::function<void(const std::string&)> f) {
  if (f) endEdit_.push_back(std::move(f));
}

void InputField::OnPointerClick(PointerEventData&) {
  if (!interactable || !CanvasGroup::AllowsInteraction(gameObject())) return;
  focused_ = true;
  EventSystem::Get().SetSelected(gameObject());
}

void InputField::OnTextInput(const std::string& utf8) {
  if (focused_ && interactable) SetText(text_ + utf8);
}

void InputField::OnBackspace() {
  if (!focused_ || !interactable || text_.empty()) return;
  // Edits a copy, because SetText must still find the old text in text_ to notice the change.
  std::string t = text_;
  Utf8::PopBack(t);
  SetText(t);
}

void InputField::OnDeselect() {
  if (!focused_) return;
  focused_ = false;
  for (auto f : endEdit_) f(text_);
}

void InputField::Start() {
  // Unset references default to the children named "Text" and "Placeholder".
  if (!placeholder)
    if (Transform* t = transform()->Find("Placeholder")) placeholder = t->gameObject()->GetComponent<Graphic>();
  if (!textComponent)
    if (Transform* t = transform()->Find("Text")) textComponent = t->gameObject()->GetComponent<Text>();
  Show();
}

void InputField::Show() {
  if (textComponent) textComponent->SetText(text_);
  if (placeholder) placeholder->gameObject()->SetActive(text_.empty());
}

void InputField::Serialize(Archive& ar) {
  ar("interactable", interactable)("characterLimit", characterLimit)("textComponent", textComponent)(
      "placeholder", placeholder)("text", text_);
}

}  // namespace engine::ui
