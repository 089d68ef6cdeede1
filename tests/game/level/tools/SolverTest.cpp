// The solver on small lots whose answers are known, and the swipe rule it imitates.

#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <random>
#include <set>

#include "game/level/KindCatalogue.h"
#include "game/level/tools/LevelSolver.h"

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
  EXPECT_EQ(r.lowerBound, 5);  // the ring costs one swipe beyond one per car
  // With no room to search the quick way through still clears the lot, and the ring's bound
  // proves it shortest.
  SolveOptions quick;
  quick.maxNodes = 0;
  SolveResult bound = Solve(d.board, quick);
  ASSERT_TRUE(bound.solved());
  EXPECT_TRUE(bound.optimal);
  EXPECT_EQ(bound.length(), 5);
  EXPECT_TRUE(Clears(d.board, bound));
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

namespace {

/// The fewest swipes by a plain breadth-first search over every swipe of every car (−1 when the
/// lot cannot be cleared or the search passes `limit` states).
int BreadthFirst(const SolverBoard& b, size_t limit = 300000) {
  std::set<SolverState> seen;
  std::queue<std::pair<SolverState, int>> todo;
  todo.push({InitialState(b), 0});
  seen.insert(todo.front().first);
  while (!todo.empty()) {
    auto [s, g] = todo.front();
    todo.pop();
    bool empty = true;
    for (auto v : s) empty = empty && v == Gone;
    if (empty) return g;
    for (size_t c = 0; c < b.cars.size(); ++c)
      for (int dir : {1, -1}) {
        Swipe sw;
        if (!TrySwipe(b, s, static_cast<int>(c), dir, sw)) continue;
        SolverState n = s;
        ApplySwipe(n, sw);
        if (seen.insert(n).second) todo.push({n, g + 1});
        if (seen.size() > limit) return -1;
      }
  }
  return -1;
}

/// A small random lot, drawn: half of them around the ring of four cars above (mirrored at
/// random), with a few more cars one cell wide and two or three long, and obstacle cells.
SolverBoard RandomLot(std::mt19937& rng) {
  static const std::vector<std::string> ring = {"..#...", "..v...", "..vGG#", "......", "....w.", "#.HHw.", "....#."};
  bool withRing = rng() % 2 == 0;
  int w = withRing ? 7 + int(rng() % 2) : 5 + int(rng() % 3), h = withRing ? 8 + int(rng() % 2) : 5 + int(rng() % 3);
  std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
  if (withRing) {
    int ox = int(rng() % unsigned(w - 5)), oy = int(rng() % unsigned(h - 6));
    bool fx = rng() % 2 == 0, fy = rng() % 2 == 0;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 6; ++x)
        rows[size_t(oy + (fy ? 6 - y : y))][size_t(ox + (fx ? 5 - x : x))] = ring[size_t(y)][size_t(x)];
  }
  for (int k = int(rng() % 4); k > 0; --k) {
    size_t y = rng() % rows.size(), x = rng() % size_t(w);
    if (rows[y][x] == '.') rows[y][x] = '#';
  }
  int want = (withRing ? 1 : 3) + int(rng() % 4);
  for (int tries = 0, placed = 0; tries < 200 && placed < want; ++tries) {
    bool alongX = rng() % 2 == 0;
    int len = 2 + int(rng() % 2);
    int cw = alongX ? len : 1, ch = alongX ? 1 : len;
    int x0 = int(rng() % unsigned(w - cw + 1)), y0 = int(rng() % unsigned(h - ch + 1));
    bool free = true;
    for (int y = y0; y < y0 + ch; ++y)
      for (int x = x0; x < x0 + cw; ++x) free = free && rows[size_t(y)][size_t(x)] == '.';
    if (!free) continue;
    char letter = static_cast<char>((alongX ? 'A' : 'a') + placed);
    for (int y = y0; y < y0 + ch; ++y)
      for (int x = x0; x < x0 + cw; ++x) rows[size_t(y)][size_t(x)] = letter;
    ++placed;
  }
  return Drawn(rows).board;
}

}  // namespace

