// The quick column's strip and the corner button's picture.

#include "ui/screens/SettingsPanelUI.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameState.h"

namespace ui {

REGISTER_COMPONENT(SettingsPanelUI);

namespace {
const char* const kDirectionNames[] = {"Vertical", "Horizontal"};
}

void SettingsPanelUI::Serialize(engine::Archive& ar) {
  UIBase<SettingsPanelUI>::Serialize(ar);
  engine::ui::EnumField(ar, "moveDirection", moveDirection, kDirectionNames);
  ar("topRowY", topRowY)("belowCountersY", belowCountersY)("offsetPosition", offsetPosition)(
      "settingButton", settingButton)("settingSprite", settingSprite)("homeSprite", homeSprite);
}

void SettingsPanelUI::Init() {
  UIBase<SettingsPanelUI>::Init();
  SetIsShowPanel(true);
}

void SettingsPanelUI::Update() {
  SetCornerPicture(game::GameState::StartStage);
  // A parking level's counters take the top row's left end: the button steps down below them.
  // (The block board keeps the top row free, and the menu has nothing there.)
  if (!settingButton) return;
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(settingButton->transform());
  if (!rect) return;
  const bool parkingLevel = game::GameState::isGameStage && game::GameState::levelType != game::LevelType::block;
  const engine::Vector2 at{rect->anchoredPosition().x, parkingLevel ? belowCountersY : topRowY};
  if (rect->anchoredPosition() != at) rect->SetAnchoredPosition(at);
}

engine::Routine SettingsPanelUI::SetBGImage(bool value) {
  co_await engine::WaitForSeconds(value ? 0.0f : 0.35f);
  if (moveDirection != MoveDirection::Vertical) co_return;
  MoveRectTransformAnchoredPosition(settingoutImage, value ? engine::Vector2{0, 32} : engine::Vector2{0, 250}, 0.5f);
}

void SettingsPanelUI::SetCornerPicture(bool startScreen) {
  if (!settingButton) return;
  const std::string& sprite = startScreen ? settingSprite : homeSprite;
  if (settingButton->sprite != sprite) settingButton->sprite = sprite;
}

}  // namespace ui
