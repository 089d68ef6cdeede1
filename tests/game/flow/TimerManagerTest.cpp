// The timer service: when timers fire, in which order, how records are recycled, and what
// callbacks may do to the list while it is walked.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/flow/TimerManager.h"
#include "tests/support/TestSupport.h"

using game::Timer;
using game::TimerManager;

namespace {

class TimerTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    tm = rt().CreateGameObject("TimerManager")->AddComponent<TimerManager>();
  }
  TimerManager* tm = nullptr;
  std::vector<std::string> calls;
  // Copies the text into the action, since the timer runs it long after the caller's argument is
  // gone.
  engine::Action Note(std::string what) {
    return [this, what] { calls.push_back(what); };
  }
};

}  // namespace

TEST_F(TimerTest, ZeroDelayRunsOnceInTheNextWalkOrInTheCurrentOneFromACallback) {
  tm->AddTimer(Note("a"), 0);
  EXPECT_TRUE(calls.empty());
  rt().Step(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  // The inner timer joins the end of the list while the list is being walked, and the same walk
  // still reaches it. That is why one step is enough.
  tm->AddTimer([this] { tm->AddTimer(Note("inner"), 0); }, 0);
  rt().Step(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "inner"}));
  rt().Step(5);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TimerTest, RepeatingZeroDelayRunsUpdateThenFinishEveryFrame) {
  tm->AddTimer(Note("a"), 0, true, Note("u"));
  rt().Step(3);
  // In each of the three frames the update action runs before the finish action.
  EXPECT_EQ(calls, (std::vector<std::string>{"u", "a", "u", "a", "u", "a"}));
}

TEST_F(TimerTest, OneShotFiresInTheFirstFrameThatReachesItsTime) {
  rt().Step(1);
  float start = engine::Time::time();
  float firedAt = -1;
  int updates = 0;
  Timer* t = tm->AddTimer([&] { firedAt = engine::Time::time(); }, 0.1f, false, [&] { ++updates; });
  // Five frames are 5 / 60 = 0.083 s, short of 0.1 s; the sixth reaches it. The update action also
  // runs in the firing frame, hence six updates.
  rt().Step(5);
  EXPECT_LT(firedAt, 0);
  rt().Step(1);  // six frames of 1/60 s
  EXPECT_NEAR(firedAt - start, 0.1f, 1e-5);
  EXPECT_EQ(updates, 6);
  EXPECT_TRUE(t->IsFinish());
  EXPECT_FALSE(t->onFinished);  // the record holds no action once it has fired
  EXPECT_FALSE(t->onUpdate);
  EXPECT_EQ(tm->UpdateList().size(), 1u);  // still listed until the next walk
  rt().Step(1);
  EXPECT_TRUE(tm->UpdateList().empty());
  ASSERT_EQ(tm->AvailableCount(), 1u);
  EXPECT_EQ(tm->Available(0), t);
  rt().Step(30);
  EXPECT_EQ(updates, 6);
}

TEST_F(TimerTest, FinishedTimersAreReusedOldestFirst) {
  // A null action is allowed; such a timer still runs its course and is pooled.
  Timer* a = tm->AddTimer(nullptr, 0);
  Timer* b = tm->AddTimer(nullptr, 0);
  rt().Step(2);  // fire, then pooled in order a, b
  ASSERT_EQ(tm->AvailableCount(), 2u);
  // Taking a record from the pool must reset everything its last use left behind, so the finished
  // flag, the loop flag and both times are checked.
  Timer* c = tm->AddTimer(Note("c"), 0.5f, true);
  EXPECT_EQ(c, a);
  EXPECT_FALSE(c->IsFinish());
  EXPECT_TRUE(c->isLoop);
  EXPECT_FLOAT_EQ(c->delayTime, 0.5f);
  EXPECT_FLOAT_EQ(c->finishTime, engine::Time::time() + 0.5f);
  EXPECT_EQ(tm->AddTimer(nullptr, 1), b);
  // Once warm, scheduling and firing make no new records.
  for (int round = 0; round < 5; ++round) {
    tm->AddTimer(nullptr, 0);
    tm->AddTimer(nullptr, 0);
    rt().Step(2);
  }
  // The first round makes two new records and later rounds take them back from the pool. With the
  // two timers from above still waiting, since ten frames are just 0.17 s, that makes four in all.
  EXPECT_EQ(tm->UpdateList().size() + tm->AvailableCount(), 4u);
}

TEST_F(TimerTest, SameDelayFiresInOrderOfAdditionInOneFrame) {
  int64_t frameA = 0, frameB = 0;
  tm->AddTimer(
      [&] {
        calls.push_back("a");
        frameA = rt().frameCount;
      },
      0.2f);
  tm->AddTimer(
      [&] {
        calls.push_back("b");
        frameB = rt().frameCount;
      },
      0.2f);
  rt().Step(20);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  // Both are due at the same moment, so one walk fires both and the order comes from the list.
  EXPECT_EQ(frameA, frameB);
}

