#pragma once
// Input fields: a line of text the player types after tapping the field, shown in a text widget,
// with a placeholder while it is empty.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

class Text;
class Graphic;

/// An editable text.
class InputField : public Component, public IPointerClickHandler, public ITextInputHandler {
 public:
  const char* TypeName() const override { return "InputField"; }

  bool interactable = true;
  /// Most characters (code points) kept; 0 = no limit.
  int characterLimit = 0;
  /// The widget that shows the text, and the one shown while the text is empty (unset: the
  /// children named "Text" and "Placeholder").
  Ref<Text> textComponent;
  Ref<Graphic> placeholder;

  const std::string& text() const { return text_; }
  /// Sets the text (cut to the limit) and shows it; runs the change listeners when it changed.
  void SetText(const std::string& value);
  bool isFocused() const { return focused_; }

  /// Called with the new text after every change, and with the final text when editing ends.
  void AddValueChangedListener(std::function<void(const std::string&)> f);
  void AddEndEditListener(std::function<void(const std::string&)> f);

  void OnPointerClick(PointerEventData& e) override;
  void OnTextInput(const std::string& utf8) override;
  void OnBackspace() override;
  void OnDeselect() override;

  void Start() override;
  void Serialize(Archive& ar) override;

 private:
  void Show();
  std::string text_;
  bool focused_ = false;
  std::vector<std::function<void(const std::string&)>> changed_;
  std::vector<std::function<void(const std::string&)>> endEdit_;
};

}  // namespace engine::ui
