// The game program's command line.

#include <gtest/gtest.h>

#include "apps/parking/Options.h"

using parking::Options;
using parking::ParseOptions;

// Feeds ParseOptions one line that uses many options at once and checks the fields it fills, then
// runs a table of bad lines through it. Each bad line must be refused with a false return and an
// error text that names the option at fault. The table covers unknown options, missing or empty
// values, numbers out of range, and options that clash with a replay or depend on one.
TEST(Options, GoodLinesAreReadAndBadOnesNamed) {
  Options o;
  std::string err;
  ASSERT_TRUE(ParseOptions({"--headless", "--drive", "--seed", "12", "--utc", "2026-12-23T08:00:00Z", "--size",
                            "900x2000", "--frame-time", "0.02", "--screenshot", "a.png", "--safe-area", "0,88.5,0,68"},
                           o, err))
      << err;
  EXPECT_TRUE(o.headless && o.drive && o.hasSeed);
  EXPECT_EQ(o.seed, 12u);
  EXPECT_EQ(o.width, 900);
  EXPECT_EQ(o.height, 2000);
  EXPECT_DOUBLE_EQ(o.frameTime, 0.02);
  EXPECT_EQ(o.frames, 1);  // a screenshot without --frames is taken after the first frame
  EXPECT_FLOAT_EQ(o.safeInsets[1], 88.5f);
  EXPECT_FLOAT_EQ(o.safeInsets[3], 68);

  struct Case {
    // The arguments come as the words after the program's name, already split, so an empty string
    // stands for a value given as nothing.
    std::vector<std::string> args;
    // Only a piece of the message: it is looked up with find, so the wording around it may change
    // freely.
    std::string error;
  } bad[] = {
      {{"--fly"}, "unknown option --fly"},
      {{"--scene"}, "--scene needs a value"},
      {{"--frames", "ten"}, "--frames needs"},
      {{"--seed", "-1"}, "--seed needs"},
      {{"--frame-time", "0"}, "--frame-time"},
      {{"--size", "450"}, "--size needs"},
      {{"--size", "1x99999"}, "--size needs"},
      // Counts past their type are refused, not wrapped.
      {{"--frames", "4294967297"}, "--frames needs"},
      {{"--frames", ""}, "--frames needs"},
      {{"--safe-area", "0,88,0"}, "--safe-area needs four"},
      {{"--safe-area", "0,88,0,68,1"}, "--safe-area needs four"},
      {{"--safe-area", "0,-1,0,0"}, "--safe-area needs four"},
      {{"--safe-area", "0,nan,0,0"}, "--safe-area needs four"},
      {{"--seed", "99999999999999999999"}, "--seed needs"},
      // A replay takes what the recorded run started from out of its file.
      {{"--replay", "r.jsonl", "--seed", "3"}, "--seed cannot go with --replay"},
      {{"--replay", "r.jsonl", "--dev", "NoVideos"}, "--dev cannot go with --replay"},
      {{"--replay", "r.jsonl", "--size", "900x2000"}, "--size cannot go with --replay"},
      {{"--replay", "r.jsonl", "--record", "again.jsonl"}, "--record cannot go with --replay"},
      {{"--replay-until", "30"}, "--replay-until goes with --replay"},
      {{"--replay", "r.jsonl", "--replay-until", "-1"}, "--replay-until needs a frame number"},
      {{"--record", ""}, "--record needs a file name"},
  };
  for (auto& c : bad) {
    // A fresh Options for each line keeps a value read from one case, such as the replay file, out
    // of the next.
    Options x;
    EXPECT_FALSE(ParseOptions(c.args, x, err));
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
}
