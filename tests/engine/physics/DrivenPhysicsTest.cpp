// Physics inside the real program: a crate from a scene file falls onto the floor under the
// game's own loop, and the driver's raycast sees what a tap on the screen would pick.

#include <gtest/gtest.h>

#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;

TEST(DrivenPhysics, CrateFallsOntoTheFloorAndTapRaysPickWhatIsUnderThem) {
  testsupport::TempDir data;
  testsupport::DrivenGame game({"--content", testsupport::FixtureContent(), "--scene", "PhysicsDrop", "--data-dir",
                                data.str(), "--size", "450x1000"});
  Json tap = {{"cmd", "raycast"}, {"x", 225}, {"y", 500}, {"layers", {"Movable"}}};
  Json before = game.Send(tap);
  ASSERT_EQ(before["hit"], true) << before;
  EXPECT_EQ(before["object"], "Crate");
  EXPECT_NEAR(before["point"][1].get<double>(), 5.5, 0.01);

  ASSERT_TRUE(game.Send({{"cmd", "advance"}, {"seconds", 3}})["ok"]);
  Json crate = game.Send({{"cmd", "find"}, {"name", "Crate"}})["objects"][0];
  EXPECT_NEAR(crate["position"][1].get<double>(), 0.5, 0.02) << crate;
  Json after = game.Send(tap);
  EXPECT_NEAR(after["distance"].get<double>(), before["distance"].get<double>() + 4.5, 0.02) << after;

  // The parked car stays where its frozen body was placed.
  Json parked = game.Send({{"cmd", "find"}, {"name", "Parked"}})["objects"][0];
  EXPECT_EQ(parked["position"], Json::array({4.0, 0.5, 4.0}));
  Json miss = game.Send({{"cmd", "raycast"}, {"x", 5}, {"y", 5}, {"layers", {"Obstacle"}}});
  EXPECT_EQ(miss["hit"], false) << miss;
  EXPECT_EQ(game.Close(), 0);
}
