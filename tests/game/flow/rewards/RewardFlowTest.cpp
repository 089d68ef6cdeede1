// The end of a skipped level on the real game scene, headless: the level-complete panel's layout,
// the coin rain on physics, the buttons, the normal and the five-fold reward (paid once whatever
// the player taps, watches or fails), and the lucky box with its free first box and video boxes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/Coin.h"
#include "game/flow/CoinsRain.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/EnvironmentWinPanel.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/level/Level.h"
#include "game/props/LuckyBoxUI.h"
#include "platform/bridge/AndroidBridge.h"
#include "platform/bridge/MiniGameBase.h"
#include "tests/support/TestSupport.h"
#include "ui/core/UISubManager.h"

using game::EnvironmentController;
using game::EnvironmentWinPanel;
using game::GameController;
using game::LevelController;
using game::LuckyBoxUI;

namespace {

// A phone that never answers, so the tests deliver the videos' outcomes themselves.
struct SilentPhone : platform::AndroidJavaObject {
  bool Call(const std::string&) override { return true; }
};

class RewardFlowTest : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::UtcClock::SetFixed(engine::DateTime::FromParts(2026, 12, 24, 12));
    platform::AndroidJavaClass::SetCurrentActivity(std::make_shared<SilentPhone>());
    ASSERT_TRUE(rt().LoadSceneNow("SceneTest"));
    rt().Step(2);
    env = LevelController::Environment;
    ASSERT_NE(env, nullptr);
    panel = env->EnvironmentWinPanel;
    ASSERT_NE(panel, nullptr);
    box = LuckyBoxUI::Instance();
    ASSERT_NE(box, nullptr);
    level = LevelController::CurrentLevel;
    ASSERT_NE(level, nullptr);
    GameController::isGameStage = true;
    GameController::isReturnActive = false;  // as the skip leaves it
  }
  void TearDown() override {
    platform::AndroidJavaClass::SetCurrentActivity(nullptr);
    engine::UtcClock::UseSystem();
    RuntimeTest::TearDown();
  }
  static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  int ActiveCoins() {
    int n = 0;
    for (engine::GameObject* go : rt().AllObjects())
      if (go->GetComponent<game::Coin>() && go->activeInHierarchy()) ++n;
    return n;
  }
  // Opens the panel with `coins` coins and lets the rain arrive (they come in on their own).
  void RainArrives(int coins) {
    env->ShowWinPanel(*level, coins);
    WaitForButtons();
  }
  void WaitForButtons() {
    for (int i = 0; i < 8 * 60 && !GameController::WinStage; ++i) rt().Step(1);
  }
  void Video(bool watched) {
    if (watched)
      platform::MiniGameBase::Instance()->SuccessCallback_RewardAd();
    else
      platform::MiniGameBase::Instance()->FailCallback_RewardAd();
  }
  std::string BoxText(int index, const std::string& widget) {
    auto text = box->GetUISubManager(box->boxList[static_cast<size_t>(index)].boxName)->GetText(widget);
    return text ? *text : "";
  }
  bool BoxWidgetShown(int index, const std::string& widget) {
    engine::GameObject* go =
        box->GetUISubManager(box->boxList[static_cast<size_t>(index)].boxName)->GetWidgetGameObject(widget);
    return go && go->activeInHierarchy();
  }
  void OpenLuckyBox() {
    box->StartCoroutine(box->ShowPanel(true, 1.0f));
    rt().Advance(1.2);
    ASSERT_TRUE(box->IsShowPanel());
  }

  EnvironmentController* env = nullptr;
  EnvironmentWinPanel* panel = nullptr;
  LuckyBoxUI* box = nullptr;
  const game::Level* level = nullptr;
};

engine::Vector2 Size(engine::Component* c) {
  return dynamic_cast<engine::ui::RectTransform*>(c->transform())->sizeDelta();
}
engine::Vector2 At(engine::Component* c) {
  return dynamic_cast<engine::ui::RectTransform*>(c->transform())->anchoredPosition();
}

}  // namespace

