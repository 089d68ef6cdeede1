#include "game/data/RankUI.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(RankUI);

void RankUI::Init() {
  UIBase<RankUI>::Init();
  // Without it the panel, which covers the whole menu, could never be closed again.
  AddButtonListener(closeRankButton, [this] { SetIsShowPanel(false); });
  SetIsShowPanel(false);
}

void RankUI::ShowPanelEvent(bool value) {
  UIBase<RankUI>::ShowPanelEvent(value);
  if (value) ShowRank();
}

}  // namespace game
