/*
 * Moves an object between path points, one step per frame, reversing at both ends. Start puts it
 * on the first point and aims at the second; Update looks the object up afresh through Walked(),
 * so a missing target merely skips the frame.
 */
#include "game/demo/DemoWalker.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"

namespace game {

using engine::Vector3;

REGISTER_COMPONENT(DemoWalker);

void DemoWalker::Serialize(engine::Archive& ar) {
  ar("target", target)("points", points)("speed", speed)("stride", stride);
}

engine::Transform* DemoWalker::Walked() {
  if (target.empty()) return transform();
  engine::GameObject* go = engine::GameObject::Find(target);
  return go ? go->transform() : nullptr;
}

void DemoWalker::Start() {
  engine::Transform* t = Walked();
  if (points.empty() || !t) return;
  Vector3 p = t->position();
  t->SetPosition({points[0].x, p.y, points[0].y});
  aim_ = points.size() > 1 ? 1 : 0;
  dir_ = 1;
  strideClock_ = 0;
}

void DemoWalker::Update() {
  engine::Transform* t = Walked();
  if (points.size() < 2 || !t) return;
  Vector3 p = t->position();
  // The goal takes the walker's own height, so the walk stays level.
  Vector3 goal{points[aim_].x, p.y, points[aim_].y};
  Vector3 to = goal - p;
  float dist = to.magnitude();
  float step = speed * engine::Time::deltaTime();
  // A step that would overshoot lands on the point instead; the tiny limit also keeps the division
  // below away from zero.
  if (dist <= step || dist < 1e-4f) {
    t->SetPosition(goal);
    // With three points the aim runs 1, 2, 1, 0, 1.
    if (aim_ == static_cast<int>(points.size()) - 1) dir_ = -1;
    if (aim_ == 0) dir_ = 1;
    aim_ += dir_;
    return;
  }
  Vector3 d = to / dist;
  t->SetPosition(p + d * step);
  // The model faces its right axis: a yaw whose +x is d.
  float yaw = std::atan2(-d.z, d.x) * engine::Mathf::Rad2Deg;
  t->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
  strideClock_ -= engine::Time::deltaTime();
  if (strideClock_ <= 0) {
    strideClock_ += stride;
    if (auto* a = t->gameObject()->GetComponentInChildren<engine::Animator>()) a->SetTrigger("walk");
  }
}

}  // namespace game
