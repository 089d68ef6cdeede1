// The rules of the block board on plain data.

#include "game/block/BlockBoard.h"

#include <algorithm>

namespace game {

namespace {

// One step along the grid. The order of the tables below matters, because the searches return the
// first partner they find.
struct Dir {
  int dx, dy;
};
// The order in which a released car and the move search look: higher x, lower x, higher y,
// lower y.
constexpr Dir kClearOrder[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
// The order of the line of sight: lower x, higher x, lower y, higher y.
constexpr Dir kSightOrder[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// A zero step gives None, which equals the axis of no sight direction, so passing None to
// JudgeRoundClear excludes nothing.
BlockAxis AxisOf(int dx, int dy) {
  if (dx != 0) return BlockAxis::X;
  if (dy != 0) return BlockAxis::Y;
  return BlockAxis::None;
}

}  // namespace

// Negative sizes become 0 and give a board without cells. Each cell stores its own coordinates,
// which the searches hand back as the place of a partner.
BlockBoard::BlockBoard(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), cells_(static_cast<size_t>(width_ * height_)) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) At(x, y) = blockInfor(x, y, 0, false);
}

// Places outside the board are ignored. A negative type empties the cell, leaving type 0 there,
// which is also a real colour, so isActive has to be checked before type.
void BlockBoard::Set(int x, int y, int type) {
  if (!Inside(x, y)) return;
  At(x, y) = type < 0 ? blockInfor(x, y, 0, false) : blockInfor(x, y, type, true);
}

int BlockBoard::Count() const {
  int n = 0;
  for (const auto& c : cells_) n += c.isActive ? 1 : 0;
  return n;
}

void BlockBoard::Clear() {
  for (auto& c : cells_) c.isActive = false;
}

// `range(0, n)` must return 0 to n - 1, as its result is used as an index. A board that does not
// divide evenly sets `error` but is still dealt: 5 x 5 has 25 cells, so with six or more colours
// 24 cars are placed and the last cell stays empty.
BlockBoard BlockBoard::Deal(int width, int height, const std::function<int(int, int)>& range, std::string* error) {
  BlockBoard board(width, height);
  const int cells = board.width_ * board.height_;
  if (error && (cells % 4 != 0 || cells > 4 * kBlockColourCount))
    *error = std::to_string(width) + " x " + std::to_string(height) +
             " cells cannot be dealt four cars a colour from " + std::to_string(kBlockColourCount) + " colours";
  std::vector<int> bag;
  for (int t = 0; t < kBlockColourCount; ++t) bag.push_back(t);
  std::vector<int> typeList;
  const int colours = std::min(cells / 4, kBlockColourCount);
  for (int i = 0; i < colours; ++i) {
    int pick = range(0, static_cast<int>(bag.size()));
    int type = bag[static_cast<size_t>(pick)];
    // The colour leaves the bag, so none is dealt more than four cars.
    bag.erase(bag.begin() + pick);
    for (int k = 0; k < 4; ++k) typeList.push_back(type);
  }
  for (int y = 0; y < board.height_; ++y)
    for (int x = 0; x < board.width_; ++x) {
      if (typeList.empty()) continue;
      int type = typeList[static_cast<size_t>(range(0, static_cast<int>(typeList.size())))];
      board.Set(x, y, type);
      // Removes the first car of that colour rather than the one at the drawn index; the entries
      // are equal, so the rest of the bag is the same.
      typeList.erase(std::find(typeList.begin(), typeList.end(), type));
    }
  return board;
}

// Collects the cars touching the start cell in the direction of travel, then counts the free cells
// up to the next car. In the row A B C . . D, moving A to higher x gives the run B, C and a room
// of 2.
BlockPushRun BlockBoard::GetSameColumnBlock(int x, int y, int dx, int dy) const {
  BlockPushRun r;
  // A zero step would never leave the cell, and the loop below would not end.
  if (dx == 0 && dy == 0) return r;
  bool sawFree = false;
  for (int cx = x + dx, cy = y + dy; Inside(cx, cy); cx += dx, cy += dy) {
    if (Occupied(cx, cy)) {
      if (sawFree) break;
      r.run.push_back(At(cx, cy));
    } else {
      sawFree = true;
      ++r.room;
    }
  }
  return r;
}

// The nearest car in each direction decides: one of another colour blocks the view. The start cell
// itself is not tested, so it may be empty or hold another car.
std::optional<blockInfor> BlockBoard::JudgeRoundClear(int x, int y, int type, BlockAxis excluded) const {
  for (const Dir& d : kSightOrder) {
    if (AxisOf(d.dx, d.dy) == excluded) continue;
    for (int cx = x + d.dx, cy = y + d.dy; Inside(cx, cy); cx += d.dx, cy += d.dy) {
      if (!Occupied(cx, cy)) continue;
      if (At(cx, cy).type == type) return At(cx, cy);
      break;
    }
  }
  return std::nullopt;
}

// Looks from the landing cell on a board where nothing has moved yet. The dragged car still stands
// at its origin, so looking back would find it as its own partner.
std::optional<blockInfor> BlockBoard::JudgeClearBlock(int cx, int cy, int type, int dx, int dy, bool pushed) const {
  for (const Dir& d : kClearOrder) {
    if ((dx != 0 || dy != 0) && d.dx == -dx && d.dy == -dy) continue;  // where the car came from
    if (pushed && d.dx == dx && d.dy == dy) continue;                  // the pushed run stands there
    for (int x = cx + d.dx, y = cy + d.dy; Inside(x, y); x += d.dx, y += d.dy) {
      if (!Occupied(x, y)) continue;
      if (At(x, y).type == type) return At(x, y);
      break;
    }
  }
  return std::nullopt;
}

// The result is a flat list of pairs, a car followed by its partner. Two cars that see each other
// are listed from both sides, giving four entries.
std::vector<blockInfor> BlockBoard::JudgeEsitClear() const {
  std::vector<blockInfor> result;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (!Occupied(x, y)) continue;
      const int type = At(x, y).type;
      std::optional<blockInfor> first = JudgeRoundClear(x, y, type, BlockAxis::None);
      for (const Dir& d : kClearOrder) {
        if (first) break;  // only the first partner is listed
        int f = 0;
        bool sawFree = false;
        for (int cx = x + d.dx, cy = y + d.dy; Inside(cx, cy); cx += d.dx, cy += d.dy) {
          if (Occupied(cx, cy)) {
            if (sawFree) break;
            continue;  // would be pushed
          }
          sawFree = true;
          // `f` counts free cells, yet the landing is measured from the car, since the run moves
          // ahead of it. In A B . . C the first free cell gives f = 1, and A lands where B stood.
          ++f;
          // Looking sideways is enough: without a push, a partner straight ahead was already seen
          // from the start cell.
          if (auto p = JudgeRoundClear(x + d.dx * f, y + d.dy * f, type, AxisOf(d.dx, d.dy))) {
            first = p;
            break;
          }
        }
      }
      if (first) {
        result.push_back(At(x, y));
        result.push_back(*first);
      }
    }
  return result;
}

