#pragma once
// A top-down picture of a level for the challenge list: the lot, its obstacles, walker paths
// and cars, far edge at the top.

#include <cstdint>
#include <vector>

#include "game/level/Level.h"

namespace game {

/// An RGBA picture, rows from the top.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

/// Draws `level` with `pixelsPerCell` pixels per cell and a one-cell margin.
Picture RenderThumbnail(const Level& level, int pixelsPerCell = 4);

}  // namespace game
