// The win and lose screens on the real game scene, headless: which buttons a level's end
// offers, the coin count's bounce, the crediting of the level's coins once per level end, and
// the five-fold coin video that the screens ask the environment for.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/DataManager.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/ResultScreens.h"
#include "game/level/LevelDatabase.h"
#include "platform/bridge/AndroidBridge.h"
#include "platform/bridge/MiniGameBase.h"
#include "tests/support/TestSupport.h"
#include "ui/screens/LoseGameUI.h"
#include "ui/screens/WinGameUI.h"

using game::GameController;
using game::LevelType;

namespace {

// A phone that never answers, so the tests deliver the video's outcome themselves.
struct SilentPhone : platform::AndroidJavaObject {
  bool Call(const std::string&) override { return true; }
};

class ResultScreensTest : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::UtcClock::SetFixed(engine::DateTime::FromParts(2026, 12, 24, 12));
    platform::AndroidJavaClass::SetCurrentActivity(std::make_shared<SilentPhone>());
    ASSERT_TRUE(rt().LoadSceneNow("SceneTest"));
    rt().Step(2);
    win = ui::WinGameUI::Instance();
    lose = ui::LoseGameUI::Instance();
    ASSERT_NE(win, nullptr);
    ASSERT_NE(lose, nullptr);
    rt().Advance(1);  // both start hidden, after their slide out
  }
  void TearDown() override {
    platform::AndroidJavaClass::SetCurrentActivity(nullptr);
    engine::UtcClock::UseSystem();
    RuntimeTest::TearDown();
  }
  template <class P>
  bool Shown(P* panel, const std::string& name) {
    engine::GameObject* go = panel->GetWidgetGameObject(name);
    return go && go->activeInHierarchy();
  }
  ui::WinGameUI* win = nullptr;
  ui::LoseGameUI* lose = nullptr;
};

}  // namespace

TEST_F(ResultScreensTest, BothStartHiddenAndSlideInOverHalfASecond) {
  EXPECT_FALSE(win->IsShowPanel());
  EXPECT_FALSE(lose->IsShowPanel());
  game::ResultScreens::Win(true);
  rt().Step(2);
  EXPECT_TRUE(win->IsShowPanel());
  rt().Advance(0.6);
  auto* frame = dynamic_cast<engine::ui::RectTransform*>(win->GetWidgetGameObject("WinGameMain_N")->transform());
  ASSERT_NE(frame, nullptr);
  EXPECT_NEAR(frame->anchoredPosition().y, 105, 1e-3);
  game::ResultScreens::Win(false);
  rt().Advance(0.3);
  EXPECT_TRUE(win->IsShowPanel()) << "the content stays until the slide is over";
  rt().Advance(0.3);
  EXPECT_FALSE(win->IsShowPanel());
  EXPECT_NEAR(frame->anchoredPosition().y, 165, 1e-3);

  // A show right after a hide is not blanked by the hide still due.
  game::ResultScreens::Win(false);
  rt().Step(1);
  game::ResultScreens::Win(true);
  rt().Advance(1);
  EXPECT_TRUE(win->IsShowPanel());
}

TEST_F(ResultScreensTest, TheButtonsFollowTheLevelType) {
  const int challenges = GameController::LevelDatabase().ChallengeLevelsCount();
  ASSERT_GE(challenges, 2);
  struct Case {
    LevelType type;
    int index;
    int blockNumber;  // -1: the block board's number is not known
    bool next, replay;
  };
  const Case cases[] = {
      {LevelType::main, 3, -1, false, false},
      {LevelType::sea, 1, -1, false, false},
      {LevelType::challenge, 0, -1, true, true},
      {LevelType::challenge, challenges - 1, -1, false, true},  // the last challenge goes home
      {LevelType::block, 0, 0, true, true},
      {LevelType::block, 0, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << game::LevelTypeName(c.type) << " " << c.index << " board " << c.blockNumber);
    GameController::levelType = c.type;
    GameController::CurrentLevelId = c.index;
    int number = c.blockNumber;
    game::ResultScreens::Get().BlockLevelNumber = number < 0 ? std::function<int()>() : [number] { return number; };
    win->ShowWinPanelEvent(true);
    lose->ShowLosePanelEvent(true);
    rt().Step(2);
    EXPECT_EQ(Shown(win, "NextLvButton_N"), c.next);
    EXPECT_EQ(Shown(win, "ReturnHomeButton_N"), !c.next);
    EXPECT_EQ(Shown(lose, "AgainButton_N"), c.replay);
    EXPECT_EQ(Shown(lose, "ReturnHomeButton_N"), !c.replay);
    EXPECT_TRUE(Shown(lose, "BackHomeButton_N"));
    EXPECT_FALSE(Shown(win, "ShareButton_N"));
    win->ShowWinPanelEvent(false);
    lose->ShowLosePanelEvent(false);
    rt().Advance(0.6);
  }
}