std::vector<BlockMove> BlockBoard::ClearingMoves() const {
  std::vector<BlockMove> moves;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (!Occupied(x, y)) continue;
      const int type = At(x, y).type;
      if (auto p = JudgeClearBlock(x, y, type, 0, 0, false)) {
        BlockMove m;
        m.x = x, m.y = y, m.partner = *p;
        moves.push_back(m);
      }
      for (const Dir& d : kClearOrder) {
        BlockPushRun run = GetSameColumnBlock(x, y, d.dx, d.dy);
        // With a push, each distance leaves the run in a different place, so every clearing
        // distance is kept as a move of its own.
        const bool pushed = !run.run.empty();
        for (int k = 1; k <= run.room; ++k) {
          auto p = JudgeClearBlock(x + d.dx * k, y + d.dy * k, type, d.dx, d.dy, pushed);
          if (!p) continue;
          if (!pushed) {
            // Without a push the board after the clear does not depend on the drag: one move
            // per partner is enough.
            bool seen = false;
            for (const auto& m : moves)
              seen = seen || (m.x == x && m.y == y && !m.pushes && m.partner.x == p->x && m.partner.y == p->y);
            if (seen) continue;
          }
          BlockMove m;
          m.x = x, m.y = y, m.dx = d.dx, m.dy = d.dy, m.cells = k, m.partner = *p, m.pushes = pushed;
          moves.push_back(m);
        }
      }
    }
  return moves;
}

// All checks come before the first change, so a refused move leaves the board as it was. The
// partner must be the very one the search finds first from the landing cell.
bool BlockBoard::Apply(const BlockMove& m) {
  if (!Occupied(m.x, m.y)) return false;
  const int type = At(m.x, m.y).type;
  BlockPushRun run = GetSameColumnBlock(m.x, m.y, m.dx, m.dy);
  // A zero direction has a room of 0, so only a move of 0 cells passes with it; a real direction
  // needs at least 1.
  if (m.cells < 0 || m.cells > run.room || ((m.dx != 0 || m.dy != 0) && m.cells == 0)) return false;
  auto p = JudgeClearBlock(m.LandingX(), m.LandingY(), type, m.dx, m.dy, !run.run.empty());
  if (!p || p->x != m.partner.x || p->y != m.partner.y) return false;
  // The moved car is taken off at its origin and never set down at the landing cell, as it clears
  // there with its partner.
  Set(m.x, m.y, -1);
  Set(p->x, p->y, -1);
  // The run slides on by the same cells, farthest car first.
  for (auto it = run.run.rbegin(); it != run.run.rend(); ++it) {
    // With cars at 1 and 2 sliding by 1, the one at 2 goes to 3 first. The other way round, the
    // car from 1 would land on 2 and be wiped when 2 is emptied.
    Set(it->x, it->y, -1);
    Set(it->x + m.dx * m.cells, it->y + m.dy * m.cells, it->type);
  }
  return true;
}

// One character per cell: a dot for empty, 'A' for type 0, 'C' for type 2. The size is not part of
// it, so keys only tell apart boards of the same width and height.
std::string BlockBoard::Key() const {
  std::string key;
  key.reserve(cells_.size());
  for (const auto& c : cells_) key.push_back(c.isActive ? static_cast<char>('A' + c.type) : '.');
  return key;
}

}  // namespace game
