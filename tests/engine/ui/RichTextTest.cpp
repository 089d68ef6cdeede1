/*
 * Checks how text with colour tags is split into runs, each a piece of text with an optional
 * colour. StripTags and Parse are given the same strings, so the plain text and the run count must
 * agree on which tags count as markup and which stay as text.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::ui::RichText;

TEST(RichTextTest, SplitsColourRunsAndShowsBrokenTagsAsWritten) {
  struct Case {
    const char* text;
    const char* plain;
    int runs;
  } cases[] = {
      {"剩余<color='#0062ff'>5</color>步", "剩余5步", 3},
      {"<color=\"#ff0000\">a</color><color=red>b</color>", "ab", 1},  // same colour merges
      {"<color=#0f0>x<color=#00f>y</color>z</color>", "xyz", 3},      // nesting
      {"<color='#0062ff'>open", "<color='#0062ff'>open", 1},          // never closed
      {"a</color>b", "a</color>b", 1},                                // close without open
      {"<b>bold</b>", "<b>bold</b>", 1},                              // other tags stay
      {"<color='nonsense'>x</color>", "<color='nonsense'>x</color>", 1},
      {"", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RichText::StripTags(c.text), c.plain) << c.text;
    EXPECT_EQ(static_cast<int>(RichText::Parse(c.text).size()), c.runs) << c.text;
  }
}

TEST(RichTextTest, RunsCarryTheirColour) {
  auto runs = RichText::Parse("剩余<color='#0062ff'>5</color>步");
  ASSERT_EQ(runs.size(), 3u);
  // Text outside a tag has no colour of its own, which differs from having a default one.
  EXPECT_FALSE(runs[0].color.has_value());
  ASSERT_TRUE(runs[1].color.has_value());
  EXPECT_NEAR(runs[1].color->b, 1.0f, 1e-4);
  EXPECT_NEAR(runs[1].color->g, 0x62 / 255.0f, 1e-4);
  EXPECT_EQ(runs[1].text, "5");
  auto nested = RichText::Parse("<color=#0f0>x<color=#00f>y</color>z</color>");
  ASSERT_EQ(nested.size(), 3u);
  // Closing the inner tag brings back the outer colour rather than no colour.
  EXPECT_EQ(*nested[0].color, *nested[2].color);
  EXPECT_NE(*nested[0].color, *nested[1].color);
}

}  // namespace
