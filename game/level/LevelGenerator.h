#pragma once
// Makes parking levels with a guaranteed solution. Cars are placed one by one, each with a clear
// way off the lot past the cars placed before it, so taking the cars in the reverse order of
// placement always clears the lot; the difficulty decides how often a new car is put where it
// blocks the way of earlier ones (deeper chains of cars that must leave first). Rings placed
// first add puzzles that need a car moved aside. The solver then checks the level and gives its
// solution.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/level/KindCatalogue.h"
#include "game/level/Level.h"
#include "game/level/LevelSolver.h"

namespace game {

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

struct GenerateResult {
  bool ok = false;
  std::string error;
  Level level;
  SolveResult solution;
  int placedCars = 0;
};

/// Generates a level; `kinds` must outlive the level (its records point at the kinds).
GenerateResult GenerateParkingLevel(const KindCatalogue& kinds, const GenerateOptions& options);

/// Sets a level's move limit and time to a fair margin over a solution of `solutionLength` swipes.
void SetFairLimits(Level& level, int solutionLength);
/// The move limit SetFairLimits gives: the solution plus max(5, 40 %).
int FairMoveLimit(int solutionLength);
/// The smallest margin over the solution that the shipped levels keep: max(3, 20 %).
int MinimumMoveMargin(int solutionLength);

}  // namespace game
