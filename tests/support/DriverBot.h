#pragma once
// A bot that plays a parking level through the driver only, the way a player looks at the lot:
// it reads the cars (`cars`), the lot (`state`) and the obstacles (`levels`), swipes a parked car
// whose way off the lot is free of cars, obstacles and walkers, and waits for the cars to settle.
// A walker in every free lane is waited for; a car that a walker knocked over has left anyway.

#include <string>

#include "engine/core/Archive.h"
#include "tests/support/DrivenGame.h"

namespace testsupport {

/// Plays levels of a running game through its driver.
class DriverBot {
 public:
  explicit DriverBot(DrivenGame& game) : game_(game) {}

  /// Plays the level on the board (its definition `level`, as `levels` answers it) until no car
  /// of it is parked any more or the series has moved on; answers the number of swipes, or -1
  /// (with `error`) when it found no way to go on.
  int PlayLevel(const engine::Json& level, std::string& error);
  /// Plays until at most `carsLeft` cars of the level are parked, then stops without waiting
  /// for the cars on their way out; answers the swipes, or -1 (with `error`).
  int PlayUntil(const engine::Json& level, int carsLeft, std::string& error);
  /// Waits until the level on the board can be played (its cars stand, the board takes touches).
  bool WaitPlayable(double seconds);

 private:
  engine::Json Send(const engine::Json& command);
  DrivenGame& game_;
};

}  // namespace testsupport
