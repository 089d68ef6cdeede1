#pragma once
// Pauses the level's countdown and the music while the game is out of the player's sight (the
// window lost its focus or was minimised, the browser tab is hidden) and resumes both on return,
// as players of phone games expect. Only what it paused itself is resumed: a countdown already
// stopped by an open panel stays stopped.

#include "engine/core/Component.h"

namespace game {

/// The focus pause (one in the game scene, on the menu).
class FocusPause : public engine::Component {
 public:
  const char* TypeName() const override { return "FocusPause"; }
  void OnEnable() override;
  void OnDisable() override;

  /// The game lost (false) or regained (true) the player's attention.
  void OnFocusChanged(bool focused);

  /// Whether the countdown and the music are paused by this component now.
  bool PausedCountdown() const { return pausedCountdown_; }
  bool PausedMusic() const { return pausedMusic_; }

 private:
  int handle_ = 0;
  bool pausedCountdown_ = false;
  bool pausedMusic_ = false;
};

}  // namespace game
