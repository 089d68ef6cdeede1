/*
 * Rates a level by solving it on a cell grid and by letting two simulated players try it.
 * MeasureLevel builds the board and solves it first, and a level that fails either step returns
 * early with its error and no win rates. Otherwise it tries both directions of each car in the
 * opening position, then turns the swipe counts from PlaySimulated into shares with WinRate.
 */
#include "game/level/tools/LevelStats.h"

#include <algorithm>
#include <random>

#include "game/level/tools/BoardCells.h"

namespace game {

std::vector<int> PlaySimulated(const SolverBoard& board, SimulatedPlayer who, int tries, int cap, uint64_t seed) {
  std::vector<int> out;
  out.reserve(size_t(std::max(tries, 0)));
  SolverState start = InitialState(board);
  BoardCells cells(board);
  std::vector<int> left;
  std::vector<Swipe> exits;
  // Each game gets its own generator from the seed and its index, so game 2 of seed 1 starts from
  // 1000005 however many tries are asked for.
  for (int t = 0; t < tries; ++t) {
    // std::mt19937_64 gives the same numbers everywhere; the picks take them by remainder.
    std::mt19937_64 rng(seed * 1000003ULL + uint64_t(t));
    cells.Build(start.data());
    left.clear();
    for (size_t c = 0; c < board.cars.size(); ++c) left.push_back(static_cast<int>(c));
    int swipes = 0;
    while (!left.empty() && swipes < cap) {
      ++swipes;
      Swipe sw;
      if (who == SimulatedPlayer::ClearExit) {
        exits.clear();
        for (int c : left)
          for (int dir : {1, -1})
            if (cells.Slide(c, dir, sw) && sw.exits) exits.push_back(sw);
        // A car open at both ends is listed twice and so is twice as likely to be picked; with no
        // exits, control falls through to the random pick.
        if (!exits.empty()) {
          sw = exits[size_t(rng() % exits.size())];
          cells.Apply(sw);
          left.erase(std::find(left.begin(), left.end(), sw.car));
          continue;
        }
      }
      int c = left[size_t(rng() % left.size())];
      int dir = rng() % 2 ? 1 : -1;
      if (!cells.Slide(c, dir, sw)) continue;  // a bounce in place: the move is spent
      cells.Apply(sw);
      if (sw.exits) left.erase(std::find(left.begin(), left.end(), c));
    }
    // Testing the cars left rather than the count lets a game cleared on exactly the last allowed
    // swipe count as cleared.
    out.push_back(left.empty() ? swipes : -1);
  }
  return out;
}

float WinRate(const std::vector<int>& swipesPerGame, int moveLimit) {
  if (swipesPerGame.empty()) return 0;
  int won = 0;
  // The -1 of an uncleared game would pass the limit test alone; {12, -1, 20} with limit 15 gives
  // 1/3.
  for (int s : swipesPerGame) won += s >= 0 && s <= moveLimit;
  return static_cast<float>(won) / static_cast<float>(swipesPerGame.size());
}

LevelStats MeasureLevel(const Level& level, int tries, uint64_t seed) {
  LevelStats st;
  st.name = level.name;
  st.moveLimit = level.maxStepRemain;
  st.tries = tries;
  SolverBoard board;
  if (!SolverBoard::FromLevel(level, board, st.error)) return st;
  st.cars = static_cast<int>(board.cars.size());
  SolveResult r = Solve(board);
  st.lowerBound = r.lowerBound;
  if (!r.solved()) {
    st.error = r.error.empty() ? "the lot cannot be cleared" : r.error;
    return st;
  }
  st.solved = true;
  st.minimumSwipes = r.length();
  st.proved = r.optimal;
  // Each car spends one swipe leaving, so 14 swipes for 12 cars means 2 aside.
  st.movesAside = r.length() - st.cars;
  st.rounds = r.rounds;
  BoardCells cells(board);
  SolverState start = InitialState(board);
  cells.Build(start.data());
  for (int c = 0; c < st.cars; ++c) {
    bool free = false;
    for (int dir : {1, -1}) {
      Swipe sw;
      if (!cells.Slide(c, dir, sw))
        ++st.bounceOnlySwipes;
      else
        free = free || sw.exits;
    }
    st.freeAtStart += free;
  }
  st.randomWinRate = WinRate(PlaySimulated(board, SimulatedPlayer::Random, tries, st.moveLimit, seed), st.moveLimit);
  st.clearExitWinRate =
      WinRate(PlaySimulated(board, SimulatedPlayer::ClearExit, tries, st.moveLimit, seed), st.moveLimit);
  return st;
}

}  // namespace game
