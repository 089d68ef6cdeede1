/*
 * Keeps a grid of car numbers, free cells and walls in step with a state of car positions, so that
 * moves are tested by reading cells instead of comparing cars. Build must come first, since it
 * fills both the grid and the remembered positions; Sync and Move then repaint from those
 * positions. Slide and Path only read, and a swipe from Slide changes the grid once it is applied.
 */
#include "game/level/tools/BoardCells.h"

#include <algorithm>

namespace game {

BoardCells::BoardCells(const SolverBoard& board) : b_(board), cells_(size_t(board.width) * board.depth, kFree) {}

// Only the coordinate along the car's axis comes from pos; the other stays as the board has it.
// There is no bounds check, so pos must keep the whole car on the lot and must not be Gone.
void BoardCells::Paint(int c, int16_t pos, int16_t v) {
  const auto& car = b_.cars[size_t(c)];
  int x0 = car.alongX ? pos : car.x, y0 = car.alongX ? car.y : pos;
  for (int y = y0; y < y0 + car.h; ++y)
    for (int x = x0; x < x0 + car.w; ++x) cells_[size_t(y) * b_.width + x] = v;
}

void BoardCells::Build(const int16_t* state) {
  for (size_t i = 0; i < cells_.size(); ++i) cells_[i] = b_.blocked[i] ? kWall : kFree;
  at_.assign(state, state + b_.cars.size());
  for (size_t c = 0; c < b_.cars.size(); ++c)
    if (state[c] != Gone) Paint(static_cast<int>(c), state[c], static_cast<int16_t>(c));
}

// Old places are all cleared before new ones are painted. In a single pass, clearing a later car's
// old cells could wipe out an earlier car just painted there.
void BoardCells::Sync(const int16_t* state) {
  for (size_t c = 0; c < at_.size(); ++c)
    if (at_[c] != state[c] && at_[c] != Gone) Paint(static_cast<int>(c), at_[c], kFree);
  for (size_t c = 0; c < at_.size(); ++c)
    if (at_[c] != state[c]) {
      if (state[c] != Gone) Paint(static_cast<int>(c), state[c], static_cast<int16_t>(c));
      at_[c] = state[c];
    }
}

void BoardCells::Move(int c, int16_t to) {
  if (at_[size_t(c)] != Gone) Paint(c, at_[size_t(c)], kFree);
  if (to != Gone) Paint(c, to, static_cast<int16_t>(c));
  at_[size_t(c)] = to;
}

bool BoardCells::Slide(int c, int dir, Swipe& out) const {
  const auto& car = b_.cars[size_t(c)];
  int16_t pos = at_[size_t(c)];
  int len = car.alongX ? car.w : car.h;
  int limit = car.alongX ? b_.width : b_.depth;
  int across0 = car.alongX ? car.y : car.x;
  int across = car.alongX ? car.h : car.w;
  int k = 0;
  while (true) {
    int line = dir > 0 ? pos + len + k : pos - 1 - k;
    if (line < 0 || line >= limit) {
      out = {c, dir, true, 0};
      return true;
    }
    bool free = true;
    for (int a = across0; a < across0 + across && free; ++a) {
      size_t idx = car.alongX ? size_t(a) * b_.width + line : size_t(line) * b_.width + a;
      free = cells_[idx] == kFree;
    }
    if (!free) break;
    ++k;
  }
  if (k == 0) return false;
  out = {c, dir, false, static_cast<int>(pos + dir * k)};
  return true;
}

// Unlike Slide, this looks past cars up to the edge. When a wall ends the scan, out holds just the
// cars met before it.
void BoardCells::Path(int c, int dir, bool& dead, std::vector<int>& out) const {
  const auto& car = b_.cars[size_t(c)];
  int16_t pos = at_[size_t(c)];
  int len = car.alongX ? car.w : car.h;
  int limit = car.alongX ? b_.width : b_.depth;
  int across0 = car.alongX ? car.y : car.x;
  int across = car.alongX ? car.h : car.w;
  dead = false;
  out.clear();
  for (int line = dir > 0 ? pos + len : pos - 1; line >= 0 && line < limit; line += dir) {
    for (int a = across0; a < across0 + across; ++a) {
      size_t idx = car.alongX ? size_t(a) * b_.width + line : size_t(line) * b_.width + a;
      int16_t v = cells_[idx];
      if (v == kWall) {
        dead = true;
        return;
      }
      if (v >= 0 && v != c && std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    }
  }
}

}  // namespace game
