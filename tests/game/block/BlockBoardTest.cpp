// The block board's rules on small drawn boards: the deal, push runs and room, the line of
// sight, the clear test of a released car, the move search and carrying out a move.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/block/BlockBoard.h"

using game::BlockAxis;
using game::BlockBoard;
using game::BlockMove;

namespace {

// Rows from the far edge (row 0) toward the player; a letter is a colour ('A' = 0), '.' empty.
BlockBoard Draw(const std::vector<std::string>& rows) {
  BlockBoard b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      b.Set(x, y, c == '.' ? -1 : c - 'A');
    }
  return b;
}

std::function<int(int, int)> Seeded(unsigned seed) {
  auto gen = std::make_shared<std::mt19937>(seed);
  return [gen](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(*gen); };
}

}  // namespace

TEST(BlockBoard, DealsFourCarsOfEachColourFillingTheBoard) {
  struct Case {
    int w, h, colours;
  } cases[] = {{4, 3, 3}, {10, 12, 30}, {2, 2, 1}};
  for (const Case& c : cases)
    for (unsigned seed = 0; seed < 5; ++seed) {
      std::string error;
      BlockBoard b = BlockBoard::Deal(c.w, c.h, Seeded(seed), &error);
      EXPECT_TRUE(error.empty()) << error;
      std::map<int, int> count;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
          ASSERT_TRUE(b.Occupied(x, y));
          EXPECT_EQ(b.At(x, y).x, x);
          EXPECT_EQ(b.At(x, y).y, y);
          ++count[b.At(x, y).type];
        }
      EXPECT_EQ(static_cast<int>(count.size()), c.colours) << c.w << "x" << c.h;
      for (auto [type, n] : count) {
        EXPECT_GE(type, 0);
        EXPECT_LT(type, 30);
        EXPECT_EQ(n, 4) << "colour " << type;
      }
    }
}

TEST(BlockBoard, ADealThatBreaksTheSizeLimitsSaysSoAndStaysWithinTheColours) {
  std::string error;
  BlockBoard odd = BlockBoard::Deal(3, 3, Seeded(1), &error);
  EXPECT_NE(error.find("3 x 3"), std::string::npos) << error;
  EXPECT_EQ(odd.Count(), 8);  // two colours, the ninth cell stays empty
  error.clear();
  BlockBoard big = BlockBoard::Deal(11, 12, Seeded(1), &error);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(big.Count(), 120);
}

TEST(BlockBoard, PushRunIsTheCarsBeforeTheFirstFreeCellAndRoomTheFreeCellsBeyond) {
  BlockBoard b = Draw({"ABC..DE.", "........"});
  struct Case {
    int x, y, dx, dy;
    size_t run;
    int room;
  } cases[] = {
      {0, 0, 1, 0, 2, 2},   // B and C pushed into two free cells, D ends the walk
      {6, 0, 1, 0, 0, 1},   // one free cell before the edge
      {6, 0, -1, 0, 1, 2},  // D pushed back into the gap
      {7, 1, 1, 0, 0, 0},   // at the edge
      {0, 0, 0, 1, 0, 1},   // down into the empty row
      {0, 0, 0, -1, 0, 0},  // row 0 has nothing above
      {0, 0, 0, 0, 0, 0},   // no axis yet
  };
  for (const Case& c : cases) {
    auto r = b.GetSameColumnBlock(c.x, c.y, c.dx, c.dy);
    EXPECT_EQ(r.run.size(), c.run) << c.x << "," << c.y << " along " << c.dx << "," << c.dy;
    EXPECT_EQ(r.room, c.room) << c.x << "," << c.y << " along " << c.dx << "," << c.dy;
  }
  auto r = b.GetSameColumnBlock(0, 0, 1, 0);
  EXPECT_EQ(r.run[0].type, 1);  // nearest first
  EXPECT_EQ(r.run[1].type, 2);
}

TEST(BlockBoard, ATapPairsWithTheFirstCarSeenAcrossEmptyCellsOfTheSameColour) {
  struct Case {
    std::vector<std::string> rows;
    int x, y;
    bool clears;
    int px, py;
  } cases[] = {
      {{"A..A"}, 0, 0, true, 3, 0},                   // seen across two empty cells
      {{"ABA."}, 0, 0, false, 0, 0},                  // another colour blocks the line of sight
      {{"A...", "....", "A..."}, 0, 0, true, 0, 2},   // down the column
      {{"B...", "....", "A..."}, 0, 2, false, 0, 0},  // up the column B stands first
      {{"....", "A.BA"}, 3, 1, false, 0, 0},          // B first to the left
      {{"A..."}, 0, 0, false, 0, 0},                  // nothing at all
  };
  for (const Case& c : cases) {
    BlockBoard b = Draw(c.rows);
    auto p = b.JudgeClearBlock(c.x, c.y, b.At(c.x, c.y).type, 0, 0, false);
    ASSERT_EQ(p.has_value(), c.clears) << c.rows[0];
    if (p) {
      EXPECT_EQ(p->x, c.px);
      EXPECT_EQ(p->y, c.py);
    }
  }
}

