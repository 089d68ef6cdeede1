/*
 * Sets up a parking lot with the HUD, timers and prop manager on top of CarScene, then lets a test
 * start a level and advance it by frames. SetUp fills hud, data and props, so it has to finish
 * before StartLevel or the button helpers run. Calls to the lose hook are counted in loses.
 */
#include "tests/game/props/PropsScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameState.h"
#include "game/flow/TimerManager.h"
#include "ui/core/UIManager.h"
#include "ui/core/UISubManager.h"

namespace propstest {

void PropsScene::SetUp() {
  CarScene::SetUp();
  rt().CreateGameObject("TimerManager")->AddComponent<game::TimerManager>();
  rt().CreateGameObject("UI")->AddComponent<ui::UIManager>();
  engine::GameObject* canvas = rt().CreateGameObject("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  ASSERT_NE(rt().Instantiate("GameStatesPanel", canvas->transform()), nullptr);
  data = rt().CreateGameObject("DataManager")->AddComponent<game::DataManager>();
  props = rt().CreateGameObject("PropManager")->AddComponent<game::PropManager>();
  rt().Frame();
  hud = game::GameStatesUI::Instance();
  ASSERT_NE(hud, nullptr);
  game::DataManager::Actions().ShowLosePanel = [this] {
    ++loses;
    game::GameState::IsActiveTimeCountDown = false;  // as the lose screen does
  };
  Run(0.6);  // the offers closed at start have faded out
}

void PropsScene::TearDown() {
  // The flag is static and StartLevel sets it, so it is cleared here to keep it from reaching the
  // next test.
  game::GameState::isGameStage = false;
  CarScene::TearDown();
}

void PropsScene::StartLevel() {
  data->PropInfors = level.propInfor();
  hud->ShowPanelEvent(true);
  hud->PropFrameFresh();
  for (int i = 0; i < game::DataManager::kPropCount; ++i) hud->ResetPropButton(i, false);
  hud->IsShowPropButtonEvent(true);
  game::GameState::isGameStage = true;
}

void PropsScene::Run(double seconds) {
  // Sixty frames count as one second. Adding 0.5 rounds to the nearest frame, so 0.6 s gives 36
  // even if the product lands just below.
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) rt().Frame();
}

engine::GameObject* PropsScene::PropButton(int index) {
  ui::UISubManager* group = hud->GetUISubManager(hud->GroupName(index));
  return group ? group->GetWidgetGameObject("PropButton_N") : nullptr;
}

bool PropsScene::ButtonEnabled(int index) {
  engine::GameObject* go = PropButton(index);
  auto* b = go ? go->GetComponent<engine::ui::Button>() : nullptr;
  // A missing button counts as disabled.
  return b && b->enabled() && b->interactable;
}

}  // namespace propstest
