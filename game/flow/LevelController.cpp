// The level lifecycle: building, finishing, replaying and hiding a level on the board.

#include "game/flow/LevelController.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "game/block/Block_LevelController.h"
#include "game/camera/CameraController.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameController.h"
#include "game/flow/GameUIController.h"
#include "game/flow/TimerManager.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/level/LevelPoolHandler.h"
#include "game/parking/MovableController.h"
#include "game/parking/UITouchHandler.h"
#include "game/props/GameStatesUI.h"
#include "game/props/TipUI.h"
#include "game/store/SkinStore.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

REGISTER_COMPONENT(LevelController);

namespace {

// Every level start and every hide moves on a generation; delayed steps of an older one do
// nothing, so a return to the menu cannot reach into the level started after it.
int gGeneration = 0;
// The hide routines of the last HideEnvironment, stopped when a new level starts during them.
std::vector<engine::RoutineHandle> gHideRoutines;

}  // namespace

static engine::StaticReset levelControllerReset([] {
  LevelController::isFinish = false;
  LevelController::instance = nullptr;
  LevelController::Environment = nullptr;
  LevelController::CurrentLevel = nullptr;
  LevelController::replayCoroutine = {};
  ++gGeneration;  // delayed steps from before the reset never match again
  gHideRoutines.clear();
});

void LevelController::Awake() { instance = this; }

void LevelController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

namespace {

// The drag-car tutorial of the first main level (it decides itself whether it is due).
void StartDragCarTutorial() {
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->DragCarTutorialEvent();
}

engine::RoutineHandle StartHere(engine::Routine routine) {
  if (!LevelController::instance) return {};
  return LevelController::instance->StartCoroutine(std::move(routine));
}

// The template of the current environment: the database's for this main index, else the skin's.
std::string EnvironmentTemplate(bool fromDatabase) {
  if (fromDatabase) {
    const std::string* name = GameController::LevelDatabase().GetEnvironmentController(GameController::CurrentLevelId);
    if (name && !name->empty()) return *name;
  }
  const StoreProduct* skin = GameController::environmentSkinProduct;
  return skin ? skin->environmentTemplate : std::string();
}

EnvironmentController* MakeEnvironment(const std::string& templ) {
  if (templ.empty()) {
    engine::Debug::LogError("LevelController: no environment template (no environment skin is selected)");
    return nullptr;
  }
  engine::GameObject* go = engine::Runtime::Current().Instantiate(templ);
  EnvironmentController* env = go ? go->GetComponent<EnvironmentController>() : nullptr;
  if (go && !env) {
    engine::Debug::LogError("LevelController: environment template \"" + templ + "\" has no EnvironmentController");
    engine::Runtime::Current().Destroy(go);
  }
  return env;
}

}  // namespace

void LevelController::Init() {
  Environment = MakeEnvironment(EnvironmentTemplate(true));
  LevelPoolHandler::InitPools();
  isFinish = false;
}

void LevelController::InitLevelWithLogo(const Level* level) {
  CurrentLevel = level;
  if (Environment && level) Environment->Init(*level, true);
  LevelPoolHandler::ReturnEverythingToPool();
}

void LevelController::InitLevel(const Level* level) {
  CurrentLevel = level;
  if (Environment && level) Environment->Init(*level, false);
  LevelPoolHandler::ReturnEverythingToPool();
  LevelObjectsSpawner::SpawnObstacles(true);
  StartHere(LevelObjectsSpawner::SpawnCars(true));
  TutorialController::Init(CurrentLevel);
}

