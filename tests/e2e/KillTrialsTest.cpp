// The game killed with SIGKILL at random points of play and started again on the same data
// folder (tests/e2e/kill/KillTrials.h): nothing it had stored is lost or reset, each restart is
// clean, and no write temporaries pile up. The long version is `scripts/soak kills`.

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/e2e/kill/KillTrials.h"

TEST(KillTrials, NothingStoredIsLostWhenTheGameIsKilledDuringPlay) {
  e2e::KillOptions options;
  options.trials = 24;
  options.seed = 1;
  options.perFolder = 8;
#if defined(__SANITIZE_ADDRESS__)
  // Every start of the sanitizer build takes about twenty times as long: one player's trials
  // there (`scripts/soak kills` runs the long version in that build too).
  options.trials = 8;
#endif
  const e2e::KillReport report = e2e::RunKillTrials(options);
  e2e::PrintKillReport(report, stdout);
  EXPECT_EQ(report.trials, options.trials);
  EXPECT_EQ(report.restarts, options.trials);
  // About a third of the kills land inside a command; among 24 some always do.
  if (options.trials >= 24) {
    EXPECT_GT(report.inFlight, 0) << "some kills land in the middle of a command";
  }
  EXPECT_EQ(report.faults, std::vector<std::string>{});
}
