#pragma once
// A small stand-alone moves panel: the moves left and an offer of 50 more moves behind a
// full-screen mask that keeps the board from taking touches while it is open.

#include <string>

#include "ui/core/UIBase.h"

namespace game {

/// The stand-alone moves panel (single instance).
class StepRemainUI : public ui::UIBase<StepRemainUI> {
 public:
  const char* TypeName() const override { return "StepRemainUI"; }
  void Serialize(engine::Archive& ar) override;
  /// Wires the buttons, closes the offer and hides the panel.
  void Init() override;

  /// "剩余步数:" and the moves left.
  void ChangeStepRemain(int stepCount);
  bool IsShowAddStep() const { return isShowAddStep; }
  /// Opens or closes the offer: the mask fades in or out and the board's touch follows.
  void SetIsShowAddStep(bool value);
  /// The offer's add button: 50 more moves, and the offer closes.
  void AddStepButton();
  /// The offer's other button.
  void NotAddStepButton();

  /// Moves the add button gives.
  static constexpr int kAddSteps = 50;

  std::string curStepRemainText = "CurStepRemainText_N";
  std::string addStepMask = "AddStepMask_N";
  std::string addStepButton = "AddStepButton_N";
  std::string notAddStepButton = "NotAddStepButton_N";

 private:
  bool isShowAddStep = false;
};

}  // namespace game
