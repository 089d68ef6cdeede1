#pragma once
// The level lifecycle: takes one level from its definition to the board and away again. Keeps
// the current level and the environment, builds a level with or without transition, finishes it
// when the last car has gone, replays it, and hides the board on the way back to the menu. The
// cars, obstacles and walkers themselves are built by the spawner.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

namespace game {

class EnvironmentController;
class Level;
class MovableController;

/// The level lifecycle (class-wide state on one scene component).
class LevelController : public engine::Component {
 public:
  const char* TypeName() const override { return "LevelController"; }
  /// Registers the instance.
  void Awake() override;
  void OnDestroy() override;

  // --- Class-wide state ------------------------------------------------------------------------
  /// The current level has been won; further finished cars are ignored.
  static inline bool isFinish = false;
  static inline bool& IsFinish = isFinish;
  /// The component.
  static inline LevelController* instance = nullptr;
  static LevelController* Instance() { return instance; }
  /// The environment in the scene.
  static inline EnvironmentController* Environment = nullptr;
  /// The level on the board, or behind the menu.
  static inline const Level* CurrentLevel = nullptr;
  /// The last replay routine started.
  static inline engine::RoutineHandle replayCoroutine;

  // --- Operations ------------------------------------------------------------------------------
  /// Creates the environment and the object pools.
  static void Init();
  /// Shows a level behind the menu, complete at once.
  static void InitLevel(const Level* level);
  /// Lays the lot out for a level behind the start panel, with no objects on it.
  static void InitLevelWithLogo(const Level* level);
  /// Starts level `lvID` of the current game type for play. A level that does not exist is an
  /// error line and a way back to the menu.
  static void InitLevelWithTransition(int lvID);
  /// A car has arrived at the end of its road.
  static void MovableFinished(MovableController* movable);
  /// Ends the level through the level-complete panel (the skip path).
  static void FinishLevel();
  /// The routine behind FinishLevel: waits for the hide, then shows the panel.
  static engine::Routine ShowWinPanel(int coinsAmount);
  /// Replays: the same level (index 0, challenge) or the series from its first level.
  static void ReplayLevel();
  /// Hides the board's objects on the way back to the menu.
  static void HideEnvironment();
  /// Swaps the environment for the current environment skin's template.
  static void ResetEnvironment();
  /// Puts every object back into the pools and disables the cars.
  static void DestroyLevel();
  /// Where a car on `roadTransform` leaves the scene.
  static engine::Vector3 GetFinishPosition(engine::Transform* roadTransform);
  /// Whether another leaving car on the same road is too close ahead of `current`.
  static bool IsOtherFinishingMovableClose(MovableController* current);

  /// Cancels the routines and the delayed hide of the last return to the menu, so they cannot
  /// touch a level started meanwhile.
  static void CancelPendingHide();

 private:
  static engine::Routine ReplayLevelCoroutine0();
  static engine::Routine ReplayLevelCoroutine();
  static void ReplayStart();
};

}  // namespace game
