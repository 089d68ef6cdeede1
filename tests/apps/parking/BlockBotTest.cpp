// A bot plays a whole block game through the real program and the driver: it reads the board
// with `block`, asks the block solver for a move on what it read, taps or drags that car on
// the screen, waits for the board to settle, and goes on until the win screen shows. Boards
// that run into a dead end are played on through the free shuffle of board 0 or the revive of
// board 1, as a player would. Several seeds give different deals (with the game's random draws
// as they are, seed 6 meets a dead end on board 1 and takes the revive).

#include <gtest/gtest.h>

#include <string>

#include "game/level/tools/BlockSolver.h"
#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using game::BlockBoard;
using testsupport::DrivenGame;

namespace {

BlockBoard FromKey(const Json& b) {
  const int w = b["size"][0], h = b["size"][1];
  const std::string key = b["key"];
  BlockBoard board(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      char c = key[static_cast<size_t>(y * w + x)];
      board.Set(x, y, c == '.' ? -1 : c - 'A');
    }
  return board;
}

Json ScreenOf(const Json& b, int x, int y) {
  const int w = b["size"][0];
  return b["cells"][static_cast<size_t>(y * w + x)]["screen"];
}

class BlockBot : public ::testing::TestWithParam<int> {
 protected:
  Json Send(const Json& command) {
    Json r = game.Send(command);
    EXPECT_TRUE(r["ok"]) << command << " -> " << r;
    return r;
  }
  Json Settle() { return Send({{"cmd", "waitBlock"}, {"timeout", 15}}); }
  testsupport::TempDir data;
  DrivenGame game{{"--scene", "SceneTest", "--data-dir", data.str(), "--seed", std::to_string(GetParam()), "--utc",
                   "2026-12-24T10:00:00Z"}};
};

}  // namespace

TEST_P(BlockBot, ClearsBothBoardsOfABlockGameToTheWinScreen) {
  Send({{"cmd", "step"}, {"frames", 2}});
  Send({{"cmd", "message"}, {"object", "GameManager"}, {"method", "IsStartStage"}, {"argument", "true"}});
  // The menu's camera opening ends before the player picks block mode.
  Send({{"cmd", "advance"}, {"seconds", 4}});
  const int coinsBefore = Send({{"cmd", "state"}})["state"]["CoinsCount"];
  Send({{"cmd", "message"}, {"object", "GameManager"}, {"method", "StartGame_BlockType"}});
  Json b = Settle();
  int moves = 0, revives = 0, board1Moves = 0;
  bool sawBoard1 = false;
  for (int turn = 0; turn < 400; ++turn) {
    ASSERT_TRUE(b["ok"]) << b;
    if (!b["hud"]["shown"].get<bool>()) break;  // block mode has handed over to the win screen
    if (b["hud"]["guide"].get<bool>()) {
      // The first block game of an installation opens the guide: the player closes it.
      Send({{"cmd", "click"}, {"widget", {{"panel", "BlockModelPanel"}, {"name", "GuideCloseBtn_N"}}}});
      b = Settle();
      continue;
    }
    if (b["hud"]["rise"].get<bool>()) {
      // No car can clear on board 1: take the revive for a (stand-in) video.
      Send({{"cmd", "click"}, {"widget", {{"panel", "BlockModelPanel"}, {"name", "GetRisePropButton_N"}}}});
      Send({{"cmd", "waitFor"}, {"gone", "StandInVideo"}, {"timeout", 10}});
      ++revives;
      b = Settle();
      continue;
    }
    ASSERT_TRUE(b["ready"].get<bool>()) << b.dump().substr(0, 400);
    if (b["LevelID"] == 1) sawBoard1 = true;
    BlockBoard board = FromKey(b);
    game::BlockSolveOptions options;
    options.maxNodes = 3000;
    game::BlockSolveResult plan = game::SolveBlockBoard(board, options);
    ASSERT_FALSE(plan.moves.empty()) << "no move on a board that takes drags: " << board.Key();
    const game::BlockMove& m = plan.moves.front();
    const int before = b["hadBlockNum"];
    if (m.dx == 0 && m.dy == 0) {
      Json at = ScreenOf(b, m.x, m.y);
      Send({{"cmd", "tap"}, {"x", at[0]}, {"y", at[1]}});
    } else {
      Send({{"cmd", "drag"},
            {"from", ScreenOf(b, m.x, m.y)},
            {"to", ScreenOf(b, m.LandingX(), m.LandingY())},
            {"frames", 8}});
    }
    ++moves;
    board1Moves += sawBoard1 ? 1 : 0;
    b = Settle();
    // Every move the solver plans clears its pair on the real board (or ends the board).
    if (b["hud"]["shown"].get<bool>() && b["LevelID"] == (sawBoard1 ? 1 : 0) && b["hadBlockNum"].get<int>() > 0) {
      EXPECT_EQ(b["hadBlockNum"].get<int>(), before - 2) << game::DescribeBlockMove(m) << " on " << board.Key()
                                                         << " -> " << b["key"] << " reshuffles " << b["reshuffles"];
    }
  }
  EXPECT_TRUE(sawBoard1);
  EXPECT_GE(board1Moves, 59);  // 120 cars, two a move (the last one ends the board)
  Json win =
      Send({{"cmd", "waitFor"}, {"widget", {{"panel", "WinGameUI"}, {"name", "ReturnHomeButton_N"}}}, {"timeout", 5}});
  EXPECT_TRUE(win["ok"]) << win;
  Json s = Send({{"cmd", "state"}})["state"];
  EXPECT_EQ(s["levelType"], "block");
  EXPECT_FALSE(s["isActiveTimeCountDown"].get<bool>());
  // One coin per cleared car: 12 on board 0 and 120 on board 1 (the win screen may add its
  // reward on top).
  EXPECT_EQ(s["getCoinAmount"], 120);
  EXPECT_GE(s["CoinsCount"].get<int>() - coinsBefore, 132) << moves << " moves, " << revives << " revives";
}

INSTANTIATE_TEST_SUITE_P(SeededDeals, BlockBot, ::testing::Values(3, 6));
