#pragma once
// The rank panel, opened from the main menu. This platform has no leaderboard to show.

#include <string>

#include "ui/core/UIBase.h"

namespace game {

/// The rank panel, opened from the main menu.
class RankUI : public ui::UIBase<RankUI> {
 public:
  const char* TypeName() const override { return "RankUI"; }
  /// Base set-up, binds the close button, then hides the panel.
  void Init() override;
  /// On show asks for the ranking (nothing on this platform).
  void ShowPanelEvent(bool value) override;
  void ShowRank() {}

  /// The close button: hides the panel, giving the menu back.
  std::string closeRankButton = "CloseRank_N";
};

}  // namespace game