TEST(BlockBoard, ADraggedCarLooksAsideAndAheadButNeverBackNorAheadOfWhatItPushed) {
  // Two cells right into empty space; a same-coloured car further right clears it.
  BlockBoard open = Draw({"A...A"});
  EXPECT_TRUE(open.JudgeClearBlock(2, 0, 0, 1, 0, false));
  // The same drag pushing B: the view ahead is not looked at (B stands in front).
  BlockBoard pushing = Draw({"AB..A"});
  EXPECT_FALSE(pushing.JudgeClearBlock(1, 0, 0, 1, 0, true));
  // Dragged right and released, even back on its own cell: never the car to its left.
  BlockBoard behind = Draw({"A.A."});
  EXPECT_TRUE(behind.JudgeClearBlock(2, 0, 0, 0, 0, false));  // a tap would pair them
  EXPECT_FALSE(behind.JudgeClearBlock(3, 0, 0, 1, 0, false));
  EXPECT_FALSE(behind.JudgeClearBlock(2, 0, 0, 1, 0, false));
  // Dragged two cells right, a partner below the landing cell.
  BlockBoard aside = Draw({"A...", "..A."});
  EXPECT_FALSE(aside.JudgeClearBlock(0, 0, 0, 0, 0, false));
  auto p = aside.JudgeClearBlock(2, 0, 0, 1, 0, false);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->x, 2);
  EXPECT_EQ(p->y, 1);
}

TEST(BlockBoard, LineOfSightSkipsTheExcludedAxis) {
  BlockBoard b = Draw({"A.A", "...", "..A"});
  EXPECT_TRUE(b.JudgeRoundClear(0, 0, 0, BlockAxis::None));
  EXPECT_FALSE(b.JudgeRoundClear(0, 0, 0, BlockAxis::X));  // only the empty column is looked at
  auto p = b.JudgeRoundClear(2, 1, 0, BlockAxis::X);       // up first: (2, 0)
  ASSERT_TRUE(p);
  EXPECT_EQ(p->y, 0);
}

TEST(BlockBoard, TheMoveSearchListsClearableCarsWithTheirFirstPartner) {
  // A(0,0) and A(2,0) see each other, each listed for its own sake; B(0,1) sees nothing but
  // slides right into (1,1) and sees B(1,2) below; B(1,2) slides left and sees B(0,1) above;
  // the two Cs see each other down column 2.
  BlockBoard b = Draw({"A.A", "B.C", ".BC"});
  auto list = b.JudgeEsitClear();
  std::vector<std::string> got;
  for (const auto& r : list) got.push_back(std::to_string(r.x) + std::to_string(r.y));
  std::vector<std::string> want = {"00", "20", "20", "00", "01", "12", "21", "22", "12", "01", "22", "21"};
  EXPECT_EQ(got, want);

  BlockBoard dead = Draw({"ABCA", "BCAB", "CABC"});
  EXPECT_TRUE(dead.JudgeEsitClear().empty());
  EXPECT_TRUE(dead.ClearingMoves().empty());
}

TEST(BlockBoard, ApplyingAMoveSlidesThePushedRunOnAndRemovesThePair) {
  // A at (0,0) pushes B right by one cell and pairs with the A below its landing cell.
  BlockBoard b = Draw({"AB..", ".A.."});
  BlockMove m;
  m.x = 0, m.y = 0, m.dx = 1, m.cells = 1, m.partner = b.At(1, 1);
  ASSERT_TRUE(b.Apply(m));
  EXPECT_EQ(b.Key(), "..B.....");
  // A move that does not clear changes nothing.
  BlockBoard c = Draw({"A.B."});
  BlockMove wrong;
  wrong.partner = c.At(2, 0);
  EXPECT_FALSE(c.Apply(wrong));
  EXPECT_EQ(c.Key(), "A.B.");
}

TEST(BlockBoard, EveryListedMoveClearsAndEveryClearableCarHasAMove) {
  // The tip and the bot must agree: a car is listed by the search exactly when some move of it
  // clears.
  for (unsigned seed = 0; seed < 40; ++seed) {
    BlockBoard b = BlockBoard::Deal(6, 4, Seeded(seed));
    auto gen = Seeded(seed + 100);
    for (int i = 0; i < 8; ++i) b.Set(gen(0, 6), gen(0, 4), -1);  // open some gaps
    std::map<std::pair<int, int>, bool> listed, movable;
    auto list = b.JudgeEsitClear();
    for (size_t i = 0; i < list.size(); i += 2) listed[{list[i].x, list[i].y}] = true;
    for (const auto& m : b.ClearingMoves()) {
      movable[{m.x, m.y}] = true;
      BlockBoard after = b;
      EXPECT_TRUE(after.Apply(m)) << b.Key();
      EXPECT_EQ(after.Count(), b.Count() - 2);
    }
    EXPECT_EQ(listed, movable) << b.Key();
  }
}
