// The screens block mode opens.

#include "game/block/BlockScreens.h"

#include "engine/core/Log.h"
#include "game/data/DataManager.h"

namespace game {

void BlockScreens::ShowWinPanel() { engine::Debug::Log("显示胜利界面"); }

void BlockScreens::ShowLosePanel() {
  if (DataManager::Actions().ShowLosePanel)
    DataManager::Actions().ShowLosePanel();
  else
    engine::Debug::LogError("失败界面未安装");
}

void BlockScreens::SetMainUIButtons(bool value) { (void)value; }

}  // namespace game
