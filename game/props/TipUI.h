#pragma once
// The hint banner of the early main levels: its labels slide in from the right one after
// another, the highlight lights up, and the banner goes again, four seconds after a run starts.
// Inside the banner "TipFrame_N" the labels are the children of "labels" and the highlight is
// "guangDI".

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "ui/core/UIBase.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

/// The hint banner (single instance).
class TipUI : public ui::UIBase<TipUI> {
 public:
  const char* TypeName() const override { return "TipUI"; }
  void Serialize(engine::Archive& ar) override;
  /// Shows the panel, remembers where every label rests, moves them off to the right and hides
  /// the banner.
  void Init() override;

  /// One hint run: the labels slide in (0.2 s apart, 0.3 s each), the highlight at 2 s, the
  /// banner gone at 4 s.
  engine::Routine ShowTips();
  /// The other run: the banner slides to the middle with the hint sound and goes after 2 s.
  engine::Routine ShowTips0();

  /// How far right of its resting place a label starts.
  static constexpr float kOffscreen = 1200;
  static constexpr float kLabelStep = 0.2f;
  static constexpr float kLabelSlide = 0.3f;
  static constexpr float kHighlightAt = 2;
  static constexpr float kHideAfterHighlight = 2;

  std::string tipText = "TipText_N";
  std::string tipImage = "TipImage_N";
  std::string tipFrame = "TipFrame_N";
  /// Resting local position of each label, in child order.
  std::vector<engine::Vector2> iniTpos;

 private:
  std::vector<engine::ui::RectTransform*> Labels();
  engine::GameObject* Child(const char* name);
};

}  // namespace game
