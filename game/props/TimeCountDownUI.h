#pragma once
// A small stand-alone countdown panel: the time left and an offer of 100 more seconds behind a
// full-screen mask that keeps the board from taking touches while it is open.

#include <string>

#include "ui/core/UIBase.h"

namespace game {

/// The stand-alone countdown panel (single instance).
class TimeCountDownUI : public ui::UIBase<TimeCountDownUI> {
 public:
  const char* TypeName() const override { return "TimeCountDownUI"; }
  void Serialize(engine::Archive& ar) override;
  /// Wires the buttons, closes the offer and hides the panel.
  void Init() override;

  /// "倒计时：" and the time left as minutes and two-digit seconds.
  void ChangeCurTimeCountDown(int time);
  bool IsShowAddTimeCountDown() const { return isShowAddTimeCountDown; }
  /// Opens or closes the offer: the mask fades in or out and the board's touch follows.
  void SetIsShowAddTimeCountDown(bool value);
  /// The offer's add button: the offer closes, 100 more seconds, and the countdown runs.
  void AddTimeCountDownButton();
  /// The offer's other button.
  void NotAddTimeCountDownButton();

  /// Seconds the add button gives.
  static constexpr float kAddSeconds = 100;

  std::string curTimeCountDownText = "CurTimeCountDownText_N";
  std::string addTimeCountDownMask = "AddTimeCountDownMask_N";
  std::string addTimeCountDownButton = "AddTimeCountDownButton_N";
  std::string notAddTimeCountDownButton = "NotAddTimeCountDownButton_N";

 private:
  bool isShowAddTimeCountDown = false;
};

}  // namespace game