TEST_F(RewardFlowTest, ASixByFourteenLotLaysThePanelOutFromSixty) {
  panel->LayOut({6, 14});
  EXPECT_EQ(Size(panel->winCanvasRect), engine::Vector2(600, 1400));
  EXPECT_EQ(Size(panel->perfectText), engine::Vector2(600, 120));
  EXPECT_EQ(At(panel->perfectText), engine::Vector2(0, -60));
  EXPECT_EQ(panel->perfectText->fontSize, 75);
  EXPECT_EQ(Size(panel->coinImage), engine::Vector2(72, 72));
  EXPECT_EQ(At(panel->coinImage), engine::Vector2(-60, -240));
  EXPECT_EQ(panel->coinsText->fontSize, 52);
  EXPECT_EQ(Size(panel->getX3Button), engine::Vector2(300, 120));
  EXPECT_EQ(At(panel->getX3Button), engine::Vector2(0, 30));
  EXPECT_EQ(panel->buttonCollider->center, engine::Vector3(0, 60, 0));
  EXPECT_EQ(At(panel->getNormalButton), engine::Vector2(0, 180));
  EXPECT_EQ(panel->getX3ButtonText->fontSize, 48);
  EXPECT_EQ(panel->noThanksText->fontSize, 47);
  // The five-fold button's video mark and label stay inside its 300 wide face, apart, and the
  // label's box holds its text on one line.
  const float half = Size(panel->getX3Button).x / 2;
  const float iconLeft = At(panel->videoImage).x - Size(panel->videoImage).x / 2;
  const float iconRight = At(panel->videoImage).x + Size(panel->videoImage).x / 2;
  const float textWidth = panel->getX3ButtonText->fontSize * 4.0f;  // "五倍领取", square glyphs
  const float textLeft = At(panel->getX3ButtonText).x - textWidth / 2;
  const float textRight = At(panel->getX3ButtonText).x + textWidth / 2;
  EXPECT_GE(Size(panel->getX3ButtonText).x, textWidth);
  EXPECT_GE(iconLeft, -half);
  EXPECT_LE(iconRight, textLeft);
  EXPECT_LE(textRight, half);
}

TEST_F(RewardFlowTest, TheLuckyBoxSizesItselfForTheLotFromItsShorterSide) {
  game::Level lot;
  lot.size = {6, 14};  // s = 60
  box->Init(lot);
  EXPECT_EQ(box->luckyBoxRect->sizeDelta(), engine::Vector2(600, 1400));
  EXPECT_EQ(Size(box->luckyBoxText), engine::Vector2(600, 120));
  EXPECT_EQ(At(box->luckyBoxText), engine::Vector2(0, -60));
  EXPECT_EQ(box->luckyBoxText->fontSize, 75);
  EXPECT_EQ(box->BoxRect->sizeDelta(), engine::Vector2(600, 75));
  EXPECT_EQ(box->BoxRect->anchoredPosition(), engine::Vector2(0, 78));
  auto* grid = box->BoxRect->gameObject()->GetComponent<engine::ui::GridLayoutGroup>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->cellSize, engine::Vector2(150, 131.25f));
  EXPECT_EQ(grid->spacing, engine::Vector2(37.5f, 0));
  ui::UISubManager* first = box->GetUISubManager(box->boxList[0].boxName);
  auto rect = [&](const std::string& name) {
    return dynamic_cast<engine::ui::RectTransform*>(first->GetWidgetGameObject(name)->transform());
  };
  EXPECT_EQ(rect("GetCoinPanel_N")->sizeDelta(), engine::Vector2(150, 75));
  EXPECT_EQ(rect("GetCoinPanel_N")->anchoredPosition(), engine::Vector2(-15, 37.5f));
  EXPECT_EQ(rect("CoinImage_N")->sizeDelta(), engine::Vector2(75, 90));
  EXPECT_EQ(rect("CoinImage_N")->anchoredPosition(), engine::Vector2(37.5f, 0));
  EXPECT_EQ(first->GetWidgetGameObject("GetCoinText_N")->GetComponent<engine::ui::Text>()->fontSize, 37);
  EXPECT_NEAR(rect("ADImage_N")->sizeDelta().x, 66.667f, 1e-3);
  EXPECT_NEAR(rect("ADImage_N")->sizeDelta().y, 83.333f, 1e-3);
  // The box and the two buttons can be hit where they show.
  auto* boxCollider = first->GetWidgetGameObject("BoxButton_N")->GetComponent<engine::BoxCollider>();
  EXPECT_EQ(engine::Vector2(boxCollider->size.x, boxCollider->size.y), engine::Vector2(150, 131.25f));
  auto* skip = box->GetWidgetGameObject("ForgetBoxButton_N");
  EXPECT_EQ(dynamic_cast<engine::ui::RectTransform*>(skip->transform())->sizeDelta(), engine::Vector2(240, 100));
  EXPECT_EQ(skip->GetComponent<engine::BoxCollider>()->size.x, 240);
}

