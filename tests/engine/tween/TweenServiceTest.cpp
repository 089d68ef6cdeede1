// The tween service: transform and value tweens, timing against the game clock, sequences,
// kills, lifetime with the target, and reuse of records.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

class TweenTest : public testsupport::RuntimeTest {
 protected:
  TweenService& tw() { return rt().Service<TweenService>(); }
  // Hands out the transform because most tweens here act on it; the runtime keeps the object, and
  // tests reach it again through gameObject().
  Transform* Make(const std::string& name) { return rt().CreateGameObject(name)->transform(); }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(TweenTest, TransformTweensStartNextFrameAndReachTheirEnd) {
  // Start and read are plain function pointers. The lambdas below can convert to them only because
  // they capture nothing, which is why the service and the transform come in as arguments.
  struct Case {
    const char* what;
    Tween (*start)(TweenService&, Transform*);
    Vector3 (*read)(Transform*);
    Vector3 half, end;
  };
  const Case cases[] = {
      {"move",
       [](TweenService& s, Transform* t) {
         return s.DOMove(t, {2, 4, 6}, 0.5f);
       },
       [](Transform* t) { return t->position(); },
       {1, 2, 3},
       {2, 4, 6}},
      {"local move",
       [](TweenService& s, Transform* t) {
         return s.DOLocalMove(t, {-2, 0, 2}, 0.5f);
       },
       [](Transform* t) { return t->localPosition(); },
       {-1, 0, 1},
       {-2, 0, 2}},
      {"scale",
       [](TweenService& s, Transform* t) { return s.DOScale(t, 3.0f, 0.5f); },
       [](Transform* t) { return t->localScale(); },
       {2, 2, 2},
       {3, 3, 3}},
      {"rotate a full turn",
       [](TweenService& s, Transform* t) {
         // Half way must read 180 degrees, so the tween turns through the whole 360 instead of
         // taking the shortest way, which would be no turn at all. The end reads as 0 because 360
         // and 0 are the same rotation.
         return s.DORotate(t, {0, 360, 0}, 0.5f);
       },
       [](Transform* t) { return t->eulerAngles(); },
       {0, 180, 0},
       {0, 0, 0}},
      {"local rotate",
       [](TweenService& s, Transform* t) {
         return s.DOLocalRotate(t, {0, 90, 0}, 0.5f);
       },
       [](Transform* t) { return t->localEulerAngles(); },
       {0, 45, 0},
       {0, 90, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Transform* t = Make(c.what);
    Vector3 before = c.read(t);
    Tween h = c.start(tw(), t).SetEase(Ease::Linear);
    ExpectNear(c.read(t), before);  // nothing moves before the next frame
    // Frames last 1/60 s, so 15 of them are 0.25 s, half of each tween; the second 15 bring it
    // exactly to its end, where the handle must stop being active.
    rt().Step(15);
    ExpectNear(c.read(t), c.half);
    EXPECT_TRUE(h.IsActive());
    rt().Step(15);
    ExpectNear(c.read(t), c.end);
    EXPECT_FALSE(h.IsActive());
  }
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  Transform* t = Make("A");
  tw().DOMoveX(t, 10, 0.1f).SetDelay(0.1f).SetEase(Ease::Linear);
  rt().Step(3);
  t->SetPosition({4, 7, 0});  // moved by someone else while the tween waits
  // Three frames have passed and twelve follow: 15 frames, or 0.25 s, cover the 0.1 s delay and
  // the 0.1 s move. The y of 7 must survive, since an x tween may replace only x in the position
  // it finds.
  rt().Step(12);
  ExpectNear(t->position(), {10, 7, 0});
}

TEST_F(TweenTest, SingleAxisTweensLeaveOtherAxesToOthers) {
  Transform* t = Make("A");
  // Both tweens write the same position in each frame. Each has to keep the other's latest axis
  // value; writing back a whole vector remembered from the start would undo the other's progress.
  tw().DOMoveX(t, 6, 0.5f).SetEase(Ease::Linear);
  tw().DOMoveY(t, 3, 0.5f).SetEase(Ease::Linear);
  rt().Step(30);
  ExpectNear(t->position(), {6, 3, 0});
}

TEST_F(TweenTest, GenericValuesThroughGetterAndSetter) {
  float f = 1;
  Color c{0, 0, 0, 1};
  Vector2 v{0, 0};
  GameObject* owner = rt().CreateGameObject("owner");
  // The getter supplies the start value and the setter receives every new one. Both refer to
  // locals of this test, so the tweens must be over before it returns; the 30 frames below cover
  // their 0.5 s.
  tw().To(
          owner, [&] { return f; }, [&](float x) { f = x; }, 3.0f, 0.5f)
      .SetEase(Ease::Linear);
  tw().To(
          owner, [&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0, 0}, 0.5f)
      .SetEase(Ease::Linear);
  // With a null owner the tween is tied to no object and still plays.
  tw().To(
          nullptr, [&] { return v; }, [&](Vector2 x) { v = x; }, Vector2{4, -4}, 0.5f)
      .SetEase(Ease::Linear);
  rt().Step(15);
  EXPECT_NEAR(f, 2, 1e-4);
  EXPECT_NEAR(c.g, 0.25f, 1e-4);
  EXPECT_NEAR(c.a, 0.5f, 1e-4);
  EXPECT_NEAR(v.y, -2, 1e-4);
  rt().Step(15);
  EXPECT_FLOAT_EQ(f, 3);
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(v.x, 4);
}

TEST_F(TweenTest, CallsRunWhenTheGameClockHasMovedFarEnough) {
  // Moves the clock off zero first, so that a delay wrongly measured from time 0 instead of from
  // the call would show up.
  rt().Step(2);
  double start = rt().time;
  std::vector<std::string> order;
  double delayedAt = -1, nextFrameAt = -1;
  int64_t nextFrameCount = 0;
  tw().DelayedCall(0.1f, [&] {
    delayedAt = rt().time;
    order.push_back("delayed");
  });
  tw().NextFrame([&] {
    nextFrameAt = rt().time;
    nextFrameCount = rt().frameCount;
    order.push_back("next");
  });
  int64_t made = rt().frameCount;
  rt().Step(10);
  EXPECT_EQ(nextFrameCount, made + 1);
  // Summed frame times may land a hair below 0.1, and 0.1f is a hair above it, so a strict
  // comparison could wait for a seventh frame. That would be off by 0.0167, far outside the
  // tolerance.
  EXPECT_NEAR(delayedAt - start, 0.1, 1e-6);  // six frames of 1/60 s: not one frame late
  // The delayed call was registered first, yet the next-frame call runs first: due time decides
  // here, not the order of creation.
  EXPECT_EQ(order, (std::vector<std::string>{"next", "delayed"}));
}

TEST_F(TweenTest, TimeScaleSlowsGameClockTweensOnly) {
  float scaled = 0, real = 0;
  tw().To(
          nullptr, [&] { return scaled; }, [&](float x) { scaled = x; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear);
  tw().To(
          nullptr, [&] { return real; }, [&](float x) { real = x; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(TweenUpdate::Frame, true);
  // The 30 frames are 0.5 s of real time but only 0.25 s of game time. The second tween passes
  // true to SetUpdate and so ignores the scale, reaching 0.5 while the first stands at 0.25.
  rt().timeScale = 0.5f;
  rt().Step(30);
  EXPECT_NEAR(scaled, 0.25f, 1e-4);
  EXPECT_NEAR(real, 0.5f, 1e-4);
}

TEST_F(TweenTest, PhysicsStepTweensCountSteps) {
  int steps = 0, firedAtStep = -1, inner = -1;
  int counter = rt().AddHook(FramePhase::PhysicsStep, 50, [&] { ++steps; });
  // Runs after the counter in the same step because 60 sorts behind 50. It therefore sees steps ==
  // 2 during step 2, and its request has to wait for step 3, which starts before the counter moves
  // on to 3.
  int maker = rt().AddHook(FramePhase::PhysicsStep, 60, [&] {
    if (steps == 2) tw().NextPhysicsStep([&] { inner = steps; });
  });
  // Made outside a step: runs in the very next step, before the later hook counts it.
  tw().NextPhysicsStep([&] { firedAtStep = steps; });
  // 0.1 s of physics steps by the game clock.
  float x = 0;
  tw().To(
          nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.1f)
      .SetEase(Ease::Linear)
      .SetUpdate(TweenUpdate::Physics);
  rt().Step(2);  // 1/30 s: one step
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(firedAtStep, 0);
  // One physics step is 0.02 s, a fifth of the 0.1 s tween. Two frames give 0.033 s, enough for
  // one step; all six give 0.1 s, which is five steps and the end value.
  EXPECT_NEAR(x, 0.2f, 1e-4);
  rt().Step(4);
  EXPECT_EQ(inner, 2);  // made in step 2, run at the start of step 3
  EXPECT_FLOAT_EQ(x, 1);
  // The hooks hold references to this test's locals, so they have to go before those do.
  rt().RemoveHook(counter);
  rt().RemoveHook(maker);
}

TEST_F(TweenTest, SequencePlaysIntervalsTweensJoinsAndCallbacksInOrder) {
  Transform* a = Make("A");
  Transform* b = Make("B");
  std::vector<std::string> log;
  double calledAt = -1;
  Sequence s = tw().CreateSequence().SetId("move_A");
  // Timeline: the interval fills 0 to 0.5 s, the first move and the joined scale share 0.5 to
  // 0.75, the second move takes 0.75 to 1.0, and the callback fires at 1.0. Join adds no length,
  // hence the duration of 1.0.
  s.AppendInterval(0.5f)
      .Append(tw().DOMove(a, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).OnComplete([&] { log.push_back("a done"); }))
      .Join(tw().DOScale(b, 2.0f, 0.25f).SetEase(Ease::Linear))
      .Append(tw().DOMove(a, {1, 2, 0}, 0.25f).SetEase(Ease::Linear))
      .AppendCallback([&] {
        calledAt = rt().time;
        log.push_back("callback");
      })
      .OnComplete([&] { log.push_back("sequence done"); });
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  EXPECT_EQ(tw().ActiveCount(), 1);  // the items play as part of the sequence
  // Exactly at 0.5 s the joined pair is only about to begin, so both objects must still show their
  // initial values.
  rt().Step(30);
  ExpectNear(a->position(), {0, 0, 0});
  ExpectNear(b->localScale(), {1, 1, 1});
  rt().Step(9);  // 0.65 s: both halves of the joined pair at 60 %
  ExpectNear(a->position(), {0.6f, 0, 0});
  ExpectNear(b->localScale(), {1.6f, 1.6f, 1.6f});
  rt().Step(21);
  ExpectNear(a->position(), {1, 2, 0});  // the second move started from where the first ended
  EXPECT_NEAR(calledAt, 1.0, 1e-6);
  // Finishing order within the timeline: an item's own OnComplete still fires inside a sequence,
  // and the sequence reports its completion only after its last callback.
  EXPECT_EQ(log, (std::vector<std::string>{"a done", "callback", "sequence done"}));
  EXPECT_FALSE(tw().IsTweening("move_A"));
}

TEST_F(TweenTest, InsertPlacesItemsAtATime) {
  float x = 0;
  std::vector<double> at;
  Sequence s = tw().CreateSequence();
  // The tween goes in at 0.5 s and the callback, added afterwards, at 0.25 s: position on the
  // timeline counts, not the order of insertion. At 0.75 s the tween is (0.75 - 0.5) / 0.5, or
  // half way.
  s.Insert(0.5f, tw().To(
                         nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.5f)
                     .SetEase(Ease::Linear))
      .InsertCallback(0.25f, [&] { at.push_back(rt().time); });
  rt().Step(45);  // 0.75 s
  EXPECT_NEAR(x, 0.5f, 1e-4);
  ASSERT_EQ(at.size(), 1u);
  EXPECT_NEAR(at[0], 0.25, 1e-6);
}

TEST_F(TweenTest, KillByIdTargetAndAll) {
  Transform* a = Make("A");
  Transform* b = Make("B");
  int completed = 0;
  tw().DOMove(a, {5, 0, 0}, 1).SetId("walk").OnComplete([&] { ++completed; });
  tw().CreateSequence().SetId("walk").AppendInterval(1).AppendCallback([&] { ++completed; });
  tw().DOScale(b, 2.0f, 1).OnComplete([&] { ++completed; });
  tw().DOMove(b, {0, 5, 0}, 1);
  rt().Step(6);
  EXPECT_TRUE(tw().IsTweening("walk"));
  // Two things carry this id, the move and the sequence. The sequence counts once, whatever it
  // contains.
  EXPECT_EQ(tw().Kill("walk"), 2);
  EXPECT_FALSE(tw().IsTweening("walk"));
  EXPECT_EQ(tw().KillTarget(b->gameObject()), 2);  // an object's transform tweens belong to it
  EXPECT_EQ(tw().ActiveCount(), 0);
  Vector3 pa = a->position();
  // Two seconds are well past the end of each one-second tween, so a survivor would have moved the
  // object or raised the counter. A plain kill leaves values where they are and skips OnComplete.
  rt().Step(120);
  ExpectNear(a->position(), pa);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsBack) {
  Transform* a = Make("A");
  std::vector<std::string> log;
  Sequence s = tw().CreateSequence().SetId("s");
  s.Append(tw().DOMove(a, {3, 0, 0}, 1)).AppendCallback([&] { log.push_back("callback"); }).OnComplete([&] {
    log.push_back("complete");
  });
  Tween delayed = tw().DelayedCall(5, [&] { log.push_back("delayed"); });
  rt().Step(2);
  // Completing the sequence takes its items to their ends in order: the move lands on x = 3, then
  // the appended callback runs, then OnComplete. The return value is 1 because only the sequence
  // has the id.
  EXPECT_EQ(tw().Kill("s", true), 1);
  ExpectNear(a->position(), {3, 0, 0});
  // Completing a delayed call runs its function at once instead of waiting out the five seconds.
  delayed.Complete();
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete", "delayed"}));
  rt().Step(120);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, TweenDiesQuietlyWithItsTarget) {
  Transform* a = Make("A");
  GameObject* owner = rt().CreateGameObject("owner");
  Transform* walker = Make("walker");
  int calls = 0;
  float value = 0;
  Tween move = tw().DOMove(a, {1, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
  tw().To(
          owner, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
      .OnComplete([&] { ++calls; });
  tw().DelayedCall(0.2f, [&] { ++calls; }).SetTarget(owner);
  // The sequence is given no target of its own; only its first item has one. The walker is
  // destroyed 0.05 s into that 0.1 s move, and the callback appended later must not run either.
  tw().CreateSequence().Append(tw().DOMove(walker, {0, 0, 1}, 0.1f)).AppendInterval(0.2f).AppendCallback([&] {
    ++calls;
  });
  rt().Step(3);
  // Taken just before the owner is destroyed; the setter must not be called again after that, so
  // the value has to stay exactly here.
  float seen = value;
  rt().DestroyImmediate(a->gameObject());
  rt().DestroyImmediate(owner);
  rt().DestroyImmediate(walker->gameObject());
  rt().Step(60);
  EXPECT_EQ(calls, 0);
  EXPECT_FLOAT_EQ(value, seen);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(tw().ActiveCount(), 0);
}

TEST_F(TweenTest, HandlesGoInertWhenTheirRecordIsReused) {
  Transform* a = Make("A");
  Tween first = tw().DOMove(a, {1, 0, 0}, 0.1f);
  rt().Step(10);
  EXPECT_FALSE(first.IsActive());
  tw().DOMove(a, {2, 0, 0}, 0.5f);
  // The second move took over the finished tween's record. The old handle must notice and resolve
  // to null, or the two calls below would stop or reshape a tween it never started.
  EXPECT_EQ(first.Record(), nullptr);
  first.Kill();  // must not reach the new tween on the same record
  first.SetEase(Ease::InBack);
  rt().Step(30);
  ExpectNear(a->position(), {2, 0, 0});
}

TEST_F(TweenTest, RecordsAreReusedOnceWarm) {
  Transform* a = Make("A");
  auto round = [&] {
    for (int i = 0; i < 20; ++i) {
      tw().DOScale(a, 1.0f + i, 0.05f);
      tw().CreateSequence().AppendInterval(0.02f).AppendCallback([] {});
    }
    // Five frames are 0.083 s, longer than both the 0.05 s tweens and the 0.02 s sequences, so
    // each round has ended and given its records back before the next one begins.
    rt().Step(5);
  };
  round();
  // Measured after one warm-up round; ten equal rounds may not raise it, because each has to be
  // served from finished records.
  int made = tw().RecordCount();
  for (int i = 0; i < 10; ++i) round();
  EXPECT_EQ(tw().RecordCount(), made);
  EXPECT_EQ(tw().ActiveCount(), 0);
}

TEST_F(TweenTest, CallbackMayReplaceItsOwnSequenceById) {
  // A walker step: wait, move one unit, then schedule the next step under the same id.
  Transform* w = Make("walker");
  int steps = 0;
  // Held in a std::function so the lambda can name itself; it is captured by reference and must
  // outlive the sequences that call it.
  std::function<void()> step = [&] {
    // From the second call on, this kills the very sequence whose callback is running. The service
    // has to cope with that and still let a new sequence take the same id within the callback.
    tw().Kill("move_walker");
    // The fourth call only counts and returns, so there are four calls but three moves of one
    // unit. Each round lasts 0.2 s, or 12 frames, and the 60 frames below leave plenty of room.
    if (++steps > 3) return;
    Vector3 goal = w->position() + Vector3(1, 0, 0);
    tw().CreateSequence()
        .SetId("move_walker")
        .AppendInterval(0.1f)
        .Append(tw().DOMove(w, goal, 0.1f))
        .AppendCallback([&] { step(); });
  };
  step();
  rt().Step(60);
  EXPECT_EQ(steps, 4);
  ExpectNear(w->position(), {3, 0, 0});
  EXPECT_FALSE(tw().IsTweening("move_walker"));
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
  float r = 0, y = 0;
  int done = 0;
  tw().To(
          nullptr, [&] { return r; }, [&](float v) { r = v; }, 1.0f, 0.25f)
      .SetEase(Ease::Linear)
      .SetLoops(2)
      .OnComplete([&] { ++done; });
  tw().To(
          nullptr, [&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.25f)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++done; });
  rt().Step(21);  // 0.35 s: second round at 40 %
  // After 0.35 s, 0.1 s of the second 0.25 s round has passed, which is 40 %. Restart begins again
  // from 0 and reads 0.4; Yoyo runs backwards from 1 and reads 0.6.
  EXPECT_NEAR(r, 0.4f, 1e-4);
  EXPECT_NEAR(y, 0.6f, 1e-4);
  rt().Step(9);
  EXPECT_FLOAT_EQ(r, 1);
  EXPECT_FLOAT_EQ(y, 0);
  // The loop count is the total number of rounds, and OnComplete fires once per tween, not once
  // per round.
  EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, SceneLoadKillsTweensOfTheOldScene) {
  GameObject* keep = rt().CreateGameObject("keep");
  rt().DontDestroyOnLoad(keep);
  int calls = 0;
  tw().DelayedCall(0.1f, [&] { ++calls; });                      // owned by nobody
  tw().DelayedCall(0.1f, [&] { calls += 10; }).SetTarget(keep);  // survives with its owner
  tw().DOMove(keep->transform(), {1, 0, 0}, 0.1f);
  ASSERT_TRUE(rt().LoadSceneNow("Mini"));
  rt().Step(10);
  // The two calls add 1 and 10, so the sum tells which of them ran: 10 means only the one whose
  // target outlived the load.
  EXPECT_EQ(calls, 10);
  ExpectNear(keep->transform()->position(), {1, 0, 0});
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndOthersGoOn) {
  int after = 0;
  // This call is registered ahead of the counting one, so its exception must be caught per
  // callback; otherwise it could end the frame's work before the second call gets its turn.
  tw().DelayedCall(0, [] { throw std::runtime_error("boom"); });
  tw().DelayedCall(0, [&] { ++after; });
  rt().Step(1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log.Contains("boom", LogLevel::Exception));
}

TEST_F(TweenTest, NullTransformGivesAnInertHandle) {
  // The whole chain is called on the inert handle on purpose: setters must do nothing there, and
  // the id must not be registered.
  Tween t = tw().DOMove(nullptr, {1, 1, 1}, 1).SetId("x").OnComplete([] {});
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(tw().IsTweening("x"));
  EXPECT_TRUE(log.Contains("missing transform", LogLevel::Warning));
}

TEST_F(TweenTest, NestedSequencesAndPause) {
  Transform* a = Make("A");
  std::vector<double> at;
  Sequence inner = tw().CreateSequence();
  inner.Append(tw().DOMoveX(a, 1, 0.25f).SetEase(Ease::Linear)).AppendCallback([&] { at.push_back(rt().time); });
  Sequence outer = tw().CreateSequence();
  outer.AppendInterval(0.25f).Append(inner).AppendCallback([&] { at.push_back(rt().time); });
  EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
  // Fifteen frames use up the outer interval exactly, so the pause falls on the moment the inner
  // sequence would start. Time spent paused must not count, and after Play another 15 frames reach
  // the end.
  rt().Step(15);
  outer.Pause();
  rt().Step(60);  // paused: nothing moves
  EXPECT_NEAR(a->position().x, 0, 1e-4);
  outer.Play();
  rt().Step(15);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0], at[1], 1e-9);  // the inner end and the outer end fall on one frame
  EXPECT_NEAR(a->position().x, 1, 1e-4);
}

TEST_F(TweenTest, CompletingItselfFromItsOwnCallbackFinishesOnce) {
  float x = 0;
  int completed = 0;
  // Declared ahead of the assignment because the update callback captures it by reference; the
  // first update comes only on a later frame, when the handle is already set.
  Tween t;
  t = tw().To(
              nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.0f, 1.0f)
          .OnUpdate([&] {
            if (x > 0.1f) t.Complete();
          })
          .OnComplete([&] { ++completed; });
  rt().Step(120);
  EXPECT_FLOAT_EQ(x, 1);
  // Complete is called from inside the tween's own update, so the rest of that update must see
  // that the tween has ended and not finish it a second time.
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
}
