/*
 * Checks the life of toast messages by showing them through the manager and advancing a simulated
 * clock. A toast leaves the manager's pool for the canvas, plays its entry, stays, plays its exit
 * and goes back under the manager to be reused. The tests sample this path at times chosen between
 * its steps, with 0.2 s each for entry and exit. Other tests cover placement, the limit of the
 * pool, a hide that comes early, and a manager that lacks its canvas or template.
 */
#include "ui/core/LTToastManager.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenAnimator.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Color;
using engine::LogLevel;
using engine::Vector2;
using ui::LTToast;
using ui::LTToastManager;

class LTToastTest : public testsupport::RuntimeTest {
 protected:
  // The base SetUp has to run first, since it makes the Runtime that rt() dereferences. No frame
  // is stepped here, so the manager and its first pooled toast must be ready without one.
  void SetUp() override {
    RuntimeTest::SetUp();
    root = rt().InstantiateJson(engine::Json::parse(R"({"name": "Toasts", "children": [
        {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 100}]},
        {"name": "Manager", "components": [{"type": "LTToastManager", "_ShowCanvas": "Canvas",
                                            "_PreToast": "TestToast"}]}]})"),
                                nullptr, "toasts");
    manager = LTToastManager::Instance();
    ASSERT_NE(manager, nullptr);
    canvas = root->transform()->Find("Canvas");
  }
  int ToastObjects() {
    int n = 0;
    // An object already marked for destruction is not counted, even if the Runtime still lists it.
    for (engine::GameObject* g : rt().AllObjects())
      if (g->GetComponent<LTToast>() && !g->IsDestroying()) ++n;
    return n;
  }
  engine::GameObject* root = nullptr;
  LTToastManager* manager = nullptr;
  engine::Transform* canvas = nullptr;
};

TEST_F(LTToastTest, AToastLivesEnterStayExitAndReturnsToThePool) {
  EXPECT_EQ(manager->toastPool.size(), 1u);  // made at start
  LTToast* t = manager->ShowToast("金币不足", Color::white(), Color::black(), 1.0f);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(manager->toastPool.empty());
  EXPECT_EQ(t->transform()->parent(), canvas);
  EXPECT_EQ(t->toastStr->text(), "金币不足");
  EXPECT_EQ(t->toastStr->color, Color::black());
  EXPECT_EQ(t->background->color, Color::white());
  EXPECT_EQ(t->mAnimator->currentState(), "enter");
  rt().Advance(0.25);  // entry done, staying for 1 s
  // The state keeps the name "enter" during the stay; it changes only when the exit begins.
  EXPECT_EQ(t->mAnimator->currentState(), "enter");
  // The clock is now at 1.25 s, past the 0.2 s entry plus the 1 s stay. The next step takes it to
  // 1.55 s, past the end of the exit at about 1.4 s.
  rt().Advance(1.0);
  EXPECT_EQ(t->mAnimator->currentState(), "exit");
  EXPECT_TRUE(t->isExit);
  rt().Advance(0.3);
  EXPECT_EQ(t->transform()->parent(), manager->transform());
  // An assertion, because front() on an empty pool would be undefined.
  ASSERT_EQ(manager->toastPool.size(), 1u);
  EXPECT_EQ(manager->toastPool.front().Get(), t);
  // The next toast reuses it.
  EXPECT_EQ(manager->ShowToast("again"), t);
}

TEST_F(LTToastTest, LayoutsAreFullWidthBarsAtTheTopOrBottom) {
  struct Case {
    const char* what;
    std::function<LTToast*()> show;
    // The anchors span the parent from 0 to 1 in x, so a size delta of 0 there means full width;
    // the 50 is the height of the bar.
    Vector2 anchorMin, anchorMax, pivot, size;
  } cases[] = {
      {"one-argument form: top", [&] { return manager->ShowToast("a"); }, {0, 1}, {1, 1}, {0.5f, 1}, {0, 50}},
      {"delayed form: bottom",
       [&] { return manager->ShowToast("b", Color::black(), Color::white(), 0.5f, 2.0f); },
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 50}},
  };
  for (auto& c : cases) {
    LTToast* t = c.show();
    ASSERT_NE(t, nullptr) << c.what;
    EXPECT_EQ(t->rectTransform->anchorMin(), c.anchorMin) << c.what;
    EXPECT_EQ(t->rectTransform->anchorMax(), c.anchorMax) << c.what;
    EXPECT_EQ(t->rectTransform->pivot(), c.pivot) << c.what;
    EXPECT_EQ(t->rectTransform->sizeDelta(), c.size) << c.what;
    EXPECT_EQ(t->rectTransform->anchoredPosition(), Vector2(0, 0)) << c.what;
  }
  LTToast* t = manager->GetToast();
  t->SetPositionAndSize({0.2f, 0.5f}, {0.8f, 0.5f}, {0.5f, 0.5f}, {0, 10, 0}, {0, 80});
  // The call without arguments must keep the custom placement given just before, not return to a
  // standard one.
  t->SetPositionAndSize();
  EXPECT_EQ(t->rectTransform->anchorMin(), Vector2(0.2f, 0.5f));
  EXPECT_EQ(t->rectTransform->anchoredPosition(), Vector2(0, 10));
  // 7 is no defined position: it is logged as an error and the top layout replaces the custom one,
  // which moves the minimum anchor from (0.2, 0.5) to (0, 1).
  t->SetPositionAndSize(static_cast<LTToast::Position>(7));
  t->SetPositionAndSize();
  EXPECT_TRUE(log.Contains("检测到未定义位置，采用默认位置", LogLevel::Error));
  EXPECT_EQ(t->rectTransform->anchorMin(), Vector2(0, 1));
}