TEST_F(RewardFlowTest, FiveCoinsTickTheCountUpAndTheFifthOpensTheButtons) {
  env->ShowWinPanel(*level, 5);
  game::CoinsRain::ReturnAll();  // this test hands the coins in itself
  rt().Advance(0.1);             // past the coin sound's throttle
  auto& audio = rt().Service<engine::AudioSystem>();
  const std::vector<float> pitches = {0.85f, 0.95f, 1.05f, 1.15f, 1.25f};
  for (size_t i = 0; i < pitches.size(); ++i) {
    EXPECT_FALSE(GameController::WinStage) << "before coin " << i + 1;
    audio.ClearRecord();
    env->CollectCoin();
    ASSERT_FALSE(audio.plays().empty());
    EXPECT_NEAR(audio.plays().back().pitch, pitches[i], 1e-5) << "coin " << i + 1;
    EXPECT_EQ(panel->coinsText->text(), "+" + std::to_string(i + 1));
    rt().Advance(0.1);  // apart from each other, as coins arrive
  }
  EXPECT_TRUE(GameController::WinStage);
  EXPECT_TRUE(Shown(panel->getX3Button));
  EXPECT_TRUE(Shown(panel->getNormalButton));
  rt().Advance(1);
  EXPECT_TRUE(panel->getNormalButton->IsInteractable());
  EXPECT_TRUE(GameController::isReturnActive);
}

TEST_F(RewardFlowTest, TheRainFallsOnTheFloorAndEveryCoinIsGatheredOnItsOwn) {
  const int before = GameController::CoinsCount;
  auto& audio = rt().Service<engine::AudioSystem>();
  audio.ClearRecord();
  env->ShowWinPanel(*level, 12);
  EXPECT_EQ(ActiveCoins(), 12);
  rt().Advance(0.3);
  EXPECT_EQ(env->collectedAmount, 0) << "the coins are still falling";
  WaitForButtons();
  bool landed = false;  // the floor's touch plays the coin sound low
  for (const auto& play : audio.plays()) landed = landed || std::abs(play.pitch - 0.75f) < 1e-4f;
  EXPECT_TRUE(landed) << "no coin touched the floor";
  EXPECT_TRUE(GameController::WinStage) << "collected " << env->collectedAmount;
  EXPECT_EQ(env->collectedAmount, 12);
  EXPECT_EQ(ActiveCoins(), 0) << "every coin back in the pool";
  EXPECT_EQ(GameController::CoinsCount, before) << "nothing is paid before a button";
}

