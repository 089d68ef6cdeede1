#pragma once
// A small mouse-driven driver for CarController: a press picks an object, the release hands
// the drag's direction to the picked car.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

/// Picks with the primary mouse button and steers the picked CarController on release.
class MouseController : public engine::Component {
 public:
  const char* TypeName() const override { return "MouseController"; }
  void Update() override;

  /// The object picked by the last press, and the press and release points.
  engine::Ref<engine::GameObject> picked;
  engine::Vector3 origin;
  engine::Vector3 target;
};

}  // namespace game
