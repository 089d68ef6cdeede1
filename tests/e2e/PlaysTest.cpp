// Whole games played through the real program by the driver-only bot, each from a fresh data
// folder: the consent, the loading screen, the menu's button for the game type, every level of
// the game, and its win screen, or its lose screen once the moves or the time have run out and
// the offer was declined; then back to the menu. Each play must end where it should, with no
// error in the log, what it earned stored, and the program quitting cleanly. Every play is
// recorded (--record); the wins of the main series and of a block game are then replayed from
// their recording alone (--replay) and must end in the same state record and the same
// preference files, byte for byte.

#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "tests/e2e/bot/PlayBot.h"
#include "tests/e2e/bot/Replays.h"
#include "tests/support/TestSupport.h"

using e2e::GameType;
using e2e::Goal;
using e2e::Json;
using e2e::Outcome;

namespace {

struct PlayCase {
  const char* name;
  GameType type;
  Goal goal;
  int levels;           // levels (block: boards) the game plays to its end
  bool replay = false;  // replay the recorded play and compare its end
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class Plays : public ::testing::TestWithParam<PlayCase> {};

}  // namespace

TEST_P(Plays, FromAFreshStartToTheResultScreenAndBackToTheMenu) {
  const PlayCase& c = GetParam();
  testsupport::TempDir data, replayed;
  const std::string recording = (replayed.path / "play.jsonl").string();
  const std::string replayData = (replayed.path / "data").string();
  e2e::PlayBot bot({data.str(), 4, "2026-12-24T10:00:00Z", {"--dev", "VideoSeconds=1", "--record", recording}});
  ASSERT_TRUE(bot.Boot()) << testing::PrintToString(bot.problems());
  const Json before = bot.State();
  ASSERT_TRUE(bot.StartFromMenu(c.type, 0)) << testing::PrintToString(bot.problems());
  const e2e::PlayReport play = bot.Play(c.type, c.goal);
  const Json after = bot.State();
  const bool win = c.goal == Goal::Win;
  std::cout << "  " << c.name << ": " << e2e::OutcomeName(play.outcome) << ", " << play.levels << " levels, "
            << play.moves << " moves, " << play.videos << " videos, " << play.declined << " declined\n";

  EXPECT_EQ(play.outcome, win ? Outcome::Won : Outcome::Lost) << testing::PrintToString(play.levelNames);
  EXPECT_EQ(after["levelType"], e2e::TypeName(c.type));
  EXPECT_FALSE(after["isActiveTimeCountDown"].get<bool>()) << "the clock stops on a result screen";
  if (win) {
    EXPECT_EQ(play.levels, c.levels) << testing::PrintToString(play.levelNames);
    // One coin for every car that left (the screen credits the level's coins on top).
    EXPECT_GT(after["CoinsCount"].get<int>(), before["CoinsCount"].get<int>());
    if (c.type == GameType::Challenge) {
      EXPECT_EQ(after["Unlock_ChallengeLevelId"], 1) << "the next challenge level opens";
    }
  } else {
    EXPECT_EQ(play.levels, 1) << "the first level is lost";
    EXPECT_GE(play.declined, 1) << "an offer came and was declined";
    EXPECT_EQ(after["Unlock_ChallengeLevelId"], 0);
  }
  EXPECT_TRUE(bot.ReturnToMenu());
  const Json menu = bot.State();
  EXPECT_EQ(menu["stage"], "menu");
  EXPECT_EQ(menu["CurrentLevelId"], 0);
  // What was earned is in the preference file, not only in memory.
  Json stored = bot.Send({{"cmd", "prefs"}});
  EXPECT_TRUE(stored["saved"].get<bool>()) << stored;

  EXPECT_EQ(bot.ErrorLines(), std::vector<std::string>{});
  EXPECT_EQ(bot.problems(), std::vector<std::string>{});
  const Json end = bot.State();
  EXPECT_EQ(bot.Close(), 0);
  if (!c.replay || HasFailure()) return;

  const e2e::ReplayOutcome r = e2e::Replay(recording, replayData);
  std::cout << "  " << c.name << ": " << r.report.value("frames", 0) << " frames replayed\n";
  ASSERT_EQ(r.status, 0) << r.report.value("diverged", Json()) << r.errorOutput.substr(0, 4000);
  EXPECT_EQ(r.report["same"], true);
  EXPECT_EQ(r.report["state"]["state"], end);
  const auto played = e2e::FolderFiles(data.str());
  EXPECT_TRUE(played.count("prefs.json"));
  EXPECT_EQ(e2e::FolderFiles(replayData), played) << "the preference files differ";
  EXPECT_EQ(r.ErrorLines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryGameType, Plays,
                         ::testing::Values(PlayCase{"MainWins", GameType::Main, Goal::Win, 4, true},
                                           PlayCase{"MainLosesOnMoves", GameType::Main, Goal::LoseMoves, 1},
                                           PlayCase{"ChallengeWins", GameType::Challenge, Goal::Win, 1},
                                           PlayCase{"ChallengeLosesOnTime", GameType::Challenge, Goal::LoseTime, 1},
                                           PlayCase{"SeaWins", GameType::Sea, Goal::Win, 2},
                                           PlayCase{"SeaLosesOnTime", GameType::Sea, Goal::LoseTime, 1},
                                           PlayCase{"BlockWins", GameType::Block, Goal::Win, 2, true},
                                           PlayCase{"BlockLosesOnTime", GameType::Block, Goal::LoseTime, 1}),
                         [](const ::testing::TestParamInfo<PlayCase>& p) { return p.param.name; });
