/*
 * Walks an object back and forth along `points`, whose y is used as world z, while its height
 * stays as it is. Start picks the first target; Update then moves, turns and triggers the walk
 * animation each frame.
 */
#include "game/models/DemoWalker.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"

namespace game::models {

using engine::Vector3;

REGISTER_COMPONENT(DemoWalker);

void DemoWalker::Serialize(engine::Archive& ar) { ar("points", points)("speed", speed)("stride", stride); }

void DemoWalker::Start() {
  if (points.empty()) return;
  Vector3 p = transform()->position();
  transform()->SetPosition({points[0].x, p.y, points[0].y});
  aim_ = points.size() > 1 ? 1 : 0;
  dir_ = 1;
  strideClock_ = 0;
}

void DemoWalker::Update() {
  if (points.size() < 2) return;
  Vector3 p = transform()->position();
  Vector3 goal{points[aim_].x, p.y, points[aim_].y};
  Vector3 to = goal - p;
  float dist = to.magnitude();
  float step = speed * engine::Time::deltaTime();
  // Snapping to the goal prevents overshoot, and the small bound keeps the division below away
  // from near-zero lengths.
  if (dist <= step || dist < 1e-4f) {
    transform()->SetPosition(goal);
    // Reversing at either end keeps the index in range: three points give targets 1, 2, 1, 0, 1.
    if (aim_ == static_cast<int>(points.size()) - 1) dir_ = -1;
    if (aim_ == 0) dir_ = 1;
    aim_ += dir_;
    return;
  }
  Vector3 d = to / dist;
  transform()->SetPosition(p + d * step);
  // The model faces its right axis: a yaw whose +x is d.
  float yaw = std::atan2(-d.z, d.x) * engine::Mathf::Rad2Deg;
  transform()->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
  strideClock_ -= engine::Time::deltaTime();
  if (strideClock_ <= 0) {
    // Adding keeps the overshoot: with stride 0.5, -0.02 becomes 0.48.
    strideClock_ += stride;
    if (auto* a = gameObject()->GetComponentInChildren<engine::Animator>()) a->SetTrigger("walk");
  }
}

}  // namespace game::models
