#pragma once
// The parking tests' small lot with the in-game HUD, the data store, the prop catalogue and the
// timer service: enough of the game to use props on real cars.

#include <string>

#include "game/data/DataManager.h"
#include "game/props/GameStatesUI.h"
#include "game/props/PropManager.h"
#include "tests/game/parking/CarTestScene.h"

namespace propstest {

class PropsScene : public parkingtest::CarScene {
 protected:
  void SetUp() override;
  void TearDown() override;
  /// Hands the level's prop records over, as a level start does.
  void StartLevel();
  /// Runs frames for `seconds` of game time.
  void Run(double seconds);
  std::string Text(const std::string& widget) { return hud->GetText(widget).value_or("?"); }
  /// The object of a widget of the HUD (nullptr when missing).
  engine::GameObject* Widget(const std::string& name) { return hud->GetWidgetGameObject(name); }
  /// A prop button of group `index`.
  engine::GameObject* PropButton(int index);
  bool ButtonEnabled(int index);
  game::PropInfor& Record(int index) { return data->PropInfors[static_cast<size_t>(index)]; }

  game::GameStatesUI* hud = nullptr;
  game::DataManager* data = nullptr;
  game::PropManager* props = nullptr;
  int loses = 0;
};

}  // namespace propstest
