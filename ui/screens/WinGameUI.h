#pragma once
// The win screen: shown over the board when a series or a challenge or block level is won. It
// shows the coins of the level (and credits them), the time and moves the level took, offers
// the five-fold coin video, and leads on to the next level or back to the menu.

#include <string>

#include "ui/core/UIBase.h"

namespace ui {

/// The win screen (single instance).
class WinGameUI : public UIBase<WinGameUI> {
 public:
  const char* TypeName() const override { return "WinGameUI"; }
  /// Registers the instance and installs the level flow's actions for this screen.
  void Awake() override;
  void OnDestroy() override;
  /// Base set-up, the button bindings, then the animated hide.
  void Init() override;
  /// Shows or hides the content; on show fills in the level's results and credits its coins.
  void ShowPanelEvent(bool value) override;
  void Serialize(engine::Archive& ar) override;

  /// The animated show or hide, and the choice between the next-level and the home button.
  void ShowWinPanelEvent(bool value);
  /// Bounces the coin count and writes "+" and `amount` (ignored while a bounce runs).
  void CollectCoin(int amount);
  /// Enables the multiplied-reward button (white) or disables it (grey).
  void SetGetMulButtonActive(bool isActive);
  /// Hides the screen and goes on to the next level.
  void nextLvEvent();
  /// The share button: nothing on this platform.
  void ShareButtonEvent() {}

  /// Whether the next-level button is the one a win of the current level offers.
  static bool OffersNextLevel();

  std::string winGameMain = "WinGameMain_N";
  std::string getCoinAmountImage = "GetCoinAmountImage_N";
  std::string getCoinAmountText = "GetCoinAmountText_N";
  std::string timeCountDownText = "TimeCountDownText_N";
  std::string stepRemainText = "StepRemainText_N";
  std::string returnHomeButton = "ReturnHomeButton_N";
  std::string getMulCoinButton = "GetMulCoinButton_N";
  std::string shareButton = "ShareButton_N";
  std::string nextLvButton = "NextLvButton_N";
  /// A coin bounce is running.
  bool isBouncingCoin = false;

 private:
  int showGeneration_ = 0;
  bool pulsing_ = false;
};

}  // namespace ui
