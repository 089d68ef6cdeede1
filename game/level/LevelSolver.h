#pragma once
// Solves a parking level: the shortest sequence of swipes that drives every car off the lot.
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

struct SolveOptions {
  /// Nodes the exact search may expand before it gives up on proving optimality.
  size_t maxNodes = 20000;
  /// When the exits-first answer is longer than one swipe per car, search every swipe for a
  /// shorter one (false: take the exits-first answer as it is).
  bool proveShortest = true;
};

struct SolveResult {
  enum class Status { Solved, Unsolvable, GaveUp, NotOnGrid };
  Status status = Status::Unsolvable;
  std::vector<Swipe> moves;
  /// True when no shorter sequence exists (proved by the search or by the lower bound of one swipe per car).
  bool optimal = false;
  /// Rounds of the exits-first clearing: how many waves of cars leave, a measure of depth.
  int rounds = 0;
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

/// Solves a board. First the exits-first rule (every car that can leave does); when that clears
/// the lot it is optimal, since every car needs a swipe. Otherwise an A* search over every swipe
/// (lower bound: cars left, plus one when none can leave) looks for the shortest sequence within
/// `maxNodes`; past that the answer is the best sequence found under the exits-first rule and is
/// not marked optimal.
SolveResult Solve(const SolverBoard& board, const SolveOptions& options = {});
/// Builds the board of a level and solves it.
SolveResult SolveLevel(const Level& level, const SolveOptions& options = {});

}  // namespace game
