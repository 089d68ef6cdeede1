// The result screens' actions as the level flow calls them.

#include "game/flow/ResultScreens.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace game {

namespace {
// Assigning a fresh object drops the installed actions and also puts levelEnd back to 0 and
// multipliedLevelEnd back to -1.
engine::StaticReset resetScreens([] { ResultScreens::Get() = ResultScreens(); });

void Missing(const char* name) { engine::Debug::LogError(std::string("结算界面未接入：") + name); }
}  // namespace

ResultScreens& ResultScreens::Get() {
  static ResultScreens screens;
  return screens;
}

// Closing while no screen is installed passes silently; only a request to show one logs the error.
void ResultScreens::Win(bool show) {
  if (Get().ShowWinPanel)
    Get().ShowWinPanel(show);
  else if (show)
    Missing("WinGameUI");
}

void ResultScreens::Lose(bool show) {
  if (Get().ShowLosePanel)
    Get().ShowLosePanel(show);
  else if (show)
    Missing("LoseGameUI");
}

void ResultScreens::CloseBox() {
  if (Get().CloseLuckyBox) Get().CloseLuckyBox();
}

// Tests the action first, because calling an empty std::function throws.
bool ResultScreens::BoxShown() { return Get().LuckyBoxShown && Get().LuckyBoxShown(); }

}  // namespace game
