// The menu and the start panel on the real game scene, headless: the panel's layout for tall and
// wide lots, the guards of the menu's buttons (replay while cars settle, play buttons while the
// board is cleared, the shop, settings during a level) and the level caption.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/AppFocus.h"
#include "engine/core/DateTime.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/EnvironmentStartPanel.h"
#include "game/flow/GameController.h"
#include "game/flow/GameUIController.h"
#include "game/flow/LevelController.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/parking/MovableController.h"
#include "game/parking/UITouchHandler.h"
#include "tests/support/TestSupport.h"

using game::GameController;
using game::GameUIController;
using game::LevelController;

namespace {

class MenuTest : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::UtcClock::SetFixed(engine::DateTime::FromParts(2026, 12, 24, 12));
    ASSERT_TRUE(rt().LoadSceneNow("SceneTest"));
    rt().Step(2);
    menu = game::UIController::GameUI();
    ASSERT_NE(menu, nullptr);
    game::MenuActions& actions = GameUIController::Actions();
    saved = actions;
    actions.ShowSettingPanel = [this](bool open) { settingsShown = open; };
    actions.OpenStore = [this] { ++storeOpened; };
    // The loading screen's hand-over to the menu (the screens are not in this test program).
    GameController::IsStartStage = true;
    rt().Advance(1);
  }
  void TearDown() override {
    GameUIController::Actions() = saved;
    engine::UtcClock::UseSystem();
    RuntimeTest::TearDown();
  }
  void StartMain() {
    GameController::StartGame_MainType();
    rt().Advance(4);
    ASSERT_TRUE(GameController::isActiveTimeCountDown);
  }
  game::EnvironmentStartPanel* Panel() {
    game::EnvironmentController* env = LevelController::Environment;
    return env ? env->EnvironmentStartPanel : nullptr;
  }
  static engine::ui::RectTransform* Rect(engine::Component* c) {
    return dynamic_cast<engine::ui::RectTransform*>(c->transform());
  }

  GameUIController* menu = nullptr;
  game::MenuActions saved;
  bool settingsShown = false;
  int storeOpened = 0;
};

}  // namespace

TEST_F(MenuTest, StartPanelTakesItsTitleAndLineFromTheShorterSideOfTheLot) {
  struct Case {
    engine::Vector2 size;
  };
  for (Case c : {Case{{10, 20}}, Case{{20, 10}}}) {
    SCOPED_TRACE(std::to_string(c.size.x) + " x " + std::to_string(c.size.y));
    game::EnvironmentStartPanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->startCanvasGroup->alpha = 0.25f;
    panel->Init(c.size, true);  // a layout on the way back to the menu keeps the fade
    EXPECT_FLOAT_EQ(panel->startCanvasGroup->alpha, 0.25f);
    panel->Init(c.size, false);
    EXPECT_FLOAT_EQ(panel->startCanvasGroup->alpha, 1);
    EXPECT_EQ(panel->startCanvasRect->sizeDelta(), (engine::Vector2{c.size.x * 100, c.size.y * 100}));
    EXPECT_EQ(Rect(panel->titleImage)->sizeDelta(), (engine::Vector2{800, 400}));
    EXPECT_EQ(Rect(panel->tapToPlayText)->sizeDelta(), (engine::Vector2{800, 160}));
    EXPECT_EQ(panel->tapToPlayText->fontSize, 100);
  }
}

TEST_F(MenuTest, StartPanelIntroMakesTheMenuTouchableAndThenPulses) {
  game::EnvironmentStartPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  game::UITouchHandler::SetEnabled(false);
  menu->SetIsActive(false);
  LevelController::Environment->ShowStartPanel();
  rt().Advance(0.25f);
  EXPECT_FALSE(game::UITouchHandler::Enabled()) << "touchable only once the title is in";
  rt().Advance(0.35f);
  EXPECT_TRUE(game::UITouchHandler::Enabled());
  EXPECT_TRUE(menu->IsActive());
  rt().Advance(2.5f);
  const float grown = Rect(panel->tapToPlayText)->localScale().x;
  EXPECT_NEAR(grown, 0.7f * panel->growthScale, 0.02f);
  // The pulse swings between the two scales, one half after the other.
  rt().Advance(0.25f + panel->growthDuration);
  EXPECT_NEAR(Rect(panel->tapToPlayText)->localScale().x, panel->growthScale, 0.02f);
  rt().Advance(panel->shrinkageDuration);
  EXPECT_NEAR(Rect(panel->tapToPlayText)->localScale().x, panel->shrinkageScale, 0.02f);
}

