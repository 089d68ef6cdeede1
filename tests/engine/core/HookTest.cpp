// Frame hooks: a hook that adds another hook in front of itself (an engine service made on
// first use inside a hook) still runs once, and the new hook runs from the next pass on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

class HookTest : public testsupport::RuntimeTest {};

TEST_F(HookTest, AddingAHookInFrontWhileRunningSkipsAndRepeatsNothing) {
  std::vector<std::string> calls;
  bool added = false;
  rt().AddHook(engine::FramePhase::Input, 10, [&] {
    calls.push_back("first");
    if (!added) {
      added = true;
      rt().AddHook(engine::FramePhase::Input, -10, [&] { calls.push_back("early"); });
      rt().AddHook(engine::FramePhase::PhysicsStep, 0, [] {});
    }
  });
  rt().AddHook(engine::FramePhase::Input, 20, [&] { calls.push_back("second"); });
  rt().Step(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  rt().Step(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "first", "second"}));
}
