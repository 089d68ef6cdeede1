#pragma once
// The by-name widget operations of panels and sub-groups: each finds the widget's UIBehavior by
// name (a missing widget logs "该UI未注册" and the operation does nothing; getters answer none,
// or -1 for the fill amount) and forwards to it.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ui {

class UIBehavior;

/// Widget operations by name, shared by UIBase<T> and UISubManager.
class UIWidgetOps {
 public:
  virtual ~UIWidgetOps() = default;

  /// The widget's UIBehavior, or nullptr (after the lookup warning).
  virtual UIBehavior* GetUIBehavior(const std::string& widgetName) = 0;

  virtual void SetSelfActive(const std::string& name, bool value);
  void MoveRectTransformAnchoredPosition(const std::string& name, engine::Vector2 end, float duration);
  void SetRectPosition(const std::string& name, engine::Vector2 position);
  void SetRectSize(const std::string& name, engine::Vector2 size);
  void SetImageColor(const std::string& name, engine::Color color);
  void SetImageColorAlpha(const std::string& name, float alpha);
  void SetImageSprite(const std::string& name, const std::string& sprite);
  std::optional<std::string> GetImageSprite(const std::string& name);
  void ImageDOFade(const std::string& name, float endAlpha, float duration);
  float GetImageFillAmount(const std::string& name);
  void ChangeImageFillAmount(const std::string& name, float value);
  void AddButtonListener(const std::string& name, std::function<void()> callback);
  void SetButtonActive(const std::string& name, bool active);
  std::optional<std::string> GetText(const std::string& name);
  void SetText(const std::string& name, const std::string& text);
  void SetTextFontSize(const std::string& name, int size);
  std::optional<std::string> GetInputFieldText(const std::string& name);
  /// Fades every image of the widget's subtree (itself and inactive objects included) to the
  /// end alpha over the duration, starting at once.
  void ChildImageDOFade(const std::string& name, float endAlpha, float duration);
  /// Moves the widget to `end` and fades its images in (alpha 1) or out (alpha 0), together.
  void DoFadeFrame(const std::string& name, engine::Vector2 end, bool fadeIn, float duration = 1);
  /// Starts the widget's pulse routine, owned by this panel or sub-group.
  void DOScaleFrame(const std::string& name, float minScale = 1, float maxScale = 1.2f, float duration = 1);

 protected:
  /// The component that owns the routines started through these operations.
  virtual engine::Component* RoutineOwner() = 0;
};

}  // namespace ui
