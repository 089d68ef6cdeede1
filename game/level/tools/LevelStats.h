#pragma once
// What makes a level hard, measured: its cars and shortest solution, the moves aside and chains
// it needs, how much of it is free at the start, and how two simulated players fare within its
// move limit.

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/Level.h"
#include "game/level/tools/LevelSolver.h"

namespace game {

/// The two simulated players.
enum class SimulatedPlayer {
  /// Swipes a random car in a random direction.
  Random,
  /// Swipes a car that has a clear way out when there is one, else a random car.
  ClearExit,
};

/// The measures of one level.
struct LevelStats {
  std::string name;
  int cars = 0;
  bool solved = false;
  /// The fewest swipes, and whether that is proved (else `lowerBound` is the proof's bound).
  int minimumSwipes = 0;
  bool proved = false;
  int lowerBound = 0;
  /// Swipes beyond one per car: cars that must be moved aside.
  int movesAside = 0;
  /// Waves of the solution: how deep the chains of waiting cars go.
  int rounds = 0;
  /// Cars that can leave at the start.
  int freeAtStart = 0;
  /// Swipes at the start (each car, both ways) that only bounce the car back where it stands.
  int bounceOnlySwipes = 0;
  int moveLimit = 0;
  /// Simulated tries and the share of them won within the move limit.
  int tries = 0;
  float randomWinRate = 0;
  float clearExitWinRate = 0;
  std::string error;
};

/// Plays `tries` seeded games of `who` on a board; answers the swipes each took to clear the lot,
/// or −1 for a game that did not clear it within `cap` swipes.
std::vector<int> PlaySimulated(const SolverBoard& board, SimulatedPlayer who, int tries, int cap, uint64_t seed);

/// The share of games that cleared the lot within `moveLimit` swipes.
float WinRate(const std::vector<int>& swipesPerGame, int moveLimit);

/// Measures a level with `tries` seeded games of each simulated player.
LevelStats MeasureLevel(const Level& level, int tries = 200, uint64_t seed = 1);

}  // namespace game
