#pragma once
// A small real lot for the car tests: the parking environment laid out for a 15 x 15 level with
// its four roads, a camera above it, and cars from the game's own templates placed from records.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/level/Level.h"
#include "game/level/LevelData.h"
#include "game/parking/MovableController.h"
#include "tests/support/TestSupport.h"

namespace parkingtest {

class CarScene : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override;
  void TearDown() override;

  /// A car of `kind` ("Movable3x5", "Movable3x6", "Movable3x9") at a grid corner, placed and
  /// activated as the spawner does, and on the spawner's list.
  game::MovableController* PlaceCar(const std::string& kind, float x, float y, int angle);
  /// A static obstacle (a trash bin, 2 x 2) at a grid corner.
  engine::GameObject* TrashBin(float x, float y);
  /// A static obstacle of a shipped kind ("FireHydrant1x1", ...) from its template, at a grid corner.
  engine::GameObject* PlaceObstacle(const std::string& kind, float x, float y);
  /// Runs frames until `done` or `seconds` have passed; true when done.
  template <class F>
  bool RunUntil(F done, double seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) rt().Frame();
    return done();
  }
  /// Swipe deltas (press minus current position) that drive a car towards +x, −x, +z, −z.
  static engine::Vector2 ToPlusX() { return {-100, 0}; }
  static engine::Vector2 ToMinusX() { return {100, 0}; }
  static engine::Vector2 ToPlusZ() { return {0, -100}; }
  static engine::Vector2 ToMinusZ() { return {0, 100}; }

  game::Level level{engine::Vector2{15, 15}};
  std::deque<game::MovableObjectData> records;
  engine::GameObject* environment = nullptr;
};

}  // namespace parkingtest
