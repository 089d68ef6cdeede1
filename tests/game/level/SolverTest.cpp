// The solver on small lots whose answers are known, and the swipe rule it imitates.

#include <gtest/gtest.h>

#include "game/level/KindCatalogue.h"
#include "game/level/LevelSolver.h"

using namespace game;

namespace {

/// A lot drawn as text: one character per cell; equal letters form one car (upper case: drives
/// along x, lower case: along y); '#' is an obstacle cell, '.' free.
struct Drawn {
  SolverBoard board;
  explicit Drawn(const std::vector<std::string>& rows) {
    board.depth = static_cast<int>(rows.size());
    board.width = static_cast<int>(rows[0].size());
    board.blocked.assign(size_t(board.width) * board.depth, 0);
    std::map<char, std::array<int, 4>> cars;  // x0, y0, x1, y1
    for (int y = 0; y < board.depth; ++y)
      for (int x = 0; x < board.width; ++x) {
        char c = rows[size_t(y)][size_t(x)];
        if (c == '#') board.blocked[size_t(y) * board.width + x] = 1;
        if (!std::isalpha(static_cast<unsigned char>(c))) continue;
        auto [it, fresh] = cars.try_emplace(c, std::array<int, 4>{x, y, x + 1, y + 1});
        if (!fresh)
          it->second = {std::min(it->second[0], x), std::min(it->second[1], y), std::max(it->second[2], x + 1),
                        std::max(it->second[3], y + 1)};
      }
    for (auto& [c, r] : cars)
      board.cars.push_back({r[0], r[1], r[2] - r[0], r[3] - r[1], std::isupper(static_cast<unsigned char>(c)) != 0});
  }
};

/// Replays a solution and answers whether it clears the lot with legal swipes.
bool Clears(const SolverBoard& b, const SolveResult& r) {
  SolverState s = InitialState(b);
  for (const auto& m : r.moves) {
    Swipe again;
    if (!TrySwipe(b, s, m.car, m.dir, again) || again.exits != m.exits || (!m.exits && again.to != m.to)) return false;
    ApplySwipe(s, again);
  }
  for (auto v : s)
    if (v != Gone) return false;
  return true;
}

}  // namespace

TEST(Solver, ASwipeStopsFlushAgainstWhatItMeetsOrLeavesTheLot) {
  Drawn d({"AA...#",  //
           "......",  //
           "BB..b.",  //
           "....b."});
  // Cars in map order: A, B, b.
  SolverState s = InitialState(d.board);
  Swipe sw;
  ASSERT_TRUE(TrySwipe(d.board, s, 0, 1, sw));
  EXPECT_FALSE(sw.exits);
  EXPECT_EQ(sw.to, 3);                           // flush against the obstacle
  ASSERT_TRUE(TrySwipe(d.board, s, 0, -1, sw));  // at the edge: it leaves at once
  EXPECT_TRUE(sw.exits);
  ASSERT_TRUE(TrySwipe(d.board, s, 1, 1, sw));
  EXPECT_EQ(sw.to, 2);  // flush against the vertical car
  ASSERT_TRUE(TrySwipe(d.board, s, 1, -1, sw));
  EXPECT_TRUE(sw.exits);
  EXPECT_STREQ(sw.ScreenDirection(d.board), "Left");
  ASSERT_TRUE(TrySwipe(d.board, s, 2, -1, sw));
  EXPECT_TRUE(sw.exits);
  EXPECT_STREQ(sw.ScreenDirection(d.board), "Top");
}

TEST(Solver, ExitsOnlyLotsTakeOneSwipePerCar) {
  Drawn d({"a.BBB.",  //
           "a.....",  //
           "a.CC.c",  //
           "DD...c"});
  SolveResult r = Solve(d.board);
  ASSERT_TRUE(r.solved());
  EXPECT_TRUE(r.optimal);
  EXPECT_EQ(r.length(), 5);
  EXPECT_TRUE(Clears(d.board, r));
}

TEST(Solver, FindsTheShortestWayWhenACarMustBeMovedAside) {
  // Four cars that wait for each other in a ring (v for H, H for w, w for G, G for v), so none
  // can leave at first. Sliding v down out of G's row breaks the ring: G, w, H and v then leave.
  Drawn d({"..#...",  //
           "..v...",  //
           "..vGG#",  //
           "......",  //
           "....w.",  //
           "#.HHw.",  //
           "....#."});
  SolveResult r = Solve(d.board);
  ASSERT_TRUE(r.solved());
  EXPECT_TRUE(r.optimal);
  EXPECT_EQ(r.length(), 5);
  EXPECT_FALSE(r.moves[0].exits);
  EXPECT_EQ(r.moves[0].car, 2);  // v (cars in map order: G, H, v, w)
  EXPECT_TRUE(Clears(d.board, r));
  // Without the search every swipe would have to be a car leaving, and none can.
  SolveOptions quick;
  quick.maxNodes = 0;
  SolveResult gaveUp = Solve(d.board, quick);
  EXPECT_FALSE(gaveUp.optimal);
}

TEST(Solver, ReportsLotsThatCannotBeCleared) {
  Drawn d({"#AA#",  //
           "...."});
  SolveResult r = Solve(d.board);
  EXPECT_EQ(r.status, SolveResult::Status::Unsolvable);
  Drawn empty({"..", ".."});
  SolveResult none = Solve(empty.board);
  EXPECT_TRUE(none.solved());
  EXPECT_EQ(none.length(), 0);
}

TEST(Solver, LevelsOffTheWholeCellGridAreRefused) {
  KindCatalogue kinds = KindCatalogue::Standard();
  Level l({20, 20});
  l.movableObjects.emplace_back(kinds.Movable(0), engine::Vector2(3.5f, 4), 0, false);
  SolveResult r = SolveLevel(l);
  EXPECT_EQ(r.status, SolveResult::Status::NotOnGrid);
  EXPECT_EQ(r.error, "car 0 is not on whole cells");
}
