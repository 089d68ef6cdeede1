#pragma once
// Where a level record stands in the world. The lot lies in the x-z plane, one world unit per
// cell; grid y counts rows from the far edge, so world z = lot depth − grid y.

#include "engine/core/Math.h"

namespace game {

/// A rectangle in grid cells: x from x0 to x1 (left to right), y from y0 to y1 (rows from the far
/// edge towards the camera).
struct GridRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  /// True when the interiors overlap (rectangles that only touch do not).
  bool Overlaps(const GridRect& o, float eps = 1e-3f) const {
    return x0 < o.x1 - eps && o.x0 < x1 - eps && y0 < o.y1 - eps && o.y0 < y1 - eps;
  }
  /// True when this rectangle lies within [0, w] x [0, h].
  bool Inside(float w, float h, float eps = 1e-3f) const {
    return x0 >= -eps && y0 >= -eps && x1 <= w + eps && y1 <= h + eps;
  }
};

/// The yaw rotation of the engine (+90 turns +z into +x) applied to v; exact for multiples of 90.
engine::Vector3 RotateYaw(int angle, engine::Vector3 v);
/// From a footprint's grid corner to its centre: R(angle) · (w, 0, −d) / 2.
engine::Vector3 PlacementOffset(int angle, engine::Vector2 footprint);
/// The one-cell correction by angle: 90/−270 → (1, 0, 0), 180/−180 → (1, 0, −1),
/// 270/−90 → (0, 0, −1), anything else → none.
engine::Vector3 AngleCorrection(int angle);
/// The world position of a record: with isDefault the position is the world point (x, 0, y);
/// otherwise (x, 0, depth − y) + offset + correction.
engine::Vector3 PlaceElement(engine::Vector2 position, int angle, bool isDefault, engine::Vector2 footprint,
                             float lotDepth);
/// The world start of a walker: its first path point plus the unrotated half footprint.
engine::Vector3 MovementStart(engine::Vector2 firstPoint, engine::Vector2 footprint, float lotDepth);
/// The cells a footprint covers when its centre stands at `world`: extents (w, d), swapped when
/// the angle is not a multiple of 180.
GridRect FootprintAt(engine::Vector3 world, int angle, engine::Vector2 footprint, float lotDepth);
/// The cells a record covers.
GridRect RecordFootprint(engine::Vector2 position, int angle, bool isDefault, engine::Vector2 footprint,
                         float lotDepth);
/// True for 0, ±90, ±180, ±270.
bool IsGridAngle(int angle);
/// True when the car lies across the lot (yaw 90 or 270) and so drives along x.
inline bool DrivesAlongX(int angle) { return ((angle % 180) + 180) % 180 != 0; }

}  // namespace game
