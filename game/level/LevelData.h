#pragma once
// The records a level is made of: one car, one static obstacle, one walker.

#include <vector>

#include "engine/core/Math.h"
#include "game/level/ElementKinds.h"

namespace game {

/// One static obstacle: its kind, grid corner (or world point when isDefault), yaw in degrees.
struct ObstacleData {
  const Obstacle* element = nullptr;
  engine::Vector2 position;
  int angle = 0;
  bool isDefault = false;

  ObstacleData() = default;
  ObstacleData(const Obstacle* e, engine::Vector2 p, int a, bool d) : element(e), position(p), angle(a), isDefault(d) {}
  const Obstacle* GetObstacle() const { return element; }
  engine::Vector2 Position() const { return position; }
  int Angle() const { return angle; }
  bool IsDefault() const { return isDefault; }
};

/// One car (a boat in the sea series). The spawner keys a car's saved state by the record's
/// identity, so records live in their level and are not copied around.
struct MovableObjectData {
  const MovableObject* element = nullptr;
  engine::Vector2 position;
  int angle = 0;
  bool isDefault = false;

  MovableObjectData() = default;
  MovableObjectData(const MovableObject* e, engine::Vector2 p, int a, bool d)
      : element(e), position(p), angle(a), isDefault(d) {}
  const MovableObject* GetMovableObject() const { return element; }
  engine::Vector2 Position() const { return position; }
  int Angle() const { return angle; }
  bool IsDefault() const { return isDefault; }
};

/// One walker: its kind and its path in grid points (the first point is its start).
struct MovementData {
  const Movement* element = nullptr;
  std::vector<engine::Vector2> positions;
  bool isDefault = false;

  MovementData() = default;
  MovementData(const Movement* e, std::vector<engine::Vector2> p, bool d)
      : element(e), positions(std::move(p)), isDefault(d) {}
  const Movement* GetMovement() const { return element; }
  const std::vector<engine::Vector2>& Positions() const { return positions; }
  bool IsDefault() const { return isDefault; }
};

}  // namespace game
