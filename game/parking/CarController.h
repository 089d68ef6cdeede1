#pragma once
// A simple car that drives back or forth along one world direction when a mouse drag tells it
// which way, until it is stopped.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

/// Drives along `moveToward` (or away from it) at `moveSpeed` once it has a direction.
class CarController : public engine::Component {
 public:
  const char* TypeName() const override { return "CarController"; }
  void Serialize(engine::Archive& ar) override;
  void Update() override;

  /// Direction the car drives along (editor value).
  engine::Vector3 moveToward;
  bool isArrive = false;
  /// −1 forwards, 1 backwards, 0 standing.
  float moveDirection = 0;
  float moveSpeed = 1.0f;

  /// Picks the way from a drag: along `moveToward` when the drag points its way, else back.
  void GetMoveDirection(engine::Vector3 d);
  void Stop() { moveDirection = 0; }
  bool IsArrive() const { return isArrive; }
  /// Stores the flag and shows or hides the car's object with it.
  void SetIsArrive(bool value);
};

}  // namespace game
