#pragma once
// Makes parking levels with a guaranteed solution. Cars are placed one by one, each with a clear
// way off the lot past the cars placed before it, so taking the cars in the reverse order of
// placement always clears the lot; the difficulty decides how often a new car is put where it
// blocks the way of earlier ones (deeper chains of cars that must leave first). Rings placed
// first add puzzles that need a car moved aside. The solver then solves the level; a level the
// solver cannot clear is never handed out. What could not be placed is said in `shortfalls`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/level/KindCatalogue.h"
#include "game/level/Level.h"
#include "game/level/tools/LevelSolver.h"

namespace game {

/// What to generate: the lot, what to place on it, and how hard.
struct GenerateOptions {
  int width = 24, depth = 30;
  int cars = 10;
  int obstacles = 0;
  int walkers = 0;
  /// Rings of four cars that wait for each other, each broken only by moving one car aside: every
  /// ring adds one swipe to the shortest solution.
  int rings = 0;
  /// 0 gentle .. 1 hard.
  float difficulty = 0.3f;
  /// Rounds the chains of waiting cars should reach at least (0: as the difficulty makes them).
  int rounds = 0;
  uint64_t seed = 1;
  /// Cars that must stand where given (the tutorial car); each keeps a clear way off the lot in
  /// the direction named by `keepClearDir` (+1 or −1 along its axis).
  struct FixedCar {
    std::string kind;
    engine::Vector2 position;
    int angle = 0;
    int keepClearDir = 1;
  };
  std::vector<FixedCar> fixedCars;
  /// Solver node limit for the check of the finished level.
  size_t solverNodes = 200000;
};

/// A generated level with its solution, and what of the order could not be placed.
struct GenerateResult {
  bool ok = false;
  std::string error;
  Level level;
  SolveResult solution;
  int placedCars = 0, placedRings = 0, placedObstacles = 0, placedWalkers = 0;
  /// One plain line per thing asked for that the level lacks ("2 of 3 rings fit ..."); empty when
  /// everything asked for is there.
  std::vector<std::string> shortfalls;
};

/// Generates a level; `kinds` must outlive the level (its records point at the kinds).
GenerateResult GenerateParkingLevel(const KindCatalogue& kinds, const GenerateOptions& options);

/// Sets a level's move limit and time to a fair margin over a solution of `solutionLength` swipes.
void SetFairLimits(Level& level, int solutionLength);
/// The move limit SetFairLimits gives: the solution plus max(5, 40 %).
int FairMoveLimit(int solutionLength);
/// The smallest margin over the shortest solution that every shipped level keeps, the room a
/// careful player has: max(3, 10 %).
int MinimumMoveMargin(int solutionLength);

}  // namespace game