TEST_F(TimerTest, RepeatingTimerThatDeletesItselfStopsAndTheNextStillSteps) {
  // Captured by reference because the handle is not known until AddTimer returns. The action runs
  // in a later walk, by which time it is set.
  Timer* self = nullptr;
  self = tm->AddTimer(
      [&] {
        calls.push_back("self");
        tm->DeleteTimer(self);
      },
      0, true);
  tm->AddTimer(Note("next"), 0, true);
  rt().Step(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "next", "next", "next"}));
  EXPECT_EQ(tm->UpdateList().size(), 1u);
  EXPECT_EQ(tm->AvailableCount(), 0u);  // a deleted timer is forgotten, not pooled
  EXPECT_TRUE(self->isLoop);            // and keeps its fields
}

TEST_F(TimerTest, DeletingAnEarlierOrLaterTimerFromACallbackSkipsNoOne) {
  Timer* first = tm->AddTimer(Note("first"), 0, true);
  Timer* last = nullptr;
  tm->AddTimer(
      [&] {
        calls.push_back("killer");
        // Removing an earlier entry shifts the rest down by one, and the walk must allow for that
        // or it would pass over "third". Removing a later one must keep it from firing in this
        // same walk. In the second step just "third" is left.
        tm->DeleteTimer(first);
        tm->DeleteTimer(last);
      },
      0);
  tm->AddTimer(Note("third"), 0, true);
  last = tm->AddTimer(Note("last"), 0, true);
  rt().Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "killer", "third", "third"}));
}

TEST_F(TimerTest, LongFrameCountsTheNextPeriodFromTheCurrentClock) {
  tm->AddTimer(Note("tick"), 0.1f, true);
  rt().SetFixedFrameTime(0.25);
  rt().Step(1);  // 0.25 s: due once, next due at 0.35
  EXPECT_EQ(calls.size(), 1u);
  rt().SetFixedFrameTime(0.05);
  // Counting from the missed due time would make the next one 0.1 + 0.1 = 0.2 and fire here.
  // Counting from the clock gives 0.25 + 0.1 = 0.35, so the periods missed in a long frame are not
  // made up.
  rt().Step(1);  // 0.30
  EXPECT_EQ(calls.size(), 1u);
  rt().Step(1);  // 0.35
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TimerTest, DeleteOfNullOrUnknownHandles) {
  Timer* loop = tm->AddTimer(Note("loop"), 1, true);
  tm->DeleteTimer(nullptr);
  EXPECT_TRUE(log.Contains("计时器为空", engine::LogLevel::Warning));
  EXPECT_EQ(tm->UpdateList().size(), 1u);
  Timer* once = tm->AddTimer(nullptr, 0);
  rt().Step(2);  // fired and pooled
  // A record already in the pool is left there, so the count stays at one.
  tm->DeleteTimer(once);
  EXPECT_EQ(tm->AvailableCount(), 1u);
  tm->DeleteTimer(loop);
  // Deleting the same handle again changes nothing.
  tm->DeleteTimer(loop);
  EXPECT_TRUE(tm->UpdateList().empty());
  // 120 frames are 2 s, enough for the 1 s repeating timer to have fired had it still been listed.
  rt().Step(120);
  EXPECT_TRUE(calls.empty());
}

TEST_F(TimerTest, ThrowingFinishActionIsLoggedAndOthersGoOn) {
  tm->AddTimer([] { throw std::runtime_error("finish failed"); }, 0);
  tm->AddTimer(Note("after"), 0);
  // The exception is caught around the single finish action, so the same walk goes on to the next
  // timer.
  rt().Step(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"after"}));
  EXPECT_TRUE(log.Contains("finish failed", engine::LogLevel::Exception));
}

TEST_F(TimerTest, ThrowingUpdateActionStopsTheWalkButKeepsTheList) {
  tm->AddTimer(Note("before"), 0, true);
  bool thrown = false;
  // Unlike a finish action, a throwing update action ends the walk for that frame, and "after"
  // misses its turn. The entries stay listed, so the next frame runs "before" and "after" again.
  // The flag makes it throw once, and the 5 s delay keeps its own finish out of the way.
  tm->AddTimer(nullptr, 5, true, [&] {
    if (!thrown) {
      thrown = true;
      throw std::runtime_error("update failed");
    }
  });
  tm->AddTimer(Note("after"), 0, true);
  rt().Step(1);
  EXPECT_TRUE(log.Contains("update failed", engine::LogLevel::Exception));
  EXPECT_EQ(calls, (std::vector<std::string>{"before"}));
  EXPECT_EQ(tm->UpdateList().size(), 3u);
  rt().Step(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "before", "after"}));
}

TEST_F(TimerTest, OneInstanceThatSurvivesSceneLoads) {
  EXPECT_EQ(TimerManager::Instance(), tm);
  engine::Ref<engine::GameObject> second = rt().CreateGameObject("Second");
  second->AddComponent<TimerManager>();
  rt().Step(1);
  // The Ref turns false once its object is destroyed, so it can be tested here where a plain
  // pointer could not.
  EXPECT_FALSE(second);  // a second instance removes its own object
  EXPECT_EQ(TimerManager::Instance(), tm);
  // Still pending when the scene changes; it is due after six frames, within the ten stepped
  // below.
  tm->AddTimer(Note("after load"), 0.1f);
  ASSERT_TRUE(rt().LoadSceneNow("Mini"));
  rt().Step(10);
  EXPECT_EQ(TimerManager::Instance(), tm);
  EXPECT_EQ(calls, (std::vector<std::string>{"after load"}));
}