TEST_F(RewardFlowTest, TheRewardIsPaidOnceWhateverIsTappedFailedOrPressed) {
  // Releases beside the buttons (tap), a video not watched (fail), the normal button (normal).
  const std::vector<std::vector<std::string>> orders = {
      {"normal"},
      {"tap", "tap", "normal"},
      {"fail", "normal"},
      {"tap", "fail", "fail", "normal", "tap"},
      {"normal", "normal", "tap"},
  };
  for (const auto& order : orders) {
    std::string name;
    for (const auto& step : order) name += step + " ";
    SCOPED_TRACE(name);
    const int before = GameController::CoinsCount;
    RainArrives(5);
    ASSERT_TRUE(GameController::WinStage);
    for (const auto& step : order) {
      if (step == "tap") env->CollectCoins();
      if (step == "fail") {
        env->GetX3Click();
        Video(false);
      }
      if (step == "normal") panel->GetNormalButtonEvent();
      rt().Step(1);
    }
    EXPECT_EQ(GameController::CoinsCount, before + 5);
    EXPECT_FALSE(GameController::WinStage);
    // The lucky box follows the normal reward; a release there pays nothing more.
    rt().Advance(1.5);
    EXPECT_TRUE(box->IsShowPanel());
    env->CollectCoins();
    EXPECT_EQ(GameController::CoinsCount, before + 5);
    box->SetIsShowPanel(false);
    env->CloseWinPanel();
    rt().Advance(1);
  }
}

TEST_F(RewardFlowTest, AWatchedVideoRainsFourTimesMoreAndPaysFiveTimesThenTheLuckyBox) {
  const int before = GameController::CoinsCount;
  RainArrives(5);
  env->CollectCoins();  // a release beside the buttons has paid the normal share already
  EXPECT_EQ(GameController::CoinsCount, before + 5);
  env->GetX3Click();
  platform::MiniGameBase::Instance()->ErrorCallback_RewardAd();  // answers nothing; the button still works
  env->GetX3Click();
  env->GetX3Click();  // a second press while the video plays: one answer, one second rain
  Video(true);
  EXPECT_EQ(GameController::TurnsAfterRewardVideo, 0);
  EXPECT_EQ(env->winAmountOfCoins, 25);
  EXPECT_EQ(ActiveCoins(), 20);
  EXPECT_FALSE(panel->getNormalButton->IsInteractable());
  panel->GetNormalButtonEvent();  // the normal button while the multiplied rain runs
  EXPECT_EQ(GameController::CoinsCount, before + 5);
  for (int i = 0; i < 10 * 60 && env->collectedAmount < 25; ++i) rt().Step(1);
  EXPECT_EQ(env->collectedAmount, 25);
  EXPECT_EQ(panel->coinsText->text(), "+25");
  EXPECT_EQ(GameController::CoinsCount, before + 25);
  rt().Advance(1.4);
  EXPECT_TRUE(GameController::WinStage) << "the lucky box comes 1.5 s later";
  rt().Advance(1.3);
  EXPECT_FALSE(GameController::WinStage);
  EXPECT_TRUE(box->IsShowPanel());
  EXPECT_EQ(GameController::CoinsCount, before + 25);
}

TEST_F(RewardFlowTest, LeavingThePanelWithItsButtonsUpPaysNothingAndEndsItsStage) {
  const int before = GameController::CoinsCount;
  RainArrives(4);
  ASSERT_TRUE(GameController::WinStage);
  GameController::isReturnActive = true;
  GameController::ReturnMainInterface(true);
  EXPECT_FALSE(GameController::WinStage);
  env->CollectCoins();  // a release on the menu's board
  rt().Advance(1);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(box->IsShowPanel());
  EXPECT_EQ(GameController::CoinsCount, before);
}

TEST_F(RewardFlowTest, ACoinStillFallingWhenThePanelIsLeftCountsForNothing) {
  const int before = GameController::CoinsCount;
  env->ShowWinPanel(*level, 3);
  rt().Advance(0.2);
  env->CloseWinPanel();  // the way back to the menu
  EXPECT_EQ(ActiveCoins(), 0);
  env->CollectCoin();
  rt().Advance(3);
  EXPECT_EQ(env->collectedAmount, 0);
  EXPECT_FALSE(GameController::WinStage);
  EXPECT_EQ(GameController::CoinsCount, before);
}

