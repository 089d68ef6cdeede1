#pragma once
// The drag-car tutorial's panel: a sub-panel "DragCarTutorial_S" with the hand widget
// "DragCarTutorialHand_N", which presses and slides from (230, -42) to (330, -42) again and again
// while the tutorial is shown. The tutorial manager keeps the sub-panel over the tutorial car.

#include <string>

#include "engine/core/Math.h"
#include "ui/core/UIBase.h"

namespace game {

/// The hand that shows the first swipe (single instance).
class TutorialUI : public ui::UIBase<TutorialUI> {
 public:
  const char* TypeName() const override { return "TutorialUI"; }
  void Serialize(engine::Archive& ar) override;

  /// Marks the widgets, hides every sub-panel under the panel and shows the panel itself.
  void Init() override;

  /// Shows (and starts the hand's loop) or hides the drag-car tutorial.
  void ShowDragCarTutorialEvent(bool value);
  bool IsShowDragCarTutorial() const { return isShowDragCarTutorial; }
  void SetIsShowDragCarTutorial(bool value) { ShowDragCarTutorialEvent(value); }

  /// Moves the sub-panel so that the hand's loop starts at this screen point (pixels, origin
  /// bottom-left): the hand presses where the point is on every screen shape.
  void PlaceDragCarTutorialAt(engine::Vector2 screenPoint);

  /// Where the hand's loop starts and ends, in the sub-panel, and how long one slide takes.
  static constexpr engine::Vector2 kHandStart{230, -42};
  static constexpr engine::Vector2 kHandEnd{330, -42};
  static constexpr float kSlideSeconds = 1.0f;

  std::string dragCarTutorial = "DragCarTutorial_S";
  std::string dragCarTutorialHand = "DragCarTutorialHand_N";

 private:
  bool isShowDragCarTutorial = false;
};

}  // namespace game
