// The monkey run, bounded: a few seeds of a few thousand frames each of random taps, drags,
// button clicks, video answers, stray answers and focus changes over every screen, from a fresh
// start. Each run must end with the program alive and quitting cleanly, no error in the log,
// the bot never finding a stuck state, and the menu reachable with a new game starting from it.
// A failure prints the seed and the last actions; the same seed plays the same run again, and
// the run's recording is kept for --replay (its path is in the failure message). Runs of odd
// seeds that passed are replayed from their recording and must end in the same state
// (scripts/soak runs longer ones).

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "tests/e2e/bot/Monkey.h"
#include "tests/e2e/bot/Replays.h"
#include "tests/support/TestSupport.h"

namespace {

class MonkeyRun : public ::testing::TestWithParam<int> {};

std::string recording;

std::string Trail(const e2e::MonkeyReport& r) {
  std::string out = "seed " + std::to_string(r.seed) + " (recorded in " + recording + "), last actions:\n";
  for (const std::string& t : r.trail) out += "  " + t + "\n";
  return out;
}

}  // namespace

TEST_P(MonkeyRun, EndsAliveCleanAndWithTheMenuReachable) {
  testsupport::TempDir data;
  const uint64_t seed = static_cast<uint64_t>(GetParam());
  recording = e2e::RecordingPath("monkey-seed-" + std::to_string(seed));
  e2e::PlayBot bot({data.str(), seed, "2026-12-24T10:00:00Z", {"--dev", "VideoSeconds=1", "--record", recording}});
  ASSERT_TRUE(bot.Boot()) << testing::PrintToString(bot.problems());
  e2e::Monkey monkey(bot, seed);
  const long frames = 6000;
  const e2e::MonkeyReport r = monkey.Run(frames);
  std::cout << "  seed " << seed << ": " << r.frames << " frames, " << r.actions << " actions, " << r.episodes
            << " episodes, screens " << testing::PrintToString(r.screens) << "\n";

  EXPECT_TRUE(r.menuAtEnd) << Trail(r);
  EXPECT_EQ(r.errors, std::vector<std::string>{}) << Trail(r);
  EXPECT_EQ(bot.problems(), std::vector<std::string>{}) << Trail(r);
  EXPECT_GE(r.frames, frames);
  EXPECT_EQ(bot.Close(), 0) << Trail(r);
  if (HasFailure()) return;  // the recording stays for --replay

  // The whole random run again from its recording alone: the same end, the same files (seeds 1
  // and 3, which between them see every game type, offers, videos and focus changes; the
  // others would add their time for little).
  if (seed % 2 == 0) {
    std::filesystem::remove(recording);
    return;
  }
  testsupport::TempDir replayed;
  const e2e::ReplayOutcome replay = e2e::Replay(recording, replayed.str());
  EXPECT_EQ(replay.status, 0) << replay.report["diverged"] << Trail(r);
  EXPECT_EQ(replay.report["same"], true) << Trail(r);
  EXPECT_EQ(e2e::FolderFiles(data.str()), e2e::FolderFiles(replayed.str())) << Trail(r);
  if (!HasFailure()) std::filesystem::remove(recording);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Values(1, 2, 3, 4));
