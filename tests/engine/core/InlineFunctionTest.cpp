// The small-buffer callable: small captures stay inside, large ones go to the heap, and copies,
// moves and resets keep every captured object alive exactly as long as a holder needs it.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/InlineFunction.h"

using engine::Action;
using engine::InlineFunction;

TEST(InlineFunction, SmallCapturesStayInlineAndLargeOnesWorkFromTheHeap) {
  int calls = 0;
  Action small = [&calls] { ++calls; };
  std::array<char, 200> big{};
  big[199] = 'z';
  char seen = 0;
  Action large = [big, &seen] { seen = big[199]; };
  EXPECT_TRUE(small.IsInline());
  EXPECT_FALSE(large.IsInline());
  small();
  large();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, 'z');
  Action copy = large;  // a deep copy: both still work after the original goes
  large = nullptr;
  seen = 0;
  copy();
  EXPECT_EQ(seen, 'z');
}

TEST(InlineFunction, EmptyCallablesDoNothingAndAnswerTheDefault) {
  Action none;
  none();
  EXPECT_FALSE(none);
  InlineFunction<int()> zero;
  EXPECT_EQ(zero(), 0);
  void (*nullFn)() = nullptr;
  EXPECT_FALSE(Action(nullFn));
  EXPECT_FALSE(Action(std::function<void()>()));
  InlineFunction<std::string(const std::string&)> echo = [](const std::string& s) { return s + "!"; };
  EXPECT_EQ(echo("hi"), "hi!");
}

TEST(InlineFunction, CapturesLiveAsLongAsSomeHolder) {
  auto token = std::make_shared<int>(7);
  std::weak_ptr<int> watch = token;
  {
    Action a = [token] {};
    token.reset();
    Action b = a;             // copy
    Action c = std::move(a);  // move leaves `a` empty
    EXPECT_FALSE(a);
    EXPECT_FALSE(watch.expired());
    c.Reset();
    EXPECT_FALSE(watch.expired());  // b still holds it
    b = Action([] {});              // replacing drops the old capture
    EXPECT_TRUE(watch.expired());
  }
}
