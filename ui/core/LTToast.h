#pragma once
// One toast: a bar with a text that slides in over the screen, stays a moment and slides out.
// Its entry and exit are the animator states "enter" and "exit", which end by sending the toast
// object "EnterDone" and "ExitDone".

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class Text;
class RectTransform;
class TweenAnimator;
}  // namespace engine::ui

namespace ui {

/// A toast view.
class LTToast : public engine::Component {
 public:
  enum class Position { Bottom = 0, Top = 1, Custom = 2 };

  const char* TypeName() const override { return "LTToast"; }

  static constexpr float DURING_LONG = 1;
  static constexpr float DURING_SHOR = 0.5f;
  static constexpr const char* ENTER_KEY = "enter";
  static constexpr const char* EXIT_KEY = "exit";

  engine::Ref<engine::ui::Image> background;
  engine::Ref<engine::ui::Text> toastStr;
  engine::ui::RectTransform* rectTransform = nullptr;
  engine::ui::TweenAnimator* mAnimator = nullptr;
  /// Seconds between the end of the entry and the start of the exit.
  float duringTime = 0.5f;
  Position showPosition = Position::Top;
  bool isExit = false;

  void SetColor(engine::Color backColor, engine::Color textColor);
  void SetText(const std::string& str);
  void SetDuring(float during);
  /// Chooses the Top, Bottom or Custom layout.
  void SetPositionAndSize(Position position);
  /// Stores a custom layout and selects it.
  void SetPositionAndSize(engine::Vector2 min, engine::Vector2 max, engine::Vector2 pivot,
                          engine::Vector3 anchoredPosition, engine::Vector2 size);
  /// Applies the selected layout; an undefined position logs an error and applies Top.
  void SetPositionAndSize();
  /// Activates the toast under the manager's canvas and plays its entry.
  void Show();
  /// Called when the entry ends: the exit follows after the display time.
  void EnterDone();
  /// Starts the exit unless it has started already.
  void Cancel();
  /// Called when the exit ends: back under the manager and into its pool.
  void ExitDone();
  /// Counts the toast's shows (a delayed return or cancel from an earlier show is ignored).
  uint64_t showCount() const { return showCount_; }

  void Awake() override;
  void Serialize(engine::Archive& ar) override;

 private:
  engine::Vector2 customMin_{0, 0}, customMax_{1, 0}, customPivot_{0.5f, 0};
  engine::Vector3 customPosition_{0, 0, 0};
  engine::Vector2 customSize_{0, 50};
  uint64_t showCount_ = 0;
};

}  // namespace ui
