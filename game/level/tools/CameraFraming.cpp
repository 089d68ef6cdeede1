/*
 * Places a pitched camera so that a lot fits the framing aspect, and measures how far the lot's
 * corners reach on screen from a given camera pose.
 */
#include "game/level/tools/CameraFraming.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vector2;
using engine::Vector3;

Vector3 FrameLot(Vector2 size, float pitch, float fov) {
  float v = fov * engine::Mathf::Deg2Rad;
  float hfov = 2.0f * std::atan(std::tan(v / 2) * kFramingAspect);
  // The diagonal plus one cell of margin: a 6 by 8 lot gives 11.
  float width = Vector2(size.x, size.y).magnitude() + 1;
  float d = width / (2.0f * std::tan(hfov / 2));
  float p = pitch * engine::Mathf::Deg2Rad;
  Vector3 f(0, -std::sin(p), std::cos(p));
  Vector3 c(size.x / 2, 0, size.y / 2);
  float h = std::fabs(f.y * d);
  // For a downward pitch, -h / f.y equals d, so the camera sits d behind the centre along its
  // view; a pitch of 0 would divide by zero.
  return c + Vector3(0, h, 0) - Vector3(f.x, 0, f.z) * (-h / f.y);
}

// A result of 1 puts the worst corner exactly on the screen edge.
float LotScreenExtent(Vector2 size, Vector3 pos, Vector3 angle, float fov) {
  engine::Quaternion q = engine::Quaternion::Euler(angle.x, angle.y, angle.z);
  Vector3 f = q * Vector3(0, 0, 1), u = q * Vector3(0, 1, 0), r = q * Vector3(1, 0, 0);
  float t = std::tan(fov * engine::Mathf::Deg2Rad / 2);
  float worst = 0;
  for (Vector3 corner : {Vector3(0, 0, 0), Vector3(size.x, 0, 0), Vector3(0, 0, size.y), Vector3(size.x, 0, size.y)}) {
    Vector3 rel = corner - pos;
    float zc = Vector3::Dot(rel, f);
    if (zc <= 0) return INFINITY;
    worst = std::max(worst, std::fabs(Vector3::Dot(rel, r) / zc / (t * kFramingAspect)));
    worst = std::max(worst, std::fabs(Vector3::Dot(rel, u) / zc / t));
  }
  return worst;
}

}  // namespace game
