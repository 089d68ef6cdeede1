// The automation driver's view of the running game: the game state record, the stage flags,
// the level on the board and what is left of it.

#include "engine/core/DriverRegistry.h"
#include "engine/core/Runtime.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/level/Level.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/store/SkinStore.h"

namespace game {
namespace {

using engine::Json;

// Answers the automation driver's "state" verb with one JSON record built afresh on each call.
// StateOf gathers the static fields of GameController, LevelController and LevelObjectsSpawner,
// with StageName condensing two flags into a word and ProductId reducing a skin to its id. Nothing
// here changes the game, and whatever is absent is reported as null, so the record keeps the same
// top-level keys.
Json ProductId(const StoreProduct* p) { return p ? Json(p->id) : Json(nullptr); }

// Which stage of the game the flags describe.
const char* StageName() {
  // Play is tested first, so it wins when both flags are set. The level-complete panel has no
  // stage of its own: it still reads as "playing", and WinStage tells the two apart.
  if (GameController::isGameStage) return "playing";
  if (GameController::StartStage) return "menu";
  return "loading";
}

Json StateOf() {
  using G = GameController;
  // Stays null until a level is on the board.
  Json level = nullptr;
  // These limits come from the level itself. The top-level maxStepRemain and maxTimeCountDown are
  // the copies made by ResetLevelState, so the two can differ until the next reset.
  if (const Level* l = LevelController::CurrentLevel)
    level = {{"name", l->name},
             {"size", {l->size.x, l->size.y}},
             {"cars", l->MovableCount()},
             {"obstacles", l->ObstaclesCount()},
             {"movements", l->MovementCount()},
             {"maxStepRemain", l->maxStepRemain},
             {"maxTimeCountDown", l->maxTimeCountDown}};
  Json environment = nullptr;
  if (EnvironmentController* e = LevelController::Environment)
    environment = {{"object", e->gameObject() ? e->gameObject()->name : ""},
                   {"blendCoef", e->BlendCoef()},
                   {"tiling", {e->Tiling().x, e->Tiling().y, e->Tiling().z, e->Tiling().w}}};
  // A list whose entries all are pairs starting with a string becomes a JSON object, while the
  // bare numbers in size and tiling become arrays. Get() takes the plain value out of the wrapped
  // fields, and the timer is reported only as present or not.
  return {
      {"stage", StageName()},
      {"controller", G::instance != nullptr},
      {"isActive", G::isActive},
      {"isStartStage", G::isStartStage},
      {"StartStage", G::StartStage},
      {"isGameStage", G::isGameStage},
      {"isReturnActive", G::isReturnActive},
      {"WinStage", G::WinStage},
      {"isActiveTimeCountDown", G::isActiveTimeCountDown},
      {"curTimeCountDown", G::curTimeCountDown},
      {"maxTimeCountDown", G::maxTimeCountDown},
      {"curStepRemain", G::curStepRemain},
      {"maxStepRemain", G::maxStepRemain},
      {"getCoinAmount", G::getCoinAmount},
      {"timeCountDownTimer", G::timeCountDownTimer != nullptr},
      {"IsReduceCar", G::IsReduceCar},
      {"IsHyaline", G::IsHyaline},
      {"remainingCars", G::remainingCars},
      {"levelType", LevelTypeName(G::levelType)},
      {"levelTypeValue", static_cast<int>(G::levelType)},
      {"characterSkinProduct", ProductId(G::characterSkinProduct)},
      {"environmentSkinProduct", ProductId(G::environmentSkinProduct)},
      {"TurnsAfterRewardVideo", G::TurnsAfterRewardVideo},
      {"HadUseTime", G::HadUseTime},
      {"HadUseStep", G::HadUseStep},
      {"CurrentLevelId", G::CurrentLevelId.Get()},
      {"ActualLevelId", G::ActualLevelId.Get()},
      {"CarsSkinId", G::CarsSkinId.Get()},
      {"EnvironmentSkinId", G::EnvironmentSkinId.Get()},
      {"CoinsCount", G::CoinsCount.Get()},
      {"Unlock_ChallengeLevelId", G::Unlock_ChallengeLevelId.Get()},
      {"isFinish", LevelController::isFinish},
      {"carsOnLot", LevelObjectsSpawner::MovablesCount()},
      {"level", level},
      {"environment", environment},
  };
}

REGISTER_DRIVER_VERB("state",
                     "the game state record (stage flags, countdown, moves, coins, cars left, level type, "
                     "skins, level indices) and the level on the board",
                     engine::DriverArgSpec(), [](const engine::DriverArgs&, engine::Runtime&) {
                       // Takes no arguments and ignores the runtime, since the values are reached
                       // through static members.
                       return engine::DriverOk({{"state", StateOf()}});
                     });

}  // namespace
}  // namespace game
