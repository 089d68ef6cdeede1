#pragma once
// The offer shown when a start finds no stamina: a video sets the stamina to half the cap and
// continues the interrupted action ("GetStrengthByADButton_N"), or the player declines and goes
// back to the main menu ("ForgetStrengthButton_N").

#include <functional>
#include <string>

#include "game/data/StrengthUI.h"
#include "ui/core/UIBase.h"

namespace game {

/// The lack-of-stamina panel (single instance).
class LackOfStrengthUI : public ui::UIBase<LackOfStrengthUI> {
 public:
  const char* TypeName() const override { return "LackOfStrengthUI"; }

  /// Binds the two buttons, then hides the panel.
  void Init() override;
  /// Shows or hides; on show the video button pulses. Hiding drops the continuation.
  void ShowPanelEvent(bool value) override;
  void Serialize(engine::Archive& ar) override;

  /// Decline: logs "不领取体力", hides the panel, returns to the main menu.
  void ForgetStrengthButtonEvent();
  /// Watch a video for stamina.
  void GetStrengthByADButtonEvent();
  /// Without a continuation: half the cap, panel hidden, the same main level started again.
  void RestoreMaxStrength();

  /// Stores the continuation of the action that lacked stamina (replaced only by a given one).
  void SetStrengthBack(StrengthBack back);
  /// Drops the continuation (the panel closes, or another game starts).
  void ClearStrengthBack() { strengthBack = nullptr; }
  bool HasStrengthBack() const { return static_cast<bool>(strengthBack); }

  /// The level flow's actions the panel needs (the game controller installs them):
  /// ReturnMainInterface(false) and NextLevelNew.
  static inline std::function<void(bool)> ReturnMainInterfaceCallback;
  static inline std::function<void()> NextLevelNewCallback;

  std::string forgetStrengthButton = "ForgetStrengthButton_N";
  std::string getStrengthByADButton = "GetStrengthByADButton_N";

 private:
  StrengthBack strengthBack;
  bool pulsing_ = false;
};

}  // namespace game