TEST_F(ResultScreensTest, AShowCreditsTheLevelsCoinsOnceAndFillsInTheResults) {
  GameController::levelType = LevelType::main;
  GameController::getCoinAmount = 7;
  GameController::HadUseTime = 75.9f;
  GameController::HadUseStep = 12;
  const int before = GameController::CoinsCount;
  win->ShowWinPanelEvent(true);
  rt().Step(2);
  EXPECT_EQ(GameController::CoinsCount, before + 7);
  EXPECT_EQ(win->GetText("GetCoinAmountText_N"), "7");
  EXPECT_EQ(win->GetText("TimeCountDownText_N"), "1:15");
  EXPECT_EQ(win->GetText("StepRemainText_N"), "12");
  // The same level end shown again while the screen is up pays nothing more.
  win->ShowWinPanelEvent(true);
  rt().Step(2);
  EXPECT_EQ(GameController::CoinsCount, before + 7);

  // The lose screen is what the prop rules open, and it stops the countdown.
  GameController::IsActiveTimeCountDown = true;
  ASSERT_TRUE(game::DataManager::Actions().ShowLosePanel);
  game::DataManager::Actions().ShowLosePanel();
  rt().Step(2);
  EXPECT_TRUE(lose->IsShowPanel());
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  EXPECT_EQ(GameController::CoinsCount, before + 14);
}

TEST_F(ResultScreensTest, ACoinBounceIgnoresCallsWithinItsTwoTenths) {
  win->ShowWinPanelEvent(true);
  rt().Step(2);
  win->CollectCoin(3);
  rt().Advance(0.1);
  win->CollectCoin(9);  // within the bounce: ignored
  EXPECT_EQ(win->GetText("GetCoinAmountText_N"), "+3");
  rt().Advance(0.2);
  EXPECT_FALSE(win->isBouncingCoin);
  win->CollectCoin(9);
  EXPECT_EQ(win->GetText("GetCoinAmountText_N"), "+9");
}

TEST_F(ResultScreensTest, TheFiveFoldVideoPaysFourTimesMoreOnceAndGreysTheButton) {
  game::EnvironmentController* env = game::LevelController::Environment;
  ASSERT_NE(env, nullptr);
  GameController::getCoinAmount = 3;
  win->ShowWinPanelEvent(true);
  rt().Step(2);
  const int before = GameController::CoinsCount;

  // A video that ends in an error answers nothing; the button still works afterwards.
  env->GetMulReward(true);
  platform::MiniGameBase::Instance()->ErrorCallback_RewardAd();
  EXPECT_EQ(GameController::CoinsCount, before);
  env->GetMulReward(true);
  platform::MiniGameBase::Instance()->SuccessCallback_RewardAd();
  EXPECT_EQ(win->GetText("GetCoinAmountText_N"), "+15");
  EXPECT_EQ(GameController::CoinsCount, before + 12);
  EXPECT_EQ(GameController::getCoinAmount, 12);
  auto* button = win->GetWidgetGameObject("GetMulCoinButton_N");
  EXPECT_FALSE(button->GetComponent<engine::ui::Button>()->enabled());
  EXPECT_FLOAT_EQ(button->GetComponent<engine::ui::Image>()->color.r, 0.5f);

  // The same level end is multiplied once, however many answers arrive.
  env->GetMulRewardSuccess();
  env->GetMulReward(true);
  platform::MiniGameBase::Instance()->SuccessCallback_RewardAd();
  EXPECT_EQ(GameController::CoinsCount, before + 12);

  // A video not watched says so and pays nothing.
  env->GetMulReward(false);
  platform::MiniGameBase::Instance()->FailCallback_RewardAd();
  EXPECT_EQ(GameController::CoinsCount, before + 12);
  bool toast = false;
  if (engine::GameObject* canvas = rt().Find("ToastCanvas"))
    for (engine::ui::Text* t : canvas->GetComponentsInChildren<engine::ui::Text>(true))
      toast = toast || t->text() == "取消看视频获得奖励";
  EXPECT_TRUE(toast) << "the toast says the video was not watched";
}
