// The block board solver: it clears dealt boards of both shipped sizes with moves that the
// rules accept one after another, and proves a board without any clearing move a dead end.

#include <gtest/gtest.h>

#include "game/level/tools/BlockSolver.h"

using game::BlockBoard;
using game::BlockLevel;
using game::BlockSolveResult;
using game::SolveBlockBoard;

TEST(BlockSolver, ClearsSeededDealsWithMovesTheRulesAccept) {
  for (auto [w, h] : {std::pair{4, 3}, std::pair{10, 12}})
    for (uint64_t seed : {0u, 1u, 2u}) {
      BlockLevel level;
      level.levelSize = {w, h};
      // The solver runs on the fresh deal and hands back its moves; the loop below then replays
      // them on this same board, which Apply changes, so solving has to come first.
      BlockBoard board = game::DealBlockLevel(level, seed);
      BlockSolveResult r = SolveBlockBoard(board);
      ASSERT_TRUE(r.solved()) << w << "x" << h << " seed " << seed << ": " << r.StatusText();
      // Each move takes two blocks: 4x3 holds 12 and needs 6 moves, 10x12 holds 120 and needs 60.
      EXPECT_EQ(static_cast<int>(r.moves.size()) * 2, w * h);
      for (const auto& m : r.moves) {
        EXPECT_FALSE(board.JudgeEsitClear().empty());
        // A refused move ends the test, because every later move assumes the board this one would
        // have left.
        ASSERT_TRUE(board.Apply(m)) << game::DescribeBlockMove(m) << " on " << board.Key();
      }
      EXPECT_EQ(board.Count(), 0);
    }
}

TEST(BlockSolver, TheSameSeedDealsTheSameBoard) {
  BlockLevel level;
  level.levelSize = {10, 12};
  EXPECT_EQ(game::DealBlockLevel(level, 7).Key(), game::DealBlockLevel(level, 7).Key());
  EXPECT_NE(game::DealBlockLevel(level, 7).Key(), game::DealBlockLevel(level, 8).Key());
}

TEST(BlockSolver, ABoardWithoutAClearingMoveIsADeadEnd) {
  BlockBoard dead(4, 3);
  // Each letter comes four times, so no kind is short of a partner, yet no two equal letters touch
  // along a row or column.
  const char* rows[] = {"ABCA", "BCAB", "CABC"};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) dead.Set(x, y, rows[y][x] - 'A');
  BlockSolveResult r = SolveBlockBoard(dead);
  EXPECT_EQ(r.status, BlockSolveResult::Status::DeadEnd);
  EXPECT_TRUE(r.moves.empty());
  game::BlockSolveOptions tight;
  // Three nodes are far too few for a deal of sixty moves, so the answer must be GaveUp and not
  // DeadEnd, which would claim a proof.
  tight.maxNodes = 3;
  BlockLevel level;
  level.levelSize = {10, 12};
  EXPECT_EQ(SolveBlockBoard(game::DealBlockLevel(level, 0), tight).status, BlockSolveResult::Status::GaveUp);
}
