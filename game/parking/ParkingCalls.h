#pragma once
// What the cars and the touch handler need of the rest of the game (the game state, the level
// lifecycle, the spawner, the obstacles, the sounds and the phone bridge), in one place, so the
// parking code reads the same whichever of those parts a build has.

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Component;
class GameObject;
class Transform;
class Collider;
class Camera;
}  // namespace engine

namespace game {

class MovableController;
struct CollisionData;

namespace parking {

// --- Level and game state ---------------------------------------------------------------------
/// Size of the lot being played (cells), (0, 0) when no level is loaded.
engine::Vector2 LotSize();
int StepsLeft();
/// Writes the moves left through the game state's property (the HUD and the lose check react).
void SetStepsLeft(int value);
void AddUsedSteps(int steps);
int CarsLeft();
void SetCarsLeft(int value);
/// One coin of the level earned and added to the player's total.
void EarnLevelCoin();
/// Name of the material a transparent car wears.
const char* HyalineMaterialName();

// --- Level lifecycle and spawner ---------------------------------------------------------------
engine::Vector3 FinishPosition(engine::Transform* road);
bool OtherLeavingCarClose(MovableController* car);
void CarFinished(MovableController* car);
void ReplaceWithShortCar(MovableController* car);
void RefreshTransparentCars();
/// No car of the level is parked or waiting any more, and the level is not finished yet.
bool ShouldFinishLevel();
/// Starts the game's level-finishing routine on `owner`.
void StartFinishLevel(engine::Component* owner);

// --- Other parties of a contact ----------------------------------------------------------------
/// Shakes the obstacle on `go` unless it is tilting already; false when it has no controller.
void ShakeObstacle(engine::GameObject* go, engine::Vector3 direction);
/// True when the trigger volume belongs to a walker (a car must not take it for a road).
bool IsWalkerTrigger(engine::Collider* trigger);
/// Number of shake entries and one of them (duration, tilt per unit, ease).
int ShakeEntryCount();
void ShakeEntry(int index, float& duration, float& offset, int& ease);

// --- Sounds, vibration, coins -----------------------------------------------------------------
void VibrateShort();
void PlayObstacleHit();
void PlayHornShort(bool boat);
void PlayDrivingAway(bool boat);
void PlayFinish();
void PlayCoin(float pitch);
/// A coin from the coin rain, or nullptr; hidden again with ReturnCoin.
engine::GameObject* TakeCoin();
void ReturnCoin(engine::GameObject* coin);

// --- Touch input ------------------------------------------------------------------------------
/// The camera every ray of the board is cast from, or nullptr.
engine::Camera* MainCamera();
/// Armed charges of the shorten and the transparency prop (taken one by one by taps).
int& ShortenCharges();
int& HyalineCharges();
/// The HUD shows the prop button `index` as not armed any more.
void ResetPropButton(int index);
bool OverlapsOtherCar(MovableController* car);
bool CountdownRunning();
/// The step tutorial is running; Approve tells whether this car's swipe is the one shown.
bool TutorialActive();
bool TutorialApprove(MovableController* car, engine::Vector2 delta);
void TutorialNextStep();
bool LuckyBoxShown();
bool WinStage();
bool StartStage();
bool GameReady();
bool LastLevelCleared();
void CollectLevelCoins();
void CountTurnTowardsAdverts();
void StartMainGame();

}  // namespace parking
}  // namespace game