// The solver's minimum is the true minimum: on many small random lots a plain breadth-first
// search over every swipe agrees with every length the solver calls shortest, the solver's lower
// bound never exceeds the true minimum, and a solver held to a tiny node limit still answers
// honestly (a solution that clears the lot, its bound, and "shortest" only when it is).
TEST(Solver, MinimumAgreesWithABreadthFirstSearchOnSmallLots) {
  std::mt19937 rng(20261224);
  int compared = 0, movedAside = 0, unsolvable = 0;
  for (int lot = 0; lot < 400; ++lot) {
    SolverBoard b = RandomLot(rng);
    int best = BreadthFirst(b);
    SolveResult r = Solve(b);
    SCOPED_TRACE("lot " + std::to_string(lot));
    if (best < 0) {
      EXPECT_FALSE(r.solved());
      ++unsolvable;
      continue;
    }
    ++compared;
    movedAside += best > static_cast<int>(b.cars.size());
    ASSERT_TRUE(r.solved());
    EXPECT_TRUE(r.optimal);
    EXPECT_EQ(r.length(), best);
    EXPECT_LE(r.lowerBound, best);
    EXPECT_TRUE(Clears(b, r));
    EXPECT_LE(SwipeLowerBound(b, InitialState(b)), best);

    SolveOptions tight;
    tight.maxNodes = 2;
    SolveResult q = Solve(b, tight);
    EXPECT_LE(q.lowerBound, best);
    if (q.solved()) {
      EXPECT_TRUE(Clears(b, q));
      EXPECT_GE(q.length(), best);
      if (q.optimal) {
        EXPECT_EQ(q.length(), best);
      }
    } else {
      EXPECT_EQ(q.status, SolveResult::Status::GaveUp);
    }
  }
  // The lots cover both kinds of puzzle.
  EXPECT_GT(compared, 200);
  EXPECT_GT(movedAside, 40);
  EXPECT_GT(unsolvable, 5);
}

// A lot where the groups' bound (9) falls one short of the true minimum, so the proof takes the
// search over every swipe. With room it proves 10; without room it still answers a solution that
// clears the lot, says it is not proved, and gives the bound it has.
TEST(Solver, ProvesBySearchWhereTheBoundFallsShortAndSaysSoWithoutRoom) {
  Drawn d({"......#.",  //
           ".##.FFh.",  //
           "#...CCh.",  //
           ".#.AAA..",  //
           "DDD.gEE#",  //
           ".BB.g...",  //
           "....#...",  //
           "........"});
  ASSERT_EQ(SwipeLowerBound(d.board, InitialState(d.board)), 9);
  ASSERT_EQ(BreadthFirst(d.board), 10);
  SolveResult r = Solve(d.board);
  ASSERT_TRUE(r.solved());
  EXPECT_TRUE(r.optimal);
  EXPECT_EQ(r.length(), 10);
  EXPECT_EQ(r.lowerBound, 10);
  EXPECT_TRUE(Clears(d.board, r));

  // Six copies along the diagonal of one large lot: their lanes cross, so they make one group
  // the search must take whole, and it runs out of room. The answer still clears the lot, is not
  // called shortest, keeps the bound of nine per copy, and held no more states than allowed.
  const int kCopies = 6;
  SolverBoard big;
  big.width = big.depth = 8 * kCopies;
  big.blocked.assign(size_t(big.width) * big.depth, 0);
  for (int t = 0; t < kCopies; ++t) {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        big.blocked[size_t(t * 8 + y) * big.width + t * 8 + x] = d.board.blocked[size_t(y) * 8 + x];
    for (auto c : d.board.cars) {
      c.x += t * 8, c.y += t * 8;
      big.cars.push_back(c);
    }
  }
  SolveOptions room;
  room.maxNodes = 500;
  SolveResult many = Solve(big, room);
  ASSERT_TRUE(many.solved());
  EXPECT_FALSE(many.optimal);
  EXPECT_EQ(many.lowerBound, 9 * kCopies);
  EXPECT_GE(many.length(), 10 * kCopies);
  EXPECT_TRUE(Clears(big, many));
  EXPECT_LE(many.nodes, 4 * room.maxNodes);  // four searches at most, each within the limit

  SolveOptions tiny;
  tiny.maxNodes = 1;
  SolveResult q = Solve(d.board, tiny);
  ASSERT_TRUE(q.solved());
  EXPECT_FALSE(q.optimal);
  EXPECT_EQ(q.lowerBound, 9);
  EXPECT_GE(q.length(), 10);
  EXPECT_TRUE(Clears(d.board, q));
}
