// The configuration asset: the shipped one reads cleanly (eases by name), and a broken file or
// field is an error naming the file while the rest keeps its defaults.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "game/flow/GameConfigurations.h"
#include "tests/support/TestSupport.h"

using game::GameConfigurations;

// Loads configuration assets by name from a content directory and checks both the values and the
// log. The shipped asset must give usable values with no warning. Assets written to a temporary
// directory show which faults make Load return false and which only cost the faulty field.
TEST(GameConfigurations, TheShippedAssetReadsCleanly) {
  engine::LogCapture log;
  GameConfigurations c;
  ASSERT_TRUE(GameConfigurations::Load(testsupport::GameContent(), "GameConfigurations", c));
  for (const auto& line : log.lines) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
  EXPECT_GT(c.MaxSpeed(), 0);
  EXPECT_GT(c.Acceleration(), 0);
  ASSERT_FALSE(c.CollisionData().empty());
  EXPECT_EQ(c.CollisionData()[0].EaseFunction(), engine::Ease::OutSine);
  EXPECT_GT(c.CollisionData()[0].Duration(), 0);
}

TEST(GameConfigurations, BadFilesAndFieldsAreReportedAndKeepTheDefaults) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path / "config");
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    bool loads;
    const char* error;
  };
  // A missing file or invalid JSON fails the load. A wrong type or an unknown ease name is logged
  // as an error too, but Load still returns true.
  const Case cases[] = {
      {"Missing", nullptr, false, "Missing.json: configuration asset not found"},
      {"Broken", "{ maxSpeed: ", false, "Broken.json: not a JSON object"},
      {"BadField", R"({"maxSpeed": "fast", "acceleration": 12})", true, "maxSpeed: wrong type"},
      {"BadEase", R"({"collisionData": [{"easeFunction": "Wobble", "duration": 0.2}]})", true, "unknown ease"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Load reads it.
    if (c.text) std::ofstream(dir.path / "config" / (std::string(c.name) + ".json")) << c.text;
    // A new capture for each case keeps an earlier error from satisfying this one's check.
    engine::LogCapture log;
    GameConfigurations conf;
    EXPECT_EQ(GameConfigurations::Load(dir.str(), c.name, conf), c.loads);
    EXPECT_TRUE(log.Contains(c.error, engine::LogLevel::Error));
    EXPECT_FLOAT_EQ(conf.MaxSpeed(), GameConfigurations().MaxSpeed());
  }
}
