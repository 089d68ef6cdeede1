#pragma once
// The game's UI sprites: each one painted by code at a fixed size, with its nine-slice border.

#include <functional>
#include <string>
#include <vector>

#include "apps/spritegen/Canvas.h"

namespace spritegen {

struct SpriteDef {
  std::string name;
  int width = 128, height = 128;
  /// Nine-slice border in pixels: left, bottom, right, top (0 = not sliced).
  int border[4] = {0, 0, 0, 0};
  std::function<void(Canvas&)> paint;
};

/// Every sprite, in the order of the manifest.
std::vector<SpriteDef> AllSprites();

}  // namespace spritegen
