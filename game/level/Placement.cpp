/*
 * Turns level records into world centres and back into the grid cells they cover. PlaceElement
 * sums the flipped grid corner, the rotated half footprint and the angle's correction;
 * RecordFootprint feeds that centre to FootprintAt, which undoes the depth flip.
 */
#include "game/level/Placement.h"

#include <cmath>

namespace game {

using engine::Vector2;
using engine::Vector3;

Vector3 RotateYaw(int angle, Vector3 v) {
  // Wraps negative angles too: -90 becomes 270. The quarter turns then swap components without
  // rounding error.
  int a = ((angle % 360) + 360) % 360;
  switch (a) {
    case 0:
      return v;
    case 90:
      return {v.z, v.y, -v.x};
    case 180:
      return {-v.x, v.y, -v.z};
    case 270:
      return {-v.z, v.y, v.x};
    default:
      return engine::Quaternion::Euler(0, static_cast<float>(angle), 0) * v;
  }
}

Vector3 PlacementOffset(int angle, Vector2 footprint) {
  return RotateYaw(angle, Vector3(footprint.x, 0, -footprint.y) / 2.0f);
}

// Keeps the record's own cell under the footprint after a turn. Position (2, 4), footprint 3 by 5,
// depth 20, angle 90: (2, 0, 16) + (-2.5, 0, -1.5) + (1, 0, 0) = (0.5, 0, 14.5), which covers x -2
// to 3 and rows 4 to 7.
Vector3 AngleCorrection(int angle) {
  switch (angle) {
    case 90:
    case -270:
      return {1, 0, 0};
    case 180:
    case -180:
      return {1, 0, -1};
    case 270:
    case -90:
      return {0, 0, -1};
    default:
      return {0, 0, 0};
  }
}

Vector3 PlaceElement(Vector2 position, int angle, bool isDefault, Vector2 footprint, float lotDepth) {
  if (isDefault) return {position.x, 0, position.y};
  return Vector3(position.x, 0, lotDepth - position.y) + PlacementOffset(angle, footprint) + AngleCorrection(angle);
}

Vector3 MovementStart(Vector2 firstPoint, Vector2 footprint, float lotDepth) {
  return Vector3(firstPoint.x, 0, lotDepth - firstPoint.y) + Vector3(footprint.x, 0, -footprint.y) / 2.0f;
}

GridRect FootprintAt(Vector3 world, int angle, Vector2 footprint, float lotDepth) {
  float w = footprint.x, d = footprint.y;
  if (DrivesAlongX(angle)) std::swap(w, d);
  float gy = lotDepth - world.z;
  return {world.x - w / 2, gy - d / 2, world.x + w / 2, gy + d / 2};
}

GridRect RecordFootprint(Vector2 position, int angle, bool isDefault, Vector2 footprint, float lotDepth) {
  return FootprintAt(PlaceElement(position, angle, isDefault, footprint, lotDepth), angle, footprint, lotDepth);
}

bool IsGridAngle(int angle) { return angle % 90 == 0 && angle >= -270 && angle <= 270; }

}  // namespace game
