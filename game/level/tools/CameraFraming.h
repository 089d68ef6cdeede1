#pragma once
// The framing rule of the game view, for content tools: where a camera at a given pitch must
// stand so that a lot fills the portrait screen, and whether a pose shows the whole lot.

#include "engine/core/Math.h"

namespace game {

/// The portrait screen the framing is designed for.
constexpr float kFramingAspect = 750.0f / 1670.0f;

/// Camera position that frames a lot of `size` the way the game view does: centre of the lot,
/// width = diagonal + 1, looking along the forward axis of euler (pitch, 0, 0), with a vertical
/// field of view `fov` (degrees) on the 750 x 1670 screen.
engine::Vector3 FrameLot(engine::Vector2 size, float pitch, float fov);
/// The largest screen coordinate (−1..1 on both axes is on screen) that a lot corner reaches
/// from a camera at `pos` with euler `angle` (yaw 0) and vertical field of view `fov`.
float LotScreenExtent(engine::Vector2 size, engine::Vector3 pos, engine::Vector3 angle, float fov);

}  // namespace game
