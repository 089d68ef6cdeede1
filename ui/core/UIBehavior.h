#pragma once
// The component on every widget object (names ending in "_N"): it registers the widget with its
// sub-group or panel when it is created, and carries the operations on the widget's own engine
// components. A missing component is a log line and a skipped operation.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ui {

/// One widget, reached by name.
class UIBehavior : public engine::Component {
 public:
  const char* TypeName() const override { return "UIBehavior"; }

  /// Registers the widget in the nearest sub-group, else under the nearest panel.
  void Awake() override;

  void SetSelfActive(bool value);
  /// Tweens the anchored position to `end` over `duration` seconds.
  void MoveRectTransformAnchoredPosition(engine::Vector2 end, float duration);
  void SetRectPosition(engine::Vector2 position);
  void SetRectSize(engine::Vector2 size);
  void SetImageColor(engine::Color color);
  /// Keeps r, g, b and sets the alpha.
  void SetImageColorAlpha(float alpha);
  void SetImageSprite(const std::string& sprite);
  /// The sprite name, or none without an image.
  std::optional<std::string> GetImageSprite();
  void ImageDOFade(float endAlpha, float duration);
  /// The fill amount (0 to 1), or -1 without an image.
  float GetImageFillAmount();
  void ChangeImageFillAmount(float value);
  /// Adds a click listener; earlier listeners stay.
  void AddButtonListener(std::function<void()> callback);
  /// Enables or disables the button component (the object stays visible).
  void SetButtonActive(bool active);
  std::optional<std::string> GetText();
  void SetText(const std::string& text);
  void SetTextFontSize(int size);
  std::optional<std::string> GetInputFieldText();
  /// Starts the pulse routine (scale between min and max, `duration` each way) on `owner`, or
  /// on this widget when no owner is given; a widget without a button does not pulse.
  void DOScaleFrame(float minScale = 1, float maxScale = 1.2f, float duration = 1, engine::Component* owner = nullptr);
  /// Starts the drag-demonstration routine (child 0 shown, then child 1 while the widget moves
  /// from start to end) on `owner`, or on this widget.
  void DOMoveFrame(engine::Vector2 start, engine::Vector2 end, float duration, engine::Component* owner = nullptr);
};

}  // namespace ui
