// How the driver's verbs go into a recording: every verb the game has must be placed, so that a
// verb added later that changes the world directly is not silently left out of recordings.

#include <gtest/gtest.h>

#include "apps/parking/RunRecord.h"
#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

TEST(RunRecord, EveryDriverVerbIsPlacedInRecordings) {
  testsupport::TempDir data;
  testsupport::DrivenGame game({"--data-dir", data.str(), "--dev", "LoginDelay=0"});
  const engine::Json help = game.Send({{"cmd", "help"}});
  ASSERT_TRUE(help.contains("verbs")) << help;
  for (auto& [verb, line] : help["verbs"].items()) {
    const bool placed =
        parking::DriverVerbRecording(verb, engine::Json::object()) != parking::DriverVerbRecord::Command ||
        parking::DriverVerbReplayable(verb);
    EXPECT_TRUE(placed) << verb
                        << ": say in apps/parking/RunRecord.cpp whether it reads, acts through input, or "
                           "changes the world directly (then its command is recorded and replayed)";
  }
  // The verbs that read or change by their arguments.
  using parking::DriverVerbRecord;
  EXPECT_EQ(parking::DriverVerbRecording("prefs", {{"cmd", "prefs"}, {"key", "a"}}), DriverVerbRecord::Reads);
  EXPECT_EQ(parking::DriverVerbRecording("prefs", {{"cmd", "prefs"}, {"deleteAll", true}}), DriverVerbRecord::Command);
  EXPECT_EQ(parking::DriverVerbRecording("timeScale", {{"cmd", "timeScale"}, {"value", 2}}), DriverVerbRecord::Command);
  EXPECT_EQ(parking::DriverVerbRecording("click", {{"cmd", "click"}}), DriverVerbRecord::Below);
  EXPECT_EQ(game.Close(), 0);
}