TEST_F(MenuTest, ReplayIsIgnoredWhileCarsSettleAndLeavesTheButtonsEnabled) {
  StartMain();
  for (const char* situation : {"a car is moving", "every car has left its place"}) {
    SCOPED_TRACE(situation);
    if (std::string(situation) == "a car is moving") {
      game::LevelObjectsSpawner::movables.front()->isMoving = true;
    } else {
      game::LevelObjectsSpawner::movables.front()->isMoving = false;
      // Nothing is left in a parking place (the last ones are on their way off the lot).
      while (!game::LevelObjectsSpawner::movables.empty())
        game::LevelObjectsSpawner::RemoveCar(game::LevelObjectsSpawner::movables.back());
    }
    log.Clear();
    menu->ReplayButton();
    rt().Advance(1);
    EXPECT_FALSE(log.Contains("重新")) << "no replay started";
    EXPECT_TRUE(menu->replayButton->interactable);
    EXPECT_TRUE(menu->skipButton->interactable);
  }
}

TEST_F(MenuTest, ReplayDuringALevelDisablesTheLevelButtonsUntilTheReplayHasSettled) {
  StartMain();
  menu->ReplayButton();
  EXPECT_FALSE(menu->replayButton->interactable);
  EXPECT_FALSE(menu->skipButton->interactable);
  EXPECT_FALSE(settingsShown);
  rt().Advance(6);
  EXPECT_TRUE(menu->replayButton->interactable);
  EXPECT_TRUE(GameController::isActiveTimeCountDown);
}

TEST_F(MenuTest, SettingsPressedTwiceDuringALevelPausesAndResumesTheCountdown) {
  StartMain();
  menu->SettingButtonEvent();
  EXPECT_TRUE(settingsShown);
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  const float paused = GameController::curTimeCountDown;
  rt().Advance(1);
  EXPECT_FLOAT_EQ(GameController::curTimeCountDown, paused);
  menu->SettingButtonEvent();
  EXPECT_TRUE(GameController::isActiveTimeCountDown);
  rt().Advance(1);
  EXPECT_LT(GameController::curTimeCountDown, paused);
}

TEST_F(MenuTest, ButtonsPressedAtTheWrongMomentAreIgnored) {
  // Settings while the board takes no touches.
  game::UITouchHandler::SetEnabled(false);
  menu->SettingButtonEvent();
  EXPECT_FALSE(settingsShown);
  game::UITouchHandler::SetEnabled(true);

  // The shop while it may not open, then while it may: it opens once and closes the way in.
  menu->SetIsActive(false);
  menu->ShopButton();
  EXPECT_EQ(storeOpened, 0);
  menu->SetIsActive(true);
  menu->ShopButton();
  EXPECT_EQ(storeOpened, 1);
  EXPECT_FALSE(menu->IsActive());
  menu->ShopButton();
  EXPECT_EQ(storeOpened, 1);

  // Play buttons while the board is being cleared for the menu.
  GameUIController::isBtnUse = false;
  menu->mainPlayButtonEvent();
  rt().Advance(1);
  EXPECT_FALSE(GameController::isGameStage);
  GameUIController::isBtnUse = true;
  menu->mainPlayButtonEvent();
  EXPECT_TRUE(GameController::isGameStage);
}

TEST_F(MenuTest, LevelCaptionShowsDuringPlayAndGoesWithTheReturnToTheMenu) {
  StartMain();
  ASSERT_NE(menu->levelText, nullptr);
  EXPECT_TRUE(menu->levelText->gameObject()->activeInHierarchy());
  EXPECT_EQ(menu->levelText->text(), "第   1   关");
  EXPECT_FALSE(menu->mainPlayButton->gameObject()->activeInHierarchy());
  EXPECT_TRUE(menu->replayButton->gameObject()->activeInHierarchy());
  GameController::ReturnMainInterface(true);
  rt().Advance(3);
  EXPECT_FALSE(menu->levelText->gameObject()->activeInHierarchy());
  EXPECT_TRUE(menu->mainPlayButton->gameObject()->activeInHierarchy());
  EXPECT_FALSE(menu->replayButton->gameObject()->activeInHierarchy());
}

TEST_F(MenuTest, LosingTheWindowPausesTheCountdownAndTheMusicUntilTheReturn) {
  StartMain();
  auto& focus = rt().Service<engine::AppFocus>();
  auto& audio = engine::AudioSystem::Get();
  focus.SetFocused(false);
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  EXPECT_TRUE(audio.IsMuted(engine::AudioChannel::Music));
  const float paused = GameController::curTimeCountDown;
  rt().Advance(2);
  EXPECT_FLOAT_EQ(GameController::curTimeCountDown, paused);
  focus.SetFocused(true);
  EXPECT_TRUE(GameController::isActiveTimeCountDown);
  EXPECT_FALSE(audio.IsMuted(engine::AudioChannel::Music));

  // A countdown stopped by the settings panel stays stopped when the player comes back.
  menu->SettingButtonEvent();
  focus.SetFocused(false);
  focus.SetFocused(true);
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  EXPECT_FALSE(audio.IsMuted(engine::AudioChannel::Music));
}
