#include "engine/ui/TweenAnimator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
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
  EXPECT_NEAR(anim->FindState("enter")->Length(), 0.3f, 1e-6);
  auto* group = go->GetComponent<engine::ui::CanvasGroup>();
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(go->transform());
  ASSERT_NE(rect, nullptr);
  anim->Play("enter");
  EXPECT_EQ(group->alpha, 0);  // "from" applies at once, on every track
  EXPECT_EQ(rect->anchoredPosition().y, 50);
  // Each track follows its own curve over its own length, frame by frame: the alpha the
  // default ease over 0.2 s, the position OutBack over 0.3 s, which overshoots below 0.
  double start = rt().time;
  float lowest = 50;
  while (rt().time - start < 0.28) {
    rt().Step(1);
    float t = static_cast<float>(rt().time - start);
    SCOPED_TRACE(t);
    float alpha = t < 0.2f ? engine::EaseEvaluate(engine::kDefaultEase, t / 0.2f) : 1.0f;
    EXPECT_NEAR(group->alpha, alpha, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition().y, 50 * (1 - engine::EaseEvaluate(engine::Ease::OutBack, t / 0.3f)), 1e-3f);
    lowest = std::min(lowest, rect->anchoredPosition().y);
  }
  EXPECT_LT(lowest, -1);
  EXPECT_TRUE(ends.empty());  // the clip lasts as long as its longest track
  rt().Advance(0.1);
  EXPECT_EQ(group->alpha, 1);
  EXPECT_EQ(rect->anchoredPosition().y, 0);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].rfind("EnterDone", 0), 0u);
  EXPECT_FALSE(anim->IsPlaying());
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
