#pragma once
// The lose screen: shown when a level cannot be saved any more. It shows the coins the level
// earned (and credits them), offers the five-fold coin video, a replay on challenge and block
// levels, and the way back to the menu.

#include <string>

#include "ui/core/UIBase.h"

namespace ui {

/// The lose screen (single instance).
class LoseGameUI : public UIBase<LoseGameUI> {
 public:
  const char* TypeName() const override { return "LoseGameUI"; }
  /// Registers the instance and installs the level flow's and the prop rules' actions.
  void Awake() override;
  void OnDestroy() override;
  /// Base set-up, the button bindings, then the animated hide.
  void Init() override;
  /// Shows or hides the content; on show fills in the level's coins and credits them.
  void ShowPanelEvent(bool value) override;
  void Serialize(engine::Archive& ar) override;

  /// The animated show or hide; stops the countdown; on show also the screen recording, and the
  /// choice between the replay and the home button.
  void ShowLosePanelEvent(bool value);
  /// Bounces the coin count and writes "+" and `amount` (ignored while a bounce runs).
  void CollectCoin(int amount);
  /// Enables the multiplied-reward button (white) or disables it (grey).
  void SetGetMulButtonActive(bool isActive);
  /// Hides the screen and plays the level again (the block level in block mode).
  void AgainPlayGame();
  /// The share button: nothing on this platform.
  void ShareButtonEvent() {}

  /// Whether a loss of the current level offers a replay.
  static bool OffersReplay();

  std::string loseGameMain = "LoseGameMain_N";
  std::string getCoinAmountImage = "GetCoinAmountImage_N";
  std::string getCoinAmountText = "GetCoinAmountText_N";
  std::string returnHomeButton = "ReturnHomeButton_N";
  std::string getMulCoinButton = "GetMulCoinButton_N";
  std::string shareButton = "ShareButton_N";
  std::string againButton = "AgainButton_N";
  std::string backHomeButton = "BackHomeButton_N";
  /// A coin bounce is running.
  bool isBouncingCoin = false;

 private:
  int showGeneration_ = 0;
  bool pulsing_ = false;
};

}  // namespace ui
