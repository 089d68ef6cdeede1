/*
 * Drops coins on a timer: Update creates one per interval until the pool holds `count`, then moves
 * the existing ones back up in turn. NextRandom supplies the place, rotation and spin from its own
 * seeded state, so equal seeds give equal sequences.
 */
#include "game/demo/DemoCoinRain.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace game {

using engine::Vector3;

REGISTER_COMPONENT(DemoCoinRain);

void DemoCoinRain::Serialize(engine::Archive& ar) {
  ar("coinTemplate", coinTemplate)("count", count)("interval", interval)("height", height)("area", area)("seed", seed);
}

float DemoCoinRain::NextRandom() {
  // Seeding waits for the first draw, so a deserialized `seed` is used; 0 is replaced by 1.
  if (state_ == 0) state_ = seed ? seed : 1;
  state_ = state_ * 1664525u + 1013904223u;
  // The upper 24 bits fit a float exactly, which keeps the result in [0, 1).
  return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void DemoCoinRain::Update() {
  if (count <= 0 || interval <= 0) return;
  clock_ -= engine::Time::deltaTime();
  if (clock_ > 0) return;
  // Adding keeps the overshoot: -0.05 becomes 0.30 with an interval of 0.35.
  clock_ += interval;
  engine::GameObject* coin = nullptr;
  if (static_cast<int>(coins_.size()) < count) {
    coin = gameObject()->runtime()->Instantiate(coinTemplate, transform());
    if (!coin) {
      count = 0;  // the template is missing (logged): stop trying every frame
      return;
    }
    coins_.emplace_back(coin);
  } else {
    coin = coins_[next_ % coins_.size()].Get();
    ++next_;
    if (!coin) return;
  }
  float x = area.x + (area.z - area.x) * NextRandom();
  float z = area.y + (area.w - area.y) * NextRandom();
  coin->transform()->SetPosition({x, height + NextRandom() * 3.0f, z});
  coin->transform()->SetRotation(
      engine::Quaternion::Euler(NextRandom() * 360.0f, NextRandom() * 360.0f, NextRandom() * 360.0f));
  if (auto* rb = coin->GetComponent<engine::Rigidbody>()) {
    rb->velocity = Vector3{0, -2.0f, 0};
    rb->angularVelocity = Vector3{NextRandom() * 6 - 3, NextRandom() * 6 - 3, NextRandom() * 6 - 3};
  }
}

}  // namespace game
