#pragma once
// A parking level (cars, obstacles and walkers on a lot, with its limits, camera pose,
// thumbnail and prop allowances), a block board, and one position of a series.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/LevelData.h"
#include "game/level/PropTap.h"

namespace game {

/// One parking level.
class Level {
 public:
  /// A 15 x 15 lot with the default limits and five uses of every prop.
  Level();
  explicit Level(engine::Vector2 size);

  std::string name;  // identifier, for logs ("main-1-3")
  engine::Vector2 size{15, 15};
  std::vector<ObstacleData> obstacles;
  std::vector<MovementData> movements;
  std::vector<MovableObjectData> movableObjects;
  float movableScale = 1.0f;
  float obstacleScale = 1.0f;
  float movementScale = 1.0f;
  float maxTimeCountDown = 600.0f;
  int maxStepRemain = 1000;
  engine::Vector3 camarePos{9.95f, 95.0f, -46.0f};
  engine::Vector3 camareAngle{55.0f, 0.0f, 0.0f};
  std::string sprite;  // thumbnail picture (a content path), "" for none
  std::shared_ptr<PropTapList> tapsPropGroup;
  std::shared_ptr<PropTapList> movePropGroup;
  std::shared_ptr<PropTapList> timePropGroup;
  std::shared_ptr<PropTapList> reducePropGroup;
  std::shared_ptr<PropTapList> hyalinePropGroup;

  engine::Vector2 Size() const { return size; }
  const std::vector<ObstacleData>& Obstacles() const { return obstacles; }
  const std::vector<MovementData>& Movements() const { return movements; }
  const std::vector<MovableObjectData>& MovableObjects() const { return movableObjects; }
  float MovableScale() const { return movableScale; }
  float ObstacleScale() const { return obstacleScale; }
  float MovementScale() const { return movementScale; }
  float MaxTimeCountDown() const { return maxTimeCountDown; }
  int MaxStepRemain() const { return maxStepRemain; }
  engine::Vector3 CamarePos() const { return camarePos; }
  engine::Vector3 CamareAngle() const { return camareAngle; }
  const std::string& Sprite() const { return sprite; }

  /// Fresh records for the five props (add moves, remove cars, add time, shorten, transparent),
  /// each referring to the level's own list.
  std::array<PropInfor, 5> propInfor() const;
  int ObstaclesCount() const { return static_cast<int>(obstacles.size()); }
  int MovementCount() const { return static_cast<int>(movements.size()); }
  int MovableCount() const { return static_cast<int>(movableObjects.size()); }
  /// The entry at `index`; the index must be in range.
  const ObstacleData& GetObstacle(int index) const { return obstacles.at(static_cast<size_t>(index)); }
  const MovementData& GetMovement(int index) const { return movements.at(static_cast<size_t>(index)); }

  // Editor helpers.
  /// Replaces the cars by `count` empty entries.
  void InitMovableSize(int count);
  /// Replaces the obstacles by `count` empty entries.
  void InitObstacles(int count);
  /// Stores a car at `index` (ignored with an error line when out of range).
  void AddMovable(int index, const MovableObjectData& movableObjectData);
  /// Stores an obstacle at `index` (ignored with an error line when out of range).
  void AddObstacle(int index, const ObstacleData& obstacleObjectData);
};

/// One board of block mode.
class BlockLevel {
 public:
  BlockLevel();

  std::string name;
  engine::Vector2Int levelSize{0, 0};  // columns, rows
  int levelTime = 0;                   // seconds
  std::shared_ptr<PropTapList> tipPropGroup;
  std::shared_ptr<PropTapList> freshPropGroup;
  std::shared_ptr<PropTapList> timeAddPropGroup;
  std::shared_ptr<PropTapList> risePropGroup;
  engine::Vector3 camarePos{9.95f, 95.0f, -46.0f};
  engine::Vector3 camareAngle{90.0f, 0.0f, 0.0f};

  engine::Vector3 CamarePos() const { return camarePos; }
  engine::Vector3 CamareAngle() const { return camareAngle; }
  /// Fresh records for the four block props (tip, recolour, add time, rise).
  std::array<PropInfor, 4> propInfor() const;
};

/// One position of a series: for the main series the pool of levels the day picks from.
struct LevelTap {
  std::vector<std::shared_ptr<Level>> levels;
};

}  // namespace game
