/*
 * Gives the model builders named colours, each a small function that makes a new Paint from a hex
 * code through Fixed, so the paint mask stays off.
 */
#pragma once
// The fixed colours of the models. Skin colours are not here: they come from the materials
// (content/materials/Car*.json) through the paint mask.

#include "game/models/MeshBuilder.h"

namespace game::models::palette {

// Inline because several source files include this header; plain definitions would clash at link
// time.
inline Paint Tyre() { return Fixed(Hex("#2b2e36")); }
inline Paint Hub() { return Fixed(Hex("#dfe4ec")); }
inline Paint Glass() { return Fixed(Hex("#34466b")); }
inline Paint GlassLight() { return Fixed(Hex("#5d7fb0")); }
// The street lamp's light uses this too, so a new shade shows there as well.
inline Paint HeadLamp() { return Fixed(Hex("#fff6c8")); }
inline Paint TailLamp() { return Fixed(Hex("#ff4b55")); }
inline Paint Bumper() { return Fixed(Hex("#434956")); }
inline Paint Chrome() { return Fixed(Hex("#c9d0db")); }
inline Paint White() { return Fixed(Hex("#f6f7fb")); }
inline Paint Dark() { return Fixed(Hex("#1f2229")); }
inline Paint Wood() { return Fixed(Hex("#e9c99a")); }
inline Paint WoodDark() { return Fixed(Hex("#b98a5a")); }

inline Paint Asphalt() { return Fixed(Hex("#5b6170")); }
inline Paint RoadLine() { return Fixed(Hex("#f7f7f2")); }
inline Paint RoadLineYellow() { return Fixed(Hex("#ffd23f")); }
inline Paint Kerb() { return Fixed(Hex("#e3e6ec")); }
inline Paint KerbSide() { return Fixed(Hex("#b9bfca")); }
inline Paint Pavement() { return Fixed(Hex("#d5d9e0")); }
inline Paint Grass() { return Fixed(Hex("#6cc760")); }
inline Paint GrassDark() { return Fixed(Hex("#5fb95a")); }
// RoundTree and Bush set a smaller LeavesLight ball into one of this colour; with similar shades
// the two would read as one blob.
inline Paint Leaves() { return Fixed(Hex("#4cbf5d")); }
inline Paint LeavesLight() { return Fixed(Hex("#7fdc6b")); }
inline Paint Trunk() { return Fixed(Hex("#9a6a45")); }
inline Paint Sand() { return Fixed(Hex("#e8c57e")); }
inline Paint Concrete() { return Fixed(Hex("#cfd3da")); }

}  // namespace game::models::palette
