// The block board solver: depth-first, most choice first, failed boards remembered.

#include "game/level/tools/BlockSolver.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Random.h"

namespace game {

namespace {

// State shared by the whole recursion. The path holds the moves from the starting board to the one
// being looked at, and failed holds keys of boards whose every continuation was tried.
struct Search {
  const BlockSolveOptions& options;
  std::unordered_set<std::string> failed;
  std::vector<BlockMove> path;
  std::vector<BlockMove> deepest;  // the longest sequence tried, for a board that does not clear
  size_t nodes = 0;
  bool gaveUp = false;

  // Returns true with the winning moves left in path. On false, each caller pops the move it
  // pushed, so path is again what it was before the call.
  bool Clear(const BlockBoard& board) {
    if (board.Count() == 0) return true;
    if (path.size() > deepest.size()) deepest = path;
    // Counted before the failed lookup, so meeting a known board again also uses up the budget.
    // With maxNodes 200000 the 200001st uncleared board stops the search.
    if (++nodes > options.maxNodes) {
      gaveUp = true;
      return false;
    }
    std::string key = board.Key();
    if (failed.count(key)) return false;
    struct Child {
      BlockMove move;
      BlockBoard after;
      int choice = 0;
    };
    std::vector<Child> children;
    std::unordered_set<std::string> seen;
    for (const BlockMove& m : board.ClearingMoves()) {
      Child c{m, board, 0};
      c.after.Apply(m);
      if (!seen.insert(c.after.Key()).second) continue;  // another move leaves the same board
      // An empty board has no clearing moves and would otherwise look like a dead end with choice
      // 0. The value 1048576 keeps it and sorts it ahead of ordinary move counts.
      c.choice = c.after.Count() == 0 ? 1 << 20 : static_cast<int>(c.after.ClearingMoves().size());
      if (c.choice == 0) {
        // A dead end: not worth a search, but the longest way there is still worth playing
        // when nothing better exists (the game shuffles or offers a revive).
        if (path.size() + 1 > deepest.size()) {
          deepest = path;
          deepest.push_back(m);
        }
        continue;
      }
      children.push_back(std::move(c));
    }
    // Stable, so equal choices keep the order of ClearingMoves: choices 3, 7, 3 are tried as 7,
    // the first 3, the second 3.
    std::stable_sort(children.begin(), children.end(),
                     [](const Child& a, const Child& b) { return a.choice > b.choice; });
    for (const Child& c : children) {
      path.push_back(c.move);
      if (Clear(c.after)) return true;
      path.pop_back();
      // Leaves before the insert below, because a board cut short by the budget has not been shown
      // to fail.
      if (gaveUp) return false;
    }
    failed.insert(std::move(key));
    return false;
  }
};

// Expects a real direction, as (0, 0) would come out as "up"; DescribeBlockMove handles taps
// before calling it.
const char* DirName(int dx, int dy) {
  if (dx > 0) return "right";
  if (dx < 0) return "left";
  if (dy > 0) return "down";
  return "up";
}

}  // namespace

const char* BlockSolveResult::StatusText() const {
  switch (status) {
    case Status::Solved:
      return "solved";
    case Status::DeadEnd:
      return "dead end";
    case Status::GaveUp:
      return "gave up";
  }
  return "?";
}

BlockSolveResult SolveBlockBoard(const BlockBoard& board, const BlockSolveOptions& options) {
  Search s{options, {}, {}, {}, 0, false};
  BlockSolveResult r;
  bool ok = s.Clear(board);
  r.nodes = s.nodes;
  r.status = ok         ? BlockSolveResult::Status::Solved
             : s.gaveUp ? BlockSolveResult::Status::GaveUp
                        : BlockSolveResult::Status::DeadEnd;
  // The deepest sequence is empty when the starting board has no clearing move at all.
  r.moves = ok ? std::move(s.path) : std::move(s.deepest);
  return r;
}

// Reseeds the engine's static random source, so later draws from it continue from this seed too.
BlockBoard DealBlockLevel(const BlockLevel& level, uint64_t seed) {
  engine::Random::InitState(seed);
  return BlockBoard::Deal(level.levelSize.x, level.levelSize.y,
                          [](int lo, int hi) { return engine::Random::Range(lo, hi); });
}

std::string DescribeBlockMove(const BlockMove& m) {
  std::string at = "(" + std::to_string(m.x) + ", " + std::to_string(m.y) + ")";
  std::string partner = " with (" + std::to_string(m.partner.x) + ", " + std::to_string(m.partner.y) + ")";
  if (m.dx == 0 && m.dy == 0) return "tap " + at + partner;
  return "drag " + at + " " + DirName(m.dx, m.dy) + " " + std::to_string(m.cells) + " to (" +
         std::to_string(m.LandingX()) + ", " + std::to_string(m.LandingY()) + ")" + (m.pushes ? " pushing" : "") +
         partner;
}

}  // namespace game
