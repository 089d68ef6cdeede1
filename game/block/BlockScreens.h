#pragma once
// What the block board and its HUD open outside block mode: the win and lose screens and the
// game menu's buttons. Kept in one place so the board reads the same whichever of those
// screens a build has.

namespace game {

/// The screens block mode opens.
struct BlockScreens {
  /// The win screen, after board 1.
  static void ShowWinPanel();
  /// The lose screen (time out with no add-time use left, a declined offer).
  static void ShowLosePanel();
  /// Shows or hides the game menu's buttons (hidden while a board is played).
  static void SetMainUIButtons(bool value);
};

}  // namespace game
