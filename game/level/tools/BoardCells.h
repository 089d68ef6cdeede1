#pragma once
// The cells of a solver board with the cars of one state painted on them: what a swipe does, and
// which cars stand in a car's way out. Kept in step with a state by moving only what changed.

#include <cstdint>
#include <vector>

#include "game/level/tools/LevelSolver.h"

namespace game {

/// Which car (or obstacle) stands on each cell of a board for one state of its cars.
class BoardCells {
 public:
  static constexpr int16_t kFree = -1;
  static constexpr int16_t kWall = -2;

  /// Empty cells of `board` (which must outlive this); call Build before use.
  explicit BoardCells(const SolverBoard& board);

  /// Paints the obstacles and every car of `state`.
  void Build(const int16_t* state);
  /// Moves the cells to `state`, repainting only the cars that differ.
  void Sync(const int16_t* state);
  /// Puts car c at `to` (Gone takes it off the lot).
  void Move(int c, int16_t to);
  /// Plays a swipe found by Slide.
  void Apply(const Swipe& s) { Move(s.car, s.exits ? Gone : static_cast<int16_t>(s.to)); }
  /// How far car c can go in `dir`; the swipe exits when the way to the edge is clear. False when
  /// the car cannot move at all that way (the swipe only bounces).
  bool Slide(int c, int dir, Swipe& out) const;
  /// The cars standing between car c and the edge in `dir`, each once, nearest first; `dead` when
  /// an obstacle stands there, so the car can never leave that way.
  void Path(int c, int dir, bool& dead, std::vector<int>& out) const;

  /// The state the cells show.
  const SolverState& state() const { return at_; }
  /// The board.
  const SolverBoard& board() const { return b_; }

 private:
  void Paint(int c, int16_t pos, int16_t v);

  const SolverBoard& b_;
  std::vector<int16_t> cells_;
  SolverState at_;
};

}  // namespace game
