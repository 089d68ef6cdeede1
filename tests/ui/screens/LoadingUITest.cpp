// The loading screen built from its template: it starts the login, waits for LoginPass, runs the
// bar for one second, hands over to the start stage and fades out; the token never reaches the log.

#include "ui/screens/LoadingUI.h"

#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/flow/GameState.h"
#include "game/flow/TimerManager.h"
#include "platform/bridge/AndroidBridge.h"
#include "tests/support/TestSupport.h"
#include "ui/core/UIManager.h"

namespace {

// A phone that never answers the login, so the test delivers LoginPass itself.
struct SilentPhone : platform::AndroidJavaObject {
  bool Call(const std::string&) override { return true; }
};

class LoadingUITest : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override {
    o.contentDir = testsupport::GameContent();
    o.maximumDeltaTime = 2;
  }
  void SetUp() override {
    RuntimeTest::SetUp();
    platform::AndroidJavaClass::SetCurrentActivity(std::make_shared<SilentPhone>());
    rt().CreateGameObject("TimerManager")->AddComponent<game::TimerManager>();
    rt().CreateGameObject("UI")->AddComponent<ui::UIManager>();
    engine::GameObject* canvas = rt().CreateGameObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    ASSERT_NE(rt().Instantiate("LoadingUI", canvas->transform()), nullptr);
    rt().Step(1);
    loading = ui::LoadingUI::Instance();
    ASSERT_NE(loading, nullptr);
  }
  // Frames until the loading ends after LoginPass (at most `limit`).
  int FramesToLoad(int limit) {
    rt().Find("LoadingUI")->SendMessage("LoginPass");
    for (int n = 1; n <= limit; ++n) {
      rt().Step(1);
      if (loading->IsLoad()) return n;
    }
    return -1;
  }
  void TearDown() override {
    platform::AndroidJavaClass::SetCurrentActivity(nullptr);
    RuntimeTest::TearDown();
  }
  ui::LoadingUI* loading = nullptr;
};

TEST_F(LoadingUITest, TheBarRunsOneSecondAfterTheLoginThenHandsOverToTheMenu) {
  EXPECT_TRUE(log.Contains("初始化sdk"));
  EXPECT_TRUE(loading->IsShowPanel());
  rt().Advance(3);  // without LoginPass the screen stays as it is
  EXPECT_FALSE(loading->IsLoad());
  EXPECT_EQ(loading->GetImageFillAmount("LoadingImage_N"), 0);
  game::GameState::IsStartStage = false;

  // 1/60 s frames: about one second, the check running before the frame's advance (60 sixtieths
  // summed in floats may fall a hair short of 1, which costs one frame more).
  int frames = FramesToLoad(200);
  EXPECT_GE(frames, 61);
  EXPECT_LE(frames, 62);
  EXPECT_GE(loading->GetImageFillAmount("LoadingImage_N"), 1.0f);
  EXPECT_TRUE(game::GameState::IsStartStage.Get());
  rt().Advance(0.6);
  EXPECT_NEAR(loading->GetUIBehavior("BGImage_N")->gameObject()->GetComponent<engine::ui::Image>()->color.a, 0, 1e-3);
  // Faded, the screen lets the player's touches through to the menu.
  EXPECT_FALSE(loading->GO->GetComponent<engine::ui::CanvasGroup>()->blocksRaycasts);

  // A second report of the login does not run the bar or the start stage again.
  game::GameState::IsStartStage = false;
  rt().Find("LoadingUI")->SendMessage("LoginPass");
  rt().Advance(2);
  EXPECT_FALSE(game::GameState::IsStartStage.Get());
  EXPECT_TRUE(log.Contains("重复的LoginPass已忽略"));

  EXPECT_TRUE(loading->HasAccessToken());
  EXPECT_FALSE(log.Contains("Tq7mWz2RxKp9LbNc4VhYs8GdJf3eUa6H"));
}

TEST_F(LoadingUITest, AFrameLongerThanASecondEndsTheLoadingOnTheSecondFrame) {
  rt().SetFixedFrameTime(1.5);
  EXPECT_EQ(FramesToLoad(5), 2);
}

}  // namespace
