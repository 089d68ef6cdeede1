#pragma once
// Clears a dealt block board: a sequence of moves (taps and drags) that pairs off every car
// without ever reaching a board on which no car can be cleared, so that neither a free shuffle
// nor a revive is needed. A depth-first search that tries the moves leaving the most choice
// first and remembers the boards it has already seen fail.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/block/BlockBoard.h"
#include "game/level/Level.h"

namespace game {

/// Limits of one block solve.
struct BlockSolveOptions {
  /// Boards the search may look at before it gives up.
  size_t maxNodes = 200000;
};

/// The answer of a block solve.
struct BlockSolveResult {
  enum class Status { Solved, DeadEnd, GaveUp };
  Status status = Status::DeadEnd;
  /// The moves in order; each applies to the board the moves before it left. A board that does
  /// not clear gets the longest sequence tried, which ends on a board where no car can clear.
  std::vector<BlockMove> moves;
  /// Boards looked at.
  size_t nodes = 0;
  bool solved() const { return status == Status::Solved; }
  /// "solved", "dead end" (no order of moves clears the board: proved) or "gave up".
  const char* StatusText() const;
};

/// Finds moves that clear `board` completely.
BlockSolveResult SolveBlockBoard(const BlockBoard& board, const BlockSolveOptions& options = {});

/// Deals `level` as the game does, with the engine's random source seeded by `seed`.
BlockBoard DealBlockLevel(const BlockLevel& level, uint64_t seed);

/// How a move is told to a player: "tap (x, y)" or "drag (x, y) right 2 to (x', y')".
std::string DescribeBlockMove(const BlockMove& move);

}  // namespace game
