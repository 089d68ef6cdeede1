// Sound in the real program, headless, through the driver's audio verb: sources from scene data
// play the generated clips on the null device, and the verb tells what plays and what played.

#include <gtest/gtest.h>

#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Json;

TEST(AudioDriver, ScenesPlayTheGeneratedClipsAndTheVerbTellsWhat) {
  testsupport::TempDir data;
  testsupport::DrivenGame game(
      {"--content", testsupport::FixtureContent(), "--scene", "SoundCheck", "--data-dir", data.str()});
  Json a = game.Send({{"cmd", "audio"}});
  ASSERT_TRUE(a["ok"]) << a;
  EXPECT_EQ(a["device"], "null");
  EXPECT_EQ(a["audible"], false);
  ASSERT_EQ(a["playing"].size(), 2u) << a;
  EXPECT_EQ(a["playing"][0]["clip"], "music1");
  EXPECT_EQ(a["playing"][0]["channel"], "music");
  EXPECT_NEAR(a["playing"][0]["gain"].get<double>(), 0.6, 1e-6);
  EXPECT_EQ(a["playing"][1]["clip"], "finalCoinCollectClip");
  EXPECT_NEAR(a["playing"][1]["pitch"].get<double>(), 1.2, 1e-6);
  ASSERT_EQ(a["played"].size(), 2u);

  // The coin (under half a second) is over after a second; the music loops on.
  ASSERT_TRUE(game.Send({{"cmd", "advance"}, {"seconds", 1.0}})["ok"]);
  Json b = game.Send({{"cmd", "audio"}});
  ASSERT_EQ(b["playing"].size(), 1u) << b;
  EXPECT_EQ(b["playing"][0]["clip"], "music1");
  EXPECT_NEAR(b["playing"][0]["position"].get<double>(), 1.0, 0.05);
  EXPECT_TRUE(b["played"].empty()) << "nothing new since the last call";

  ASSERT_TRUE(game.Send({{"cmd", "setActive"}, {"object", "Radio"}, {"active", false}})["ok"]);
  EXPECT_TRUE(game.Send({{"cmd", "audio"}})["playing"].empty());
  EXPECT_EQ(game.Close(), 0);
}

}  // namespace
