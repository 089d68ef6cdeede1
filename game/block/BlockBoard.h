#pragma once
// The rules of the block board on plain data: the deal, the run of cars a drag pushes and the
// room in front of it, the line of sight that pairs two cars of one colour, the clear test of
// a released car, the search for every car that can still be cleared, and carrying out a
// clearing move. The board component, the content tools and the bot all play by these rules.
//
// Cells are (x, y): x the column from the left, y the row from the far edge (row 0 is farthest
// from the camera, so "higher y" is toward the player).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/block/blockInfor.h"

namespace game {

/// An axis the line of sight leaves out: a car sliding along x looks only along y, and back.
enum class BlockAxis { None, X, Y };

/// The cars a drag pushes ahead of the dragged car, nearest first, and the free cells beyond.
struct BlockPushRun {
  std::vector<blockInfor> run;
  int room = 0;
};

/// One move that clears two cars: the car at (x, y) dragged `cells` cells along (dx, dy), or
/// tapped when (dx, dy) is (0, 0); `partner` is the car it pairs with.
struct BlockMove {
  int x = 0;
  int y = 0;
  int dx = 0;
  int dy = 0;
  int cells = 0;
  blockInfor partner;
  /// The cell where the dragged car is released.
  int LandingX() const { return x + dx * cells; }
  int LandingY() const { return y + dy * cells; }
  /// Whether the drag pushes other cars (set by ClearingMoves).
  bool pushes = false;
};

/// Number of colours of the block board.
constexpr int kBlockColourCount = 30;

/// The board state: one record per cell, indexed [row, column].
class BlockBoard {
 public:
  BlockBoard() = default;
  /// An empty board of `width` columns and `height` rows.
  BlockBoard(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  /// Whether a car stands on the cell (false outside the board).
  bool Occupied(int x, int y) const { return Inside(x, y) && At(x, y).isActive; }
  blockInfor& At(int x, int y) { return cells_[static_cast<size_t>(y * width_ + x)]; }
  const blockInfor& At(int x, int y) const { return cells_[static_cast<size_t>(y * width_ + x)]; }
  /// Puts a car of `type` on the cell, or empties it when `type` is negative.
  void Set(int x, int y, int type);
  /// Cars on the board.
  int Count() const;
  /// Empties every cell.
  void Clear();

  /// Deals (width x height) / 4 colours, four cars each, placed uniformly at random: the colours
  /// are drawn without replacement from the 30, then each cell in row order takes a random car of
  /// the bag. `range(min, maxExclusive)` is the random source. The size must be a multiple of 4
  /// and at most 120 cells (the level files are checked for it); a board outside that is dealt
  /// as far as colours last, the rest left empty, with the fault on `error` when given.
  static BlockBoard Deal(int width, int height, const std::function<int(int, int)>& range,
                         std::string* error = nullptr);

  /// The run a drag from (x, y) along (dx, dy) pushes and the free room beyond it: occupied
  /// cells before the first free one form the run, each free cell adds one to the room, and the
  /// first occupied cell after a free one ends the walk. A zero axis gives nothing.
  BlockPushRun GetSameColumnBlock(int x, int y, int dx, int dy) const;
  /// The first car seen from (x, y) toward lower x, higher x, lower y, higher y (skipping the
  /// excluded axis), if it has `type`; empty cells do not block the view, any other car does.
  std::optional<blockInfor> JudgeRoundClear(int x, int y, int type, BlockAxis excluded) const;
  /// The clear test of a car of `type` released on (cx, cy) after a drag along (dx, dy): looks
  /// toward higher x, lower x, higher y, lower y, never back where the car came from, and not
  /// ahead when it pushed cars; a tap (zero axis) looks all four ways. The board is the state
  /// from before the drag.
  std::optional<blockInfor> JudgeClearBlock(int cx, int cy, int type, int dx, int dy, bool pushed) const;
  /// Every car that can be cleared with one move, each followed by its first partner, in row
  /// order (the tip's glow and the dead-end test).
  std::vector<blockInfor> JudgeEsitClear() const;
  /// Every distinct clearing move: taps, and drags of 1 to room cells that pair on release.
  /// Drags that push nothing and pair with the partner a tap would reach are left out.
  std::vector<BlockMove> ClearingMoves() const;
  /// Carries out a clearing move: the run slides on with the car, then both cars leave.
  /// False (and nothing changes) when the move does not clear on this board.
  bool Apply(const BlockMove& move);
  /// The types of the cells in row order, "." for an empty cell: a compact picture of the board.
  std::string Key() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<blockInfor> cells_;
};

}  // namespace game
