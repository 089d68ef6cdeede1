// The parking code's calls into the rest of the game.

#include "game/parking/ParkingCalls.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/Camera.h"
#include "game/audio/GameAudioController.h"
#include "game/camera/CameraController.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameConfigurations.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/ResultScreens.h"
#include "game/level/Level.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/parking/MovableController.h"
#include "game/parking/MovementController.h"
#include "game/parking/ObstacleController.h"
#include "game/props/GameStatesUI.h"
#include "game/tutorial/TutorialController.h"

namespace game::parking {

namespace {
// The coins that rise above a leaving car: a pool of their own, made on first use.
constexpr const char* kCoinPool = "CarCoin";
// Names the template the pool copies its coins from; it is passed on once, when TakeCoin creates
// the pool.
constexpr const char* kCoinTemplate = "Coin";
constexpr int kCoinPoolSize = 4;
}  // namespace

// With no level the size is zero rather than an error, so callers that measure against the lot's
// edges get bounds drawn tight around the origin.
engine::Vector2 LotSize() {
  const Level* level = LevelController::CurrentLevel;
  return level ? level->size : engine::Vector2{};
}
int StepsLeft() { return GameController::curStepRemain; }
// Writes CurStepRemain, while StepsLeft reads curStepRemain. The spelling matters: a write to the
// lower-case name would skip what hangs on the property.
void SetStepsLeft(int value) { GameController::CurStepRemain = value; }
void AddUsedSteps(int steps) { GameController::HadUseStep += steps; }
int CarsLeft() { return GameController::remainingCars; }
void SetCarsLeft(int value) { GameController::remainingCars = value; }
// Two tallies move together here: getCoinAmount is raised directly, and the same single coin is
// handed to CollectCoins.
void EarnLevelCoin() {
  GameController::getCoinAmount += 1;
  GameController::CollectCoins(1);
}
// The pointer leads into the string that HyalineMaterial() hands out and holds only as long as
// that string does; copy the text to keep it.
const char* HyalineMaterialName() { return GameController::HyalineMaterial().c_str(); }

engine::Vector3 FinishPosition(engine::Transform* road) { return LevelController::GetFinishPosition(road); }
bool OtherLeavingCarClose(MovableController* car) { return LevelController::IsOtherFinishingMovableClose(car); }
void CarFinished(MovableController* car) { LevelController::MovableFinished(car); }
// The spawner gets the car's record, position and offset but not the car itself, so all three must
// still be valid when this is called.
void ReplaceWithShortCar(MovableController* car) {
  LevelObjectsSpawner::ChangeOneCar(car->Data(), car->Position(), car->offset);
}
void RefreshTransparentCars() { LevelObjectsSpawner::freshHyaline(); }
// The isFinish test stops a second finish from being started once the level counts as finished,
// even though the last-car check may still hold.
bool ShouldFinishLevel() { return LevelObjectsSpawner::CheckIsLastCar() && !LevelController::isFinish; }
void StartFinishLevel(engine::Component* owner) { owner->StartCoroutine(GameController::FinishLevel()); }

// A hit that arrives while the obstacle is still tilting is dropped, not queued, so one shake runs
// to its end before another can start. An object without an ObstacleController is ignored; go
// itself must not be null.
void ShakeObstacle(engine::GameObject* go, engine::Vector3 direction) {
  auto* obstacle = go->GetComponent<ObstacleController>();
  if (obstacle && !obstacle->IsTilting()) obstacle->Collide(direction);
}
// Searches upwards from the trigger's object, so a collider on a child of the walker is recognised
// as well.
bool IsWalkerTrigger(engine::Collider* trigger) {
  return trigger->gameObject()->GetComponentInParent<MovementController>() != nullptr;
}
int ShakeEntryCount() { return static_cast<int>(GameController::GameConfigurations().collisionData.size()); }
// The index must lie between 0 and ShakeEntryCount() - 1. A negative one turns into a huge size_t
// in the cast and so fails the same range check in at(). The ease travels as an int, which callers
// cast back.
void ShakeEntry(int index, float& duration, float& offset, int& ease) {
  const CollisionData& entry = GameController::GameConfigurations().collisionData.at(static_cast<size_t>(index));
  duration = entry.duration;
  offset = entry.offset;
  ease = static_cast<int>(entry.easeFunction);
}

void VibrateShort() { GameAudioController::VibrateShort(); }
void PlayObstacleHit() { GameAudioController::PlayObstacleHitAudio(); }
void PlayHornShort(bool boat) {
  if (boat)
    GameAudioController::PlayBoatShortAudio();
  else
    GameAudioController::PlayHornShortAudio();
}
void PlayDrivingAway(bool boat) {
  if (boat)
    GameAudioController::PlayDrivingBoatAwary();
  else
    GameAudioController::PlayDrivingAwayAudio();
}
void PlayFinish() { GameAudioController::PlayFinishAudio(); }
void PlayCoin(float pitch) { GameAudioController::PlayFinalCoinCollect(pitch); }

// The first call finds no pool and creates it; later calls reuse it by name. The result is null
// when there is no pool or the pool gives nothing, so callers must check it.
engine::GameObject* TakeCoin() {
  auto& pools = engine::PoolManager::Get();
  engine::GameObjectPool* pool = pools.GetPool(kCoinPool);
  if (!pool) pool = pools.CreatePool(kCoinPool, kCoinTemplate, kCoinPoolSize);
  engine::GameObject* coin = pool ? pool->Take() : nullptr;
  // The coin is led by its tweens, not by gravity.
  if (coin)
    if (auto* body = coin->GetComponent<engine::Rigidbody>()) {
      // Set on each take, so it holds for new coins and for those that come back from the pool.
      body->isKinematic = true;
      body->useGravity = false;
    }
  return coin;
}
void ReturnCoin(engine::GameObject* coin) {
  // Looks the pool up without creating it: if the pool does not exist, the coin is left as it is.
  if (engine::GameObjectPool* pool = engine::PoolManager::Get().GetPool(kCoinPool)) pool->Return(coin);
}

// The camera controller's camera comes first; the engine's main camera only stands in when there
// is none, so the result can still be null.
engine::Camera* MainCamera() {
  engine::Camera* camera = CameraController::MainCamera();
  return camera ? camera : engine::Camera::main();
}
// Returned by reference, so a caller's "-= 1" spends the charge in the game state itself. The same
// goes for HyalineCharges.
int& ShortenCharges() { return GameController::IsReduceCar; }
int& HyalineCharges() { return GameController::IsHyaline; }
void ResetPropButton(int index) {
  // The false means "not held", which makes the HUD show the add icon again if the prop has uses
  // left. Without a HUD nothing happens.
  if (GameStatesUI* hud = GameStatesUI::Instance()) hud->ResetPropButton(index, false);
}
bool OverlapsOtherCar(MovableController* car) { return LevelObjectsSpawner::judgeXiangJiao(car); }
bool CountdownRunning() { return GameController::isActiveTimeCountDown; }
bool TutorialActive() { return TutorialController::Active(); }
// Only the car of the step may take the step (the car of the last one may still be touched while
// the pointer fades over to the next).
bool TutorialApprove(MovableController* car, engine::Vector2 delta) {
  // The car is compared first, so a swipe on another car is refused without Approve being asked.
  return car == TutorialController::CurrentCar() && TutorialController::Approve(delta);
}
void TutorialNextStep() { TutorialController::NextStep(); }
bool LuckyBoxShown() { return ResultScreens::BoxShown(); }
bool WinStage() { return GameController::WinStage; }
bool StartStage() { return GameController::StartStage; }
bool GameReady() { return GameController::isActive; }
bool LastLevelCleared() { return LevelObjectsSpawner::CheckLevelIsFinish(); }
void CollectLevelCoins() {
  if (EnvironmentController* env = LevelController::Environment) env->CollectCoins();
}
void CountTurnTowardsAdverts() { GameController::TurnsAfterRewardVideo += 1; }
void StartMainGame() { GameController::StartGame_MainType(); }

}  // namespace game::parking