void LevelController::InitLevelWithTransition(int lvID) {
  isFinish = false;
  // No level-complete panel survives a level change.
  if (Environment) Environment->CloseWinPanel();
  UITouchHandler::SetEnabled(false);
  UITouchHandler::CanReplay = true;
  const Level* level = GameController::LevelDatabase().GetLevel(lvID);
  if (!level) {
    // Nothing to build: say so and go back to the menu rather than leave a half-started game.
    engine::Debug::LogError(std::string("没有关卡: ") + LevelTypeName(GameController::levelType) + " " +
                            std::to_string(lvID) + "; 返回主界面");
    GameController::IsActiveTimeCountDown = false;
    GameController::isReturnActive = true;
    GameController::ReturnMainInterface(false);
    return;
  }
  const int generation = ++gGeneration;
  CurrentLevel = level;
  if (Environment) Environment->NewLevelTransition(*level);
  GameController::ResetGame(*level);
  GameController::remainingCars = level->MovableCount();
  engine::Debug::Log("总车数 " + std::to_string(GameController::remainingCars));
  StartHere(LevelObjectsSpawner::SpawnBounceCars());
  StartHere(LevelObjectsSpawner::SpawnBounceObstacles());
  StartHere(LevelObjectsSpawner::SpawnBounceMovement());
  if (GameUIController* menu = UIController::GameUI()) menu->setMainUIBtn(false);
  // The cars stand in the spawner's list from here on (their bounce follows): a level with steps
  // starts its step tutorial (after the in-level buttons, which it changes), and any other level
  // leaves every car free to touch.
  TutorialController::Init(level);
  if (CameraController::Instance()) CameraController::Instance()->ChangeAngleToGamePosition(*level);
  // The early main levels greet the player with the hint banner.
  if (GameController::levelType == LevelType::main && lvID >= 1 && lvID <= 3)
    if (TipUI* tips = TipUI::Instance()) StartHere(tips->ShowTips());
  float delay = LevelObjectsSpawner::GetDelayTime(*level);
  if (GameController::levelType == LevelType::main && GameController::CurrentLevelId == 0) StartDragCarTutorial();
  engine::TweenService::Get().DelayedCall(delay, [generation] {
    if (generation != gGeneration) return;
    UITouchHandler::SetEnabled(true);
    UIController::SetLevel(GameController::CurrentLevelId, true);
    GameController::IsActiveTimeCountDown = true;
    if (GameStatesUI* hud = GameStatesUI::Instance()) hud->IsShowPropButtonEvent(true);
    // Showing the prop buttons enables them: the drag-car tutorial keeps them off while it runs.
    if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->RefreshPropButtons();
  });
}

void LevelController::MovableFinished(MovableController* movable) {
  if (movable) movable->CloseHyline();
  LevelObjectsSpawner::freshHyaline();
  if (isFinish || !GameController::isGameStage) return;
  LevelObjectsSpawner::RemoveCar(movable);
  if (LevelObjectsSpawner::IsMovablesEmpty()) StartHere(GameController::FinishLevel());
}

void LevelController::FinishLevel() {
  UITouchHandler::SetEnabled(false);
  // A skipped level is over: its time running out behind the panel must not lose it.
  GameController::IsActiveTimeCountDown = false;
  StartHere(LevelObjectsSpawner::HideMovement(true));
  StartHere(LevelObjectsSpawner::HideBounceObstacles(true));
  if (Environment) Environment->BlendToClear();
  StartHere(ShowWinPanel(CurrentLevel ? CurrentLevel->MovableCount() : 0));
  if (CurrentLevel && CameraController::Instance())
    CameraController::Instance()->ChangeAngleToMenuPosition(*CurrentLevel);
}

engine::Routine LevelController::ShowWinPanel(int coinsAmount) {
  co_await engine::WaitForSeconds(LevelObjectsSpawner::GetDelayTime());
  engine::Debug::Log("显示关卡完成面板 " + std::to_string(coinsAmount));
  if (Environment && CurrentLevel) Environment->ShowWinPanel(*CurrentLevel, coinsAmount);
}

void LevelController::ReplayLevel() {
  if (GameController::SpendStamina([] { ReplayStart(); })) ReplayStart();
}

void LevelController::ReplayStart() {
  if (GameController::CurrentLevelId != 0 && GameController::levelType != LevelType::challenge)
    replayCoroutine = StartHere(ReplayLevelCoroutine());
  else
    replayCoroutine = StartHere(ReplayLevelCoroutine0());
}

engine::Routine LevelController::ReplayLevelCoroutine0() {
  if (GameStatesUI* hud = GameStatesUI::Instance()) hud->IsShowPropButtonEvent(false);
  GameController::IsActiveTimeCountDown = false;
  StartHere(LevelObjectsSpawner::HideMovement(true));
  co_await LevelObjectsSpawner::HideBounceCars(false);

  GameController::ResetGame(GameController::CurrentLevelId);
  // The cars come back in full, so the count of cars to go does too.
  if (CurrentLevel) GameController::remainingCars = CurrentLevel->MovableCount();
  StartHere(LevelObjectsSpawner::SpawnBounceMovement());
  co_await LevelObjectsSpawner::SpawnBounceCars();
  if (GameStatesUI* hud = GameStatesUI::Instance()) hud->IsShowPropButtonEvent(true);

  TutorialController::Init(CurrentLevel);  // the steps name the cars just rebuilt
  co_await engine::WaitForSeconds(0.5f);
  if (GameUIController* menu = UIController::GameUI()) menu->SetLevelButtonsInteractable(true);
  GameController::IsActiveTimeCountDown = true;
  if (GameController::levelType == LevelType::main) StartDragCarTutorial();
}