TEST_F(LTToastTest, SixToastsAtOnceLeaveFivePooledAndDestroyOne) {
  std::vector<LTToast*> shown;
  // No time passes between the shows, so none returns early: the first takes the one pooled toast
  // and the other five have to be made.
  for (int i = 0; i < 6; ++i) shown.push_back(manager->ShowToast("toast " + std::to_string(i)));
  EXPECT_EQ(ToastObjects(), 6);
  // Long enough for all six to finish. The pool keeps five, and the sixth is destroyed instead of
  // being stored.
  rt().Advance(2);
  EXPECT_EQ(manager->toastPool.size(), 5u);
  EXPECT_EQ(ToastObjects(), 5);
}

TEST_F(LTToastTest, ADelayShorterThanTheAnimationHidesTheToastAndItShowsNormallyNextTime) {
  LTToast* t = manager->ShowToast("取消看视频获得奖励", Color::black(), Color::white(), 0.5f, 0.1f);
  // The 0.1 s delay runs out while the 0.2 s entry is still playing, and the toast must already be
  // hidden and pooled.
  rt().Advance(0.15);
  EXPECT_FALSE(t->gameObject()->activeSelf());
  EXPECT_EQ(manager->toastPool.size(), 1u);
  // The next show plays the whole life again, and the old show's timers do not cut it short.
  EXPECT_EQ(manager->ShowToast("again", 1.0f), t);
  EXPECT_TRUE(t->gameObject()->activeInHierarchy());
  // The second show stays until about 1.2 s, so at 1.0 s it must not be leaving yet; at 1.8 s it
  // is long finished.
  rt().Advance(1.0);
  EXPECT_EQ(t->mAnimator->currentState(), "enter");
  EXPECT_FALSE(t->isExit);
  rt().Advance(0.8);
  EXPECT_EQ(manager->toastPool.size(), 1u);
  EXPECT_EQ(t->transform()->parent(), manager->transform());
}

TEST_F(LTToastTest, CancelDuringTheExitDoesNotRestartIt) {
  LTToast* t = manager->ShowToast("x", 0.1f);
  rt().Advance(0.35);  // entry 0.2 s + 0.1 s: the exit has begun
  ASSERT_TRUE(t->isExit);
  rt().Advance(0.1);
  t->Cancel();
  // The clock reaches 0.57 s: later than the planned end at about 0.5 s, but earlier than 0.65 s,
  // when an exit restarted by the cancel would end.
  rt().Advance(0.12);  // the exit ends on its first schedule, not 0.2 s after the cancel
  EXPECT_EQ(manager->toastPool.size(), 1u);
}

TEST_F(LTToastTest, AManagerWithoutCanvasOrTemplateReportsAndMakesNoToasts) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"name": "M1", "components": [{"type": "LTToastManager", "_PreToast": "TestToast"}]})", "未绑定Canvas"},
      {R"({"name": "M2", "children": [{"name": "C", "components": [{"type": "Canvas"}]}],
          "components": [{"type": "LTToastManager", "_ShowCanvas": "C"}]})",
       "未绑定Toast"},
  };
  for (auto& c : cases) {
    // Cleared for each case so that a message from an earlier manager cannot satisfy the check.
    log.Clear();
    rt().InstantiateJson(engine::Json::parse(c.json), nullptr, "manager");
    EXPECT_TRUE(log.Contains(c.message, LogLevel::Error)) << c.message;
    // The fixture's manager holds one pooled toast, so the empty pool in the first case shows that
    // Instance() answers the newly made manager.
    EXPECT_TRUE(LTToastManager::Instance()->toastPool.empty()) << c.message;
    EXPECT_EQ(LTToastManager::Instance()->ShowToast("x"), nullptr) << c.message;
  }
}

}  // namespace
