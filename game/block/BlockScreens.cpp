// The screens block mode opens, and what those screens and the menu ask of the block board.

#include "game/block/BlockScreens.h"

#include "engine/core/Log.h"
#include "game/flow/GameUIController.h"
#include "game/flow/ResultScreens.h"

namespace game {

void BlockScreens::ShowWinPanel() {
  engine::Debug::Log("显示胜利界面");
  ResultScreens::Win(true);
}

void BlockScreens::ShowLosePanel() { ResultScreens::Lose(true); }

void BlockScreens::SetMainUIButtons(bool value) {
  if (GameUIController* menu = UIController::GameUI()) menu->setMainUIBtn(value);
}

}  // namespace game
