// The real game program with the shipped levels and with a broken level file: it reports the
// broken level, leaves it out and keeps running on the rest.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using engine::Json;

TEST(GameLevels, TheGameLoadsEveryShippedLevelAndPicksByTheDay) {
  testsupport::TempDir data;
  testsupport::DrivenGame game({"--data-dir", data.str(), "--utc", "2025-12-19T13:00:00Z"});
  Json counts = game.Send({{"cmd", "levels"}});
  ASSERT_TRUE(counts["ok"].get<bool>()) << counts.dump();
  EXPECT_EQ(counts["main"], 4);
  EXPECT_EQ(counts["challenge"], 24);
  EXPECT_EQ(counts["leftOut"], 0);
  // Day 20441 leaves 1 when divided by 7: position 1 takes entry 5 of its pool.
  Json second = game.Send({{"cmd", "levels"}, {"type", "main"}, {"index", 1}});
  EXPECT_EQ(second["level"]["name"], "main-1-5");
  EXPECT_EQ(game.Close(), 0);
}

TEST(GameLevels, ABrokenLevelFileIsReportedAndTheGameRunsOn) {
  testsupport::TempDir dir, data;
  fs::copy(testsupport::GameContent(), dir.path / "content", fs::copy_options::recursive);
  std::ofstream(dir.path / "content/levels/challenge/07.json") << "{\"size\": [20,";
  testsupport::DrivenGame game({"--data-dir", data.str(), "--content", (dir.path / "content").string()});
  Json counts = game.Send({{"cmd", "levels"}});
  ASSERT_TRUE(counts["ok"].get<bool>()) << counts.dump();
  EXPECT_EQ(counts["challenge"], 23);
  EXPECT_EQ(counts["leftOut"], 1);
  ASSERT_FALSE(counts["errors"].empty());
  EXPECT_EQ(counts["errors"][0], "challenge/07.json: does not parse as JSON; level left out");
  Json step = game.Send({{"cmd", "step"}, {"frames", 5}});
  EXPECT_TRUE(step["ok"].get<bool>());
  EXPECT_EQ(game.Close(), 0);
}
