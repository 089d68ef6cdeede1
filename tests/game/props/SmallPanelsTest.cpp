// The hint banner's timing, and the two stand-alone panels of moves and countdown with their
// offers.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameState.h"
#include "game/flow/TimerManager.h"
#include "game/parking/UITouchHandler.h"
#include "game/props/StepRemainUI.h"
#include "game/props/TimeCountDownUI.h"
#include "game/props/TipUI.h"
#include "tests/support/TestSupport.h"
#include "ui/core/UIManager.h"

using game::GameState;

namespace {

// Fixture that puts the three panels under one canvas, with the timer service and UI manager they
// run beside. The single frame at the end of SetUp comes before the first look-up of a panel
// instance.
class SmallPanels : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    rt().CreateGameObject("TimerManager")->AddComponent<game::TimerManager>();
    rt().CreateGameObject("UI")->AddComponent<ui::UIManager>();
    engine::GameObject* canvas = rt().CreateGameObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    for (const char* t : {"TipPanel", "StepRemainPanel", "TimeCountDownPanel"})
      ASSERT_NE(rt().Instantiate(t, canvas->transform()), nullptr) << t;
    rt().Frame();
    tips = game::TipUI::Instance();
    ASSERT_NE(tips, nullptr);
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) rt().Frame();
  }
  engine::GameObject* Frame() { return tips->GetWidgetGameObject("TipFrame_N"); }
  game::TipUI* tips = nullptr;
};

TEST_F(SmallPanels, HintLabelsArriveOneAfterAnotherThenTheHighlightThenTheBannerGoes) {
  ASSERT_EQ(tips->iniTpos.size(), 3u);
  EXPECT_FALSE(Frame()->activeSelf());
  engine::Transform* labels = Frame()->transform()->Find("labels");
  engine::GameObject* light = Frame()->transform()->Find("guangDI")->gameObject();
  auto x = [&](int k) { return labels->GetChild(k)->localPosition().x; };
  // Half a unit of slack absorbs the rounding of the slide's last step.
  auto arrived = [&](int k) { return std::abs(x(k) - tips->iniTpos[static_cast<size_t>(k)].x) < 0.5f; };

  tips->StartCoroutine(tips->ShowTips());
  // No frame has run since StartCoroutine, so the banner must open, and the labels must jump to
  // their start, before the coroutine first waits.
  EXPECT_TRUE(Frame()->activeSelf());
  EXPECT_FALSE(light->activeSelf());
  EXPECT_NEAR(x(0), tips->iniTpos[0].x + game::TipUI::kOffscreen, 0.5f);
  // Label k arrives 0.3 s + k x 0.2 s after the start (one frame of tolerance).
  const double arrivals[] = {0.3, 0.5, 0.7};
  double t = 0;
  // Each label is checked 0.05 s before and 0.05 s after its arrival. For k = 1, t is 0.35, so the
  // first run lasts 0.1 s and ends at 0.45; the second ends at 0.55, which becomes the new t.
  for (int k = 0; k < 3; ++k) {
    Run(arrivals[k] - 0.05 - t);
    EXPECT_FALSE(arrived(k)) << k;
    Run(0.1);
    EXPECT_TRUE(arrived(k)) << k;
    t = arrivals[k] + 0.05;
  }
  // t is 0.75 here, so this runs 1.15 s and stops at 1.9 s. The highlight must then appear by 2.05
  // s, and the banner must still be up at 3.95 s and gone by 4.05 s.
  Run(1.9 - t);
  EXPECT_FALSE(light->activeSelf());
  Run(0.15);
  EXPECT_TRUE(light->activeSelf());
  Run(1.9);
  EXPECT_TRUE(Frame()->activeSelf());
  Run(0.1);
  EXPECT_FALSE(Frame()->activeSelf());
}

TEST_F(SmallPanels, StandAloneMovesAndCountdownOffers) {
  auto* steps = game::StepRemainUI::Instance();
  auto* clock = game::TimeCountDownUI::Instance();
  ASSERT_NE(steps, nullptr);
  ASSERT_NE(clock, nullptr);
  EXPECT_FALSE(steps->IsShowPanel());
  steps->ChangeStepRemain(5);
  EXPECT_EQ(steps->GetText("CurStepRemainText_N").value_or(""), "剩余步数:5");
  clock->ChangeCurTimeCountDown(65);
  // 65 seconds split into 1 minute and 5 seconds, with the seconds padded to two digits.
  EXPECT_EQ(clock->GetText("CurTimeCountDownText_N").value_or(""), "倒计时：1:05");

  steps->SetIsShowAddStep(true);
  // An open offer blocks touches on the board, and taking the moves has to hand them back.
  EXPECT_FALSE(game::UITouchHandler::Enabled());
  EXPECT_TRUE(steps->GetWidgetGameObject("AddStepMask_N")->activeSelf());
  // Starting from zero makes the checked 50 exactly the amount the button grants.
  GameState::curStepRemain = 0;
  steps->AddStepButton();
  EXPECT_EQ(GameState::curStepRemain, 50);
  EXPECT_FALSE(steps->IsShowAddStep());
  EXPECT_TRUE(game::UITouchHandler::Enabled());

  GameState::curTimeCountDown = 0;
  clock->SetIsShowAddTimeCountDown(true);
  clock->AddTimeCountDownButton();
  EXPECT_FLOAT_EQ(GameState::curTimeCountDown, 100);
  // Taking the time must also leave the countdown running, not just refill it.
  EXPECT_TRUE(GameState::isActiveTimeCountDown);
  EXPECT_FALSE(clock->IsShowAddTimeCountDown());
  // The offer is already closed at this point, so only the decline's log line is checked.
  clock->NotAddTimeCountDownButton();
  EXPECT_TRUE(log.Contains("放弃恢复倒计时"));
}

}  // namespace