engine::Routine LevelController::ReplayLevelCoroutine() {
  GameController::CurrentLevelId = 0;
  GameController::IsActiveTimeCountDown = false;
  engine::Debug::Log("重新开始游戏  ");
  StartHere(LevelObjectsSpawner::HideMovement(true));
  co_await LevelObjectsSpawner::HideBounceCars(false);
  co_await LevelObjectsSpawner::HideBounceObstacles(false);

  InitLevelWithTransition(0);
  co_await engine::WaitForSeconds(0.5f);
  if (GameUIController* menu = UIController::GameUI()) menu->SetLevelButtonsInteractable(true);
  GameController::IsActiveTimeCountDown = true;
  if (GameController::levelType == LevelType::main) StartDragCarTutorial();
}

void LevelController::HideEnvironment() {
  UITouchHandler::SetEnabled(false);
  GameUIController::isBtnUse = false;
  // A replay still under way ends here: it would build its level behind the menu and start
  // the clock there. What it is hiding now is hidden below all the same.
  if (instance && replayCoroutine) instance->StopCoroutine(replayCoroutine);
  replayCoroutine = {};
  const int generation = ++gGeneration;
  float delay = 0;
  gHideRoutines.clear();
  Block_LevelController* board = Block_LevelController::Instance();
  if (GameController::levelType == LevelType::block && board) {
    // The block board hides its own pieces.
    delay = board->getBlockHideTime();
    board->closeLevel();
  } else {
    delay = LevelObjectsSpawner::GetDelayTime();
    gHideRoutines.push_back(StartHere(LevelObjectsSpawner::HideMovement(true)));
    gHideRoutines.push_back(StartHere(LevelObjectsSpawner::HideBounceObstacles(true)));
    gHideRoutines.push_back(StartHere(LevelObjectsSpawner::HideBounceCars(true)));
  }
  engine::Debug::Log("延迟时间   " + std::to_string(delay));
  if (TimerManager* timers = TimerManager::Instance())
    timers->AddTimer(
        [generation] {
          if (generation != gGeneration) return;
          gHideRoutines.clear();
          GameUIController::isBtnUse = true;
          UITouchHandler::SetEnabled(true);
        },
        delay);
  if (Environment) Environment->BlendToClear();
  if (CurrentLevel && CameraController::Instance())
    CameraController::Instance()->ChangeAngleToMenuPosition(*CurrentLevel);
}

void LevelController::CancelPendingHide() {
  ++gGeneration;
  GameUIController::isBtnUse = true;
  if (instance)
    for (auto& h : gHideRoutines)
      if (h) instance->StopCoroutine(h);
  gHideRoutines.clear();
}

void LevelController::ResetEnvironment() {
  engine::Debug::Log("------------------实例化场景");
  EnvironmentController* old = Environment;
  EnvironmentController* fresh = MakeEnvironment(EnvironmentTemplate(false));
  if (!fresh) return;  // the old environment stays
  if (old && (GameController::WinStage || GameController::StartStage))
    fresh->Init(old);
  else if (CurrentLevel)
    fresh->Init(*CurrentLevel, false);
  if (old && old->gameObject()) engine::Runtime::Current().Destroy(old->gameObject());
  Environment = fresh;
}

void LevelController::DestroyLevel() {
  LevelPoolHandler::ReturnEverythingToPool();
  LevelObjectsSpawner::DisableMovables();
}

engine::Vector3 LevelController::GetFinishPosition(engine::Transform* roadTransform) {
  return Environment ? Environment->GetFinishPosition(roadTransform) : engine::Vector3{};
}

bool LevelController::IsOtherFinishingMovableClose(MovableController* current) {
  if (!current) return false;
  const engine::Vector3 finish = GetFinishPosition(current->Road());
  const engine::Vector3 here = current->Position();
  for (MovableController* car : LevelObjectsSpawner::movables) {
    if (!car || car == current || !car->IsFinishing() || car->IsWaitingForOtherCarToPass()) continue;
    if (car->Road() != current->Road()) continue;
    const float d1 = engine::Vector3::Distance(here, finish);
    const float d2 = engine::Vector3::Distance(car->Position(), finish);
    if (d1 > d2 + car->Length()) continue;
    if (engine::Vector3::Distance(here, car->Position()) < (car->Length() + current->Length()) * 0.5f + 10) return true;
  }
  return false;
}

}  // namespace game
