#pragma once
// Solves a parking level: the fewest swipes that drive every car off the lot, with a proof.
// A swipe drives one car along its own axis until it leaves the lot or stops flush against a car
// or an obstacle (the grid snap of a bounce puts it back on the last whole cell it reached).
// Walkers are ignored.

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/Level.h"

namespace game {

/// A level reduced to whole cells: a static obstacle mask and the cars as rectangles.
struct SolverBoard {
  struct Car {
    int x = 0, y = 0;  // grid corner of the footprint (x right, y rows from the far edge)
    int w = 0, h = 0;  // extent along x and y
    bool alongX = false;
  };
  int width = 0, depth = 0;
  std::vector<uint8_t> blocked;  // width * depth, 1 where a static obstacle stands
  std::vector<Car> cars;         // in the order of the level's cars

  /// Builds the board; false with `error` when a lot size, car or obstacle is not on whole cells.
  static bool FromLevel(const Level& level, SolverBoard& out, std::string& error);
};

/// One swipe: car index, direction along its axis (+1 towards +x or larger grid y), and what it did.
struct Swipe {
  int car = 0;
  int dir = 1;
  bool exits = false;
  int to = 0;  // new corner coordinate along the axis when the car stays
  /// The screen direction of the swipe: "Left", "Right", "Top" (away from the camera) or "Down".
  const char* ScreenDirection(const SolverBoard& board) const;
};

/// Limits of one solve.
struct SolveOptions {
  /// States each search may hold at once; it weighs at most 16 times as many divided by the cars
  /// it moves. Past either the search stops and the answer is the best solution found, with the
  /// lower bound proved so far: the limit bounds memory as well as time.
  size_t maxNodes = 20000;
  /// When the best solution found is longer than the lower bound, search every swipe for a
  /// shorter one (false: answer the best solution found with its bound as it is).
  bool proveShortest = true;
};

/// The answer of a solve.
struct SolveResult {
  enum class Status { Solved, Unsolvable, GaveUp, NotOnGrid };
  Status status = Status::Unsolvable;
  std::vector<Swipe> moves;
  /// True when no shorter sequence exists (the solution reaches the proved lower bound, or the
  /// search below it came back empty).
  bool optimal = false;
  /// No sequence of fewer swipes clears the lot (proved).
  int lowerBound = 0;
  /// Waves of the solution: how deep the chains of cars waiting for each other go.
  int rounds = 0;
  /// States the searches held, all together.
  size_t nodes = 0;
  std::string error;
  int length() const { return static_cast<int>(moves.size()); }
  bool solved() const { return status == Status::Solved; }
};

/// Positions along each car's axis; a car that has left holds Gone.
using SolverState = std::vector<int16_t>;
constexpr int16_t Gone = INT16_MIN;

/// The starting state of a board.
SolverState InitialState(const SolverBoard& board);
/// Drives car `car` one swipe in direction `dir`; answers the swipe (with `exits`/`to`), or false
/// when the car cannot move at all that way.
bool TrySwipe(const SolverBoard& board, const SolverState& state, int car, int dir, Swipe& out);
/// Applies a swipe found by TrySwipe.
void ApplySwipe(SolverState& state, const Swipe& s);

/// A lower bound on the swipes that clear `state`: one per car left, plus one for each of a set of
/// disjoint groups of cars that hold each other in (no car of such a group can leave before some
/// car of the group has moved aside). -1 when some car can never leave.
int SwipeLowerBound(const SolverBoard& board, const SolverState& state);

/// Waves of a solution played from the start: each wave makes every next swipe that already does
/// the same thing at the wave's start.
int CountRounds(const SolverBoard& board, const std::vector<Swipe>& moves);

/// Solves a board. The upper bound: every car that can leave does, and the groups left stuck are
/// solved one by one (they cannot touch each other). When that matches the lower bound it is the
/// shortest; otherwise a search over every swipe, bounded by it, looks for a shorter one.
SolveResult Solve(const SolverBoard& board, const SolveOptions& options = {});
/// Builds the board of a level and solves it.
SolveResult SolveLevel(const Level& level, const SolveOptions& options = {});

}  // namespace game
