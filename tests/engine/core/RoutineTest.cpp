// Resumable routines: waits, stopping, ownership.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {
// A component whose routines write what they do into `trace`.
class Runner : public Component {
 public:
  std::vector<std::string> trace;
  int64_t Frame() const { return Time::frameCount(); }
  // The frame number after "@" lets a test check when a step ran, not just in which order.
  void Mark(const std::string& s) { trace.push_back(s + "@" + std::to_string(Frame())); }

  Routine Waits() {
    Mark("start");
    co_await NextFrame{};
    Mark("frame");
    co_await WaitForSeconds(0.1f);
    Mark("seconds");
    co_await WaitForFixedUpdate{};
    Mark("fixed");
    co_await WaitForEndOfFrame{};
    Mark("end");
  }
  // The tag is taken by value because the routine outlives the call: a reference to the caller's
  // temporary string would dangle after the first wait.
  Routine Forever(std::string tag) {
    for (;;) {
      Mark(tag);
      co_await NextFrame{};
    }
  }
  Routine Child() {
    Mark("child");
    co_await WaitForSeconds(0.05f);
    Mark("child done");
  }
  Routine Parent() {
    // Awaiting a routine directly runs it as a part of this one; below, the same child is started
    // on its own and awaited through its handle.
    co_await Child();
    Mark("parent after child");
    RoutineHandle h = StartCoroutine(Child());
    co_await h;
    Mark("parent after handle");
  }
  Routine Immediate() {
    Mark("immediate");
    co_return;
  }
  Routine AwaitsImmediate() {
    co_await Immediate();
    Mark("went on");
  }
  // The handle is passed by address because it is only assigned once StartCoroutine returns, which
  // is at the first wait. It may therefore be read only after that wait, and the caller's variable
  // must outlive the routine.
  Routine StopsItself(RoutineHandle* self) {
    Mark("a");
    co_await NextFrame{};
    StopCoroutine(*self);
    Mark("b");  // runs to the next wait, then ends
    co_await NextFrame{};
    Mark("never");
  }
  Routine Throws() {
    // Waiting first makes the exception come out inside a later Step and not inside
    // StartCoroutine.
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

class Routines : public testsupport::RuntimeTest {
 protected:
  Runner* MakeRunner() { return rt().CreateGameObject("runner")->AddComponent<Runner>(); }
};
}  // namespace

TEST_F(Routines, EachWaitResumesInItsPhase) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->Waits());
  EXPECT_EQ(r->trace, (std::vector<std::string>{"start@0"}));  // runs at once to its first wait
  rt().Step(1);
  EXPECT_EQ(r->trace.back(), "frame@1");
  // 0.1 s from frame 1 (t = 1/60) is due at t >= 7/60: frame 7.
  rt().Step(6);
  EXPECT_EQ(r->trace.back(), "seconds@7");
  rt().Step(2);  // the next physics step comes in frame 8 or 9 (0.02 s steps, 1/60 s frames)
  ASSERT_GE(r->trace.size(), 4u);
  EXPECT_TRUE(r->trace[3] == "fixed@8" || r->trace[3] == "fixed@9") << r->trace[3];
  EXPECT_EQ(r->trace.back().substr(0, 4), "end@");
}

TEST_F(Routines, ChildRoutinesAndHandlesAreAwaited) {
  Runner* r = MakeRunner();
  r->StartCoroutine(r->Parent());
  // Half a second is ample for the two children, which wait 0.05 s each.
  rt().Advance(0.5);
  std::vector<std::string> names;
  for (auto& t : r->trace) names.push_back(t.substr(0, t.find('@')));
  EXPECT_EQ(names, (std::vector<std::string>{"child", "child done", "parent after child", "child", "child done",
                                             "parent after handle"}));
  r->trace.clear();
  r->StartCoroutine(r->AwaitsImmediate());  // a child that ends at once does not cost a frame
  EXPECT_EQ(r->trace, (std::vector<std::string>{"immediate@" + std::to_string(r->Frame()),
                                                "went on@" + std::to_string(r->Frame())}));
}

TEST_F(Routines, StoppingOneAllOrByDeactivationOrDestruction) {
  Runner* r = MakeRunner();
  RoutineHandle a = r->StartCoroutine(r->Forever("a"));
  RoutineHandle b = r->StartCoroutine(r->Forever("b"));
  rt().Step(1);
  r->StopCoroutine(a);
  EXPECT_FALSE(a.IsRunning());
  EXPECT_TRUE(b.IsRunning());
  rt().Step(1);
  // "a" marked itself once at the start and once in the first frame; the stop came before the
  // second frame, so there is no third mark.
  EXPECT_EQ(std::count_if(r->trace.begin(), r->trace.end(), [](auto& s) { return s[0] == 'a'; }), 2);

  r->gameObject()->SetActive(false);  // deactivation stops them all, and they stay stopped
  EXPECT_FALSE(b.IsRunning());
  r->gameObject()->SetActive(true);
  // The count is taken after reactivation, so any routine that came back to life would make the
  // trace grow.
  size_t n = r->trace.size();
  rt().Step(3);
  EXPECT_EQ(r->trace.size(), n);

  RoutineHandle c = r->StartCoroutine(r->Forever("c"));
  // Destruction waits for the end of the frame, hence the step before the handle is checked.
  rt().Destroy(r->gameObject());
  rt().Step(1);
  EXPECT_FALSE(c.IsRunning());
}

TEST_F(Routines, InactiveObjectsRefuseRoutinesAndSelfStopAndExceptionsAreContained) {
  Runner* r = MakeRunner();
  r->gameObject()->SetActive(false);
  // A refused start still returns a handle, one that is not running, so callers can ask it without
  // a special case.
  RoutineHandle h = r->StartCoroutine(r->Forever("x"));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains("inactive", LogLevel::Error));
  r->gameObject()->SetActive(true);

  RoutineHandle self;
  self = r->StartCoroutine(r->StopsItself(&self));
  rt().Step(3);
  std::vector<std::string> names;
  for (auto& t : r->trace) names.push_back(t.substr(0, t.find('@')));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));

  RoutineHandle t = r->StartCoroutine(r->Throws());
  // The exception ends only its own routine: Step returns normally, and the message goes to the
  // log.
  rt().Step(2);
  EXPECT_FALSE(t.IsRunning());
  EXPECT_TRUE(log.Contains("boom", LogLevel::Exception));
}

// Records and frames are reused: a handle of a routine that has ended must not see, stop or
// wait for the routine that now has its record.
TEST_F(Routines, AHandleOfAnEndedRoutineDoesNotReachTheOneThatReusesItsRecord) {
  Runner* r = MakeRunner();
  RoutineHandle old = r->StartCoroutine(r->Forever("old"));
  r->StopCoroutine(old);
  RoutineHandle now = r->StartCoroutine(r->Forever("new"));
  EXPECT_NE(old.id(), now.id());
  EXPECT_FALSE(old.IsRunning());
  EXPECT_TRUE(now.IsRunning());
  r->StopCoroutine(old);
  EXPECT_TRUE(now.IsRunning());
  EXPECT_EQ(rt().routines().count(), 1u);
  // Many short routines in a row run as they should on reused records and frames.
  for (int i = 0; i < 50; ++i) r->StartCoroutine(r->Parent());
  rt().Advance(0.5);
  EXPECT_EQ(std::count_if(r->trace.begin(), r->trace.end(),
                          [](const std::string& s) { return s.rfind("parent after handle@", 0) == 0; }),
            50);
  EXPECT_EQ(rt().routines().count(), 1u);
}
