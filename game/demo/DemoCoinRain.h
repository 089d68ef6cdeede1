#pragma once
// Coins dropping onto the lot one after another, for the demo scene: a small pool of coin
// objects made from a template and dropped again from above once they have landed for a while.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

/// Drops a coin every `interval` seconds from `height` above a random point of the rectangle
/// `area` (x0, z0, x1, z1), reusing at most `count` coins made from `coinTemplate`.
class DemoCoinRain : public engine::Component {
 public:
  const char* TypeName() const override { return "DemoCoinRain"; }
  void Serialize(engine::Archive& ar) override;
  void Update() override;

  std::string coinTemplate = "Coin";
  int count = 12;
  float interval = 0.35f;
  float height = 9.0f;
  engine::Vector4 area{0, 0, 15, 15};
  uint32_t seed = 7;

 private:
  float NextRandom();
  std::vector<engine::Ref<engine::GameObject>> coins_;
  size_t next_ = 0;
  float clock_ = 0;
  uint32_t state_ = 0;
};

}  // namespace game
