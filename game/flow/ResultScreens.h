#pragma once
// How the level flow reaches the result screens and the lucky box. Those screens sit above the
// flow (they call into it), so the flow calls them through these actions, which each screen
// installs when it is created. An action that is not installed is skipped with an error line,
// so a scene without the screens still plays.

#include <functional>

#include "engine/core/Routine.h"

namespace game {

/// The screens' actions, installed by the win screen, the lose screen and the lucky box.
struct ResultScreens {
  // Win screen: animated show or hide, whether its content shows, its coin bounce, and the
  // multiplied-reward button.
  std::function<void(bool)> ShowWinPanel;
  std::function<bool()> WinPanelShown;
  std::function<void(int)> WinCollectCoin;
  std::function<void(bool)> SetWinMulButtonActive;
  // Lose screen: the same.
  std::function<void(bool)> ShowLosePanel;
  std::function<bool()> LosePanelShown;
  std::function<void(int)> LoseCollectCoin;
  std::function<void(bool)> SetLoseMulButtonActive;
  // Lucky box: the routine that opens it after a delay, its close, and whether it shows.
  std::function<engine::Routine(bool, float)> ShowLuckyBox;
  std::function<void()> CloseLuckyBox;
  std::function<bool()> LuckyBoxShown;
  // Block mode (installed by the block board): the number of the board being played, and the
  // restart of the block level from the lose screen.
  std::function<int()> BlockLevelNumber;
  std::function<void()> RestartBlockLevel;

  /// Counts the level ends a result screen has come up for, and the last of them whose coins the
  /// five-fold video has multiplied (once per level end).
  int levelEnd = 0;
  int multipliedLevelEnd = -1;

  /// The one set of actions (emptied by every scene load).
  static ResultScreens& Get();

  /// Opens (true) or closes the win screen.
  static void Win(bool show);
  /// Opens (true) or closes the lose screen.
  static void Lose(bool show);
  /// Closes the lucky box if it is open.
  static void CloseBox();
  /// Whether the lucky box shows.
  static bool BoxShown();
};

}  // namespace game
