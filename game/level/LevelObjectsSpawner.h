#pragma once
// Builds the cars, obstacles and walkers of the current level from the pools, shows and hides
// them with a staggered bounce, and answers questions about the cars on the lot.
//
// The state is class-wide. The routines are started by the caller on a component of its own:
//   StartCoroutine(LevelObjectsSpawner::SpawnBounceCars());

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace game {

class Level;
class MovableController;
class ObstacleController;
class MovementController;
struct MovableObjectData;

/// The level objects on the lot and the routines that bring them in and take them away.
class LevelObjectsSpawner : public engine::Component {
 public:
  const char* TypeName() const override { return "LevelObjectsSpawner"; }
  void Awake() override;
  void OnDestroy() override;

  /// The cars now on the lot, in level order (a car that has left is removed).
  static std::vector<MovableController*> movables;
  static std::vector<ObstacleController*> obstacles;
  static std::vector<MovementController*> movements;
  static float movableScale, obstacleScale, movementScale;
  /// The isFinish argument of the last completed hide of each group (true at start).
  static bool isFinishCar, isFinishObstacle, isFinishMovement;

  static float MovableScale() { return movableScale; }
  static float ObstacleScale() { return obstacleScale; }
  static float MovementScale() { return movementScale; }
  static bool IsFinishCar() { return isFinishCar; }
  static bool IsFinishObstacle() { return isFinishObstacle; }
  static bool IsFinishMovement() { return isFinishMovement; }
  static void SetIsFinishCar(bool v) { isFinishCar = v; }
  static void SetIsFinishObstacle(bool v) { isFinishObstacle = v; }
  static void SetIsFinishMovement(bool v) { isFinishMovement = v; }

  // --- Building and hiding ---------------------------------------------------------------------
  /// Builds the cars of the current level at scale 1 (scaled) or 0, then waits one frame.
  static engine::Routine SpawnCars(bool scaled);
  /// Builds the obstacles of the current level at scale 1 (scaled) or 0.
  static void SpawnObstacles(bool scaled);
  /// Builds the walkers of the current level at scale 0; they start walking at once.
  static void SpawnMovements();
  /// Build and show with the staggered bounce.
  static engine::Routine SpawnBounceCars();
  static engine::Routine SpawnBounceObstacles();
  static engine::Routine SpawnBounceMovement();
  /// Shrink away, empty the list, return the group to its pools and record isFinish.
  static engine::Routine HideBounceCars(bool isFinish);
  static engine::Routine HideBounceObstacles(bool isFinish);
  static engine::Routine HideMovement(bool isFinish);

  /// How long hiding the objects now on the lot takes.
  static float GetDelayTime();
  /// How long showing the objects of `level` takes.
  static float GetDelayTime(const Level& level);

  /// Puts the short car of the store in place of a long one (the shorten prop).
  static void ChangeOneCar(const MovableObjectData& movableData, engine::Vector3 position, engine::Vector3 offset);
  /// Takes a car off the list, disables it and refreshes the HUD's shorten and transparency buttons.
  static void RemoveCar(MovableController* movable);
  /// Disables every car of the list (the list is kept).
  static void DisableMovables();

  // --- Queries ---------------------------------------------------------------------------------
  static int MovablesCount() { return static_cast<int>(movables.size()); }
  static bool IsMovablesEmpty() { return movables.empty(); }
  /// The car at `index`, or nullptr out of range.
  static MovableController* GetCar(int index);
  static bool CheckLevelIsFinish();
  /// True when every car has left its parking place (also for an empty lot).
  static bool CheckIsLastCar();
  /// True when some car still in its parking place is moving.
  static bool CheckCarIsMoving();
  /// The number of cars still in their parking places.
  static int GetRestCar();
  /// Highlights the cars of length 9 while the shorten prop has uses; true when there is one.
  static bool CheckExsitLongCar();
  /// True when the footprint of `movable` overlaps (or touches) that of another car.
  static bool judgeXiangJiao(MovableController* movable);
  /// Every transparent car that overlaps no other car turns solid again.
  static void freshHyaline();
  /// Only `interactableCar` stays interactable.
  static void SetInteractables(MovableController* interactableCar);
  /// Every car interactable again.
  static void ResetInteractables();

  /// Runs when a car has been taken off the lot (the HUD refreshes its shorten and
  /// transparency buttons there).
  static std::function<void()> CarRemovedCallback;

  /// Pitch of the bounce sound of object `i` of a group of `divisor`: 0.75 + 0.5 i / divisor.
  static float BouncePitch(int i, int divisor);

  /// Step wait of a show or hide for a group of `count` objects: 0.05 s below 5, 0.03 s up to 9,
  /// 0.016 s from 10.
  static float StepFactor(int count);

  /// The level being played (the level lifecycle's current level), or nullptr.
  static const Level* CurrentLevel();
  /// Depth of the current lot (grid y to world z), 0 without a level.
  static float CurrentLotDepth();

  /// The component of the scene, or nullptr.
  static LevelObjectsSpawner* Instance() { return instance_; }

 private:
  static LevelObjectsSpawner* instance_;
};

}  // namespace game
