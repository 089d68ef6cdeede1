/*
 * Checks clips that animate a widget's properties, the messages they send at their end and the
 * transitions between states. SetUp builds the widget from JSON and records each end message in
 * `ends`, so a test plays a state, advances the clock and looks at the state, the alpha and that
 * list. Calls to Play and SetTrigger take effect at once, while end messages need time to pass.
 */
#include "engine/ui/TweenAnimator.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::ui::TweenAnimator;

class TweenAnimatorTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Json node = engine::Json::parse(R"({"name": "Toast",
      "transform": {"type": "RectTransform", "sizeDelta": [0, 50]},
      "components": [{"type": "CanvasGroup"}, {"type": "TweenAnimator",
        "states": [{"name": "enter", "onEnd": "EnterDone", "tracks": [
                      {"property": "alpha", "from": [0], "to": [1], "duration": 0.2},
                      {"property": "anchoredPositionY", "from": [50], "to": [0], "duration": 0.3, "ease": "OutBack"}]},
                   {"name": "exit", "onEnd": "ExitDone", "next": "idle", "tracks": [
                      {"property": "alpha", "to": [0], "duration": 0.2}]},
                   {"name": "idle", "tracks": []}],
        "transitions": [{"trigger": "hide", "from": "enter", "to": "exit"}]}]})");
    go = rt().InstantiateJson(node, nullptr, "test");
    anim = go->GetComponent<TweenAnimator>();
    go->GetComponent<engine::Component>();
    // Each message is stored with the frame it came in, such as "EnterDone@7", so the tests
    // compare just the start of the string. `m` is captured as a pointer, which stays valid
    // because it points at a string literal.
    for (const char* m : {"EnterDone", "ExitDone"})
      go->GetComponent<engine::ui::CanvasGroup>()->RegisterMessage(
          m, [this, m](const std::string&) { ends.push_back(std::string(m) + "@" + std::to_string(rt().frameCount)); });
  }
  engine::GameObject* go = nullptr;
  TweenAnimator* anim = nullptr;
  std::vector<std::string> ends;
};

TEST_F(TweenAnimatorTest, AClipRunsItsTracksAndSendsItsEndMessageOnce) {
  ASSERT_NE(anim, nullptr);
  // The longest track sets the length: 0.3 for the position against 0.2 for alpha.
  EXPECT_NEAR(anim->FindState("enter")->Length(), 0.3f, 1e-6);
  anim->Play("enter");
  auto* group = go->GetComponent<engine::ui::CanvasGroup>();
  EXPECT_EQ(group->alpha, 0);  // "from" applies at once
  rt().Advance(0.1);
  EXPECT_GT(group->alpha, 0);
  EXPECT_TRUE(ends.empty());
  rt().Advance(0.3);
  EXPECT_EQ(group->alpha, 1);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].rfind("EnterDone", 0), 0u);
  EXPECT_FALSE(anim->IsPlaying());
  // More time after the end must not send the message again.
  rt().Advance(1);
  EXPECT_EQ(ends.size(), 1u);
}

TEST_F(TweenAnimatorTest, TriggersTakeTransitionsAndARestartedClipEndsOnlyOnce) {
  anim->Play("enter");
  rt().Advance(0.1);
  anim->SetTrigger("hide");
  EXPECT_EQ(anim->currentState(), "exit");
  // 0.5 s covers the 0.2 s of "exit", and would also have covered the rest of "enter".
  rt().Advance(0.5);
  // The interrupted entry never reports its end; the exit does and leads on to "idle".
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].rfind("ExitDone", 0), 0u);
  EXPECT_EQ(anim->currentState(), "idle");
  // A trigger with no transition from here waits for a state it leads from.
  anim->SetTrigger("hide");
  EXPECT_EQ(anim->currentState(), "idle");
  // The trigger set in "idle" is still pending, so entering "enter" takes the transition to "exit"
  // straight away.
  anim->Play("enter");
  EXPECT_EQ(anim->currentState(), "exit");
}

TEST_F(TweenAnimatorTest, UnknownStatesAreReportedAndDeactivationStopsTheClip) {
  anim->Play("nope");
  EXPECT_TRUE(log.Contains("no state \"nope\"", engine::LogLevel::Error));
  anim->Play("enter");
  go->SetActive(false);
  // Longer than the 0.3 s clip, so a clip that was still running would have sent its message.
  rt().Advance(0.5);
  EXPECT_TRUE(ends.empty());
}

}  // namespace