TEST_F(RewardFlowTest, TheFirstBoxIsFreeTheOthersOpenOnlyAfterAWatchedVideo) {
  OpenLuckyBox();
  ASSERT_EQ(box->boxList.size(), 3u);
  const int before = GameController::CoinsCount;
  auto prize = [&](int i) {
    const std::string t = BoxText(i, "GetCoinText_N");
    return t.size() > 1 ? std::stoi(t.substr(1)) : -1;
  };
  auto isPrize = [](int p) { return p == 100 || p == 200 || p == 500; };

  box->BoxClickEvent(1);
  ASSERT_TRUE(box->boxList[1].isOpen);
  const int first = prize(1);
  EXPECT_TRUE(isPrize(first)) << first;
  EXPECT_EQ(GameController::CoinsCount, before + first);
  EXPECT_TRUE(BoxWidgetShown(1, "GetCoinPanel_N"));
  for (int i : {0, 2}) {
    EXPECT_TRUE(box->boxList[static_cast<size_t>(i)].isNeedWatchAD);
    EXPECT_TRUE(BoxWidgetShown(i, "ADImage_N"));
  }

  box->BoxClickEvent(1);  // an open box does nothing
  EXPECT_EQ(GameController::CoinsCount, before + first);

  box->BoxClickEvent(0);
  Video(false);  // not watched: still closed and marked
  EXPECT_FALSE(box->boxList[0].isOpen);
  EXPECT_TRUE(BoxWidgetShown(0, "ADImage_N"));
  EXPECT_EQ(GameController::CoinsCount, before + first);

  box->BoxClickEvent(0);
  Video(true);
  ASSERT_TRUE(box->boxList[0].isOpen);
  EXPECT_FALSE(BoxWidgetShown(0, "ADImage_N"));
  const int second = prize(0);
  EXPECT_TRUE(isPrize(second));
  EXPECT_EQ(GameController::CoinsCount, before + first + second);
  // The same video answered twice unlocks an open box: it has been paid and pays nothing more.
  box->UnLockBox(0);
  EXPECT_EQ(GameController::CoinsCount, before + first + second);
  EXPECT_TRUE(box->boxList[2].isNeedWatchAD);
}

TEST_F(RewardFlowTest, ASecondOpeningShowsTheRowClosedAndFreeAndStillPaysOnce) {
  OpenLuckyBox();
  box->BoxClickEvent(0);
  box->BoxClickEvent(1);  // asks for a video that never comes back before the panel closes
  box->ForgetBoxButtonEvent();
  EXPECT_FALSE(box->IsShowPanel());
  rt().Advance(1);

  OpenLuckyBox();
  for (size_t i = 0; i < box->boxList.size(); ++i) {
    EXPECT_FALSE(box->boxList[i].isOpen) << i;
    EXPECT_FALSE(box->boxList[i].isNeedWatchAD) << i;
    EXPECT_FALSE(BoxWidgetShown(static_cast<int>(i), "ADImage_N")) << i;
    EXPECT_FALSE(BoxWidgetShown(static_cast<int>(i), "GetCoinPanel_N")) << i;
  }
  const int before = GameController::CoinsCount;
  Video(true);  // the earlier opening's video ends now: it unlocks nothing in this row
  EXPECT_EQ(GameController::CoinsCount, before);
  // One click through the button opens one box and pays once (one click action per button).
  engine::GameObject* button = box->GetUISubManager(box->boxList[2].boxName)->GetWidgetGameObject("BoxButton_N");
  EXPECT_EQ(button->GetComponent<engine::ui::Button>()->listenerCount(), 1);
  button->GetComponent<engine::ui::Button>()->Press();
  const std::string t = BoxText(2, "GetCoinText_N");
  EXPECT_EQ(GameController::CoinsCount, before + std::stoi(t.substr(1)));
}

TEST_F(RewardFlowTest, SkippingTheBoxStartsTheNextLevel) {
  GameController::levelType = game::LevelType::main;
  GameController::CurrentLevelId = 0;
  OpenLuckyBox();
  box->ForgetBoxButtonEvent();
  EXPECT_FALSE(box->IsShowPanel());
  EXPECT_EQ(GameController::CurrentLevelId, 1);
  EXPECT_TRUE(log.Contains("不领取宝箱"));
}
