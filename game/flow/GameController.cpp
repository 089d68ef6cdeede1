// The game controller: stages, starts, the finish routine, the return to the menu, the
// countdown, coins, skins and the change events of the game state record.

#include "game/flow/GameController.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/block/BlockModelUI.h"
#include "game/block/Block_LevelController.h"
#include "game/camera/CameraController.h"
#include "game/data/DataManager.h"
#include "game/data/LackOfStrengthUI.h"
#include "game/data/RecordManager.h"
#include "game/data/StrengthUI.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameUIController.h"
#include "game/flow/LevelController.h"
#include "game/flow/ResultScreens.h"
#include "game/flow/TimerManager.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/level/LevelPoolHandler.h"
#include "game/parking/UITouchHandler.h"
#include "game/props/GameStatesUI.h"
#include "game/store/SkinStore.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialUI.h"
#include "platform/ads/InterstitialConditions.h"

namespace game {

REGISTER_COMPONENT(GameController);

namespace {

SkinStore* Store() {
  if (!engine::Runtime::HasCurrent()) return nullptr;
  return &engine::Runtime::Current().Service<SkinStore>();
}

TimerManager* Timers() {
  TimerManager* timers = TimerManager::Instance();
  if (!timers && engine::Runtime::HasCurrent()) {
    // The timer service normally sits in the scene; a scene without one gets it on first use.
    auto* go = engine::Runtime::Current().CreateGameObject("TimerManager");
    timers = go->AddComponent<TimerManager>();
  }
  return timers;
}

// The sea start waits 0.6 s for the lot to turn to sea. Until it has run, that start is the
// game being started: other starts are ignored, and a return to the menu cancels it.
int gSeaStartGeneration = 0;
bool gSeaStartPending = false;

bool SeaStartPending(const char* start) {
  if (gSeaStartPending) engine::Debug::Log(std::string("海洋模式正在开始，忽略 ") + start);
  return gSeaStartPending;
}

}  // namespace

GameController::PendingReturn& GameController::Pending() {
  static PendingReturn pending;
  return pending;
}

void GameController::CancelPendingReturn() {
  PendingReturn& pending = Pending();
  if (!pending.active) return;
  // A start during the last return's hide: the hide must not touch the level about to be built,
  // and the menu steps still due must not undo it. The steps' timers still fire, but as a past
  // generation they do nothing; what the return had still to restore is restored now.
  ++pending.generation;
  pending.active = false;
  LevelController::CancelPendingHide();
  if (pending.seaRestore) RestoreFromSea();
  isReturnActive = true;
  IsActive = true;
  engine::Debug::Log("取消返回主界面的隐藏");
}

void GameController::AfterReturnDelay(float delay, std::function<void()> step) {
  TimerManager* timers = Timers();
  if (!timers) return;
  int generation = Pending().generation;
  timers->AddTimer(
      [generation, step = std::move(step)] {
        if (Pending().generation == generation) step();
      },
      delay);
}

bool GameController::SpendStamina(std::function<void()> onRestored) {
  StrengthUI* stamina = StrengthUI::Instance();
  if (!stamina) return true;  // a scene without the stamina panel (tests, demos) plays free
  return stamina->StartGameByUseStrength(std::move(onRestored));
}

void GameController::StartRecord() {
  if (RecordManager* r = RecordManager::Instance()) r->StartRecord();
}
void GameController::StopRecord() {
  if (RecordManager* r = RecordManager::Instance()) r->StopRecord();
}

void GameController::OnTimeUp() {
  if (levelType == LevelType::block) {
    if (BlockModelUI* hud = BlockModelUI::Instance()) hud->showAddTimePanel(true);
    return;
  }
  JudgeProp(2);
}

void GameController::OnMovesUp() { JudgeProp(0); }

void GameController::JudgeProp(int index) {
  DataManager* data = DataManager::Instance();
  if (!data) {
    engine::Debug::LogError("没有数据管理器：无法判断道具");
    return;
  }
  // True when the judgement used a held prop itself or, with no use left, opened the lose screen.
  if (data->judgeProp(index, true)) return;
  if (GameStatesUI* hud = GameStatesUI::Instance()) {
    if (index == 0)
      hud->IsShowAddStepEvent(true);
    else
      hud->IsShowAddTimeCountDownEvent(true);
  }
}

void GameController::ShowWinScreen() {
  engine::Debug::Log("显示胜利界面");
  ResultScreens::Win(true);
}

void GameController::SetTouchInput(bool on) { UITouchHandler::SetEnabled(on); }

void GameController::ResetAudio() {
  if (GameUIController::Actions().ResetAudio) GameUIController::Actions().ResetAudio();
}

bool GameController::LevelIsCleared() { return LevelObjectsSpawner::CheckLevelIsFinish(); }

void GameController::ClearSpawnerFinishFlags() {
  LevelObjectsSpawner::isFinishCar = false;
  LevelObjectsSpawner::isFinishObstacle = false;
}

void GameController::HandOverProps(const Level& level) {
  if (DataManager* data = DataManager::Instance()) data->PropInfors = level.propInfor();
}

void GameController::RefreshPropButtons() {
  GameStatesUI* hud = GameStatesUI::Instance();
  if (!hud) return;
  hud->PropFrameFresh();
  for (int i = 0; i < DataManager::kPropCount; ++i) hud->ResetPropButton(i, false);
}

void GameController::ShowHUD(bool value) {
  if (GameStatesUI* hud = GameStatesUI::Instance()) hud->ShowPanelEvent(value);
}

engine::RoutineHandle GameController::StartOnController(engine::Routine routine) {
  engine::Component* owner = LevelController::instance ? static_cast<engine::Component*>(LevelController::instance)
                                                       : static_cast<engine::Component*>(instance);
  if (!owner) return {};
  return owner->StartCoroutine(std::move(routine));
}

// The generation only ever grows: timers of a return made before a scene load outlive it (the
// timer service survives loads) and must not match a return made after it.
static engine::StaticReset gameControllerReset([] {
  auto& pending = GameController::Pending();
  pending = {pending.generation + 1, false, false};
  ++gSeaStartGeneration;
  gSeaStartPending = false;
});

void GameController::Serialize(engine::Archive& ar) {
  ar("gameConfigurations", gameConfigurations)("lightFrame", lightFrame)("hyalineMaterial", hyalineMaterial);
}

void GameController::Awake() {
  // Known from creation on, so messages that arrive before the first frame find the scene's
  // references; the start step sets it again as the rules say.
  instance = this;
  if (!gameConfigurations.empty())
    GameConfigurations::Load(engine::Runtime::Current().options().contentDir, gameConfigurations, configurations_);

  // What the stamina panels ask of the flow.
  LackOfStrengthUI::ReturnMainInterfaceCallback = [](bool flag) { ReturnMainInterface(flag); };
  LackOfStrengthUI::NextLevelNewCallback = [] { NextLevelNew(); };
  StrengthUI::CoinsCountSource = [] { return static_cast<int>(CoinsCount); };

  // The entry points by name, for the phone side's messages and the automation driver.
  auto plain = [this](const char* name, void (*fn)()) { RegisterMessage(name, [fn](const std::string&) { fn(); }); };
  plain("StartGame_MainType", &StartGame_MainType);
  plain("StartGame_BlockType", &StartGame_BlockType);
  plain("StarGame_SeaType", &StarGame_SeaType);
  plain("StartGame", &StartGame);
  plain("NextLevelNew", &NextLevelNew);
  plain("ReplayLevel", &ReplayLevel);
  plain("SkipLevel", &SkipLevel);
  plain("PreviousLevel", &PreviousLevel);
  plain("FirstLevel", &FirstLevel);
  plain("PrevLevelDev", &PrevLevelDev);
  plain("FirstLevelDev", &FirstLevelDev);
  RegisterMessage("ReturnMainInterface", [](const std::string&) { ReturnMainInterface(false); });
  RegisterMessage("StartGame_ChallengeType", [](const std::string& arg) {
    char* end = nullptr;
    long lv = std::strtol(arg.c_str(), &end, 10);
    if (arg.empty() || *end != '\0' || lv < 0 || lv > 100000) {
      engine::Debug::LogError("StartGame_ChallengeType: the argument must be a challenge level index, not \"" + arg +
                              "\"");
      return;
    }
    StartGame_ChallengeType(static_cast<int>(lv));
  });
  RegisterMessage("IsStartStage", [](const std::string& arg) {
    if (arg != "true" && arg != "false") {
      engine::Debug::LogError("IsStartStage: the argument must be true or false, not \"" + arg + "\"");
      return;
    }
    IsStartStage = arg == "true";
  });
}

void GameController::OnEnable() {
  auto& rt = engine::Runtime::Current();
  conditionHandle_ =
      rt.Service<platform::InterstitialConditions>().Add([this] { return ExtraInterstitialCondition(); });
  if (SkinStore* store = Store())
    storeHandle_ = store->Subscribe([this](const StoreProduct& p) { OnProductSelected(&p); });
}

void GameController::OnDisable() {
  auto& rt = engine::Runtime::Current();
  if (auto* ads = rt.FindService<platform::InterstitialConditions>()) ads->Remove(conditionHandle_);
  if (auto* store = rt.FindService<SkinStore>()) store->Unsubscribe(storeHandle_);
  conditionHandle_ = storeHandle_ = 0;
}

void GameController::Start() {
  instance = this;
  TurnsAfterRewardVideo = 5;
  CurrentLevelId = 0;
  ActualLevelId = 0;

  // The level lookups read the game type and the skins in use from here on.
  LevelContext::levelType = [] { return levelType; };
  LevelContext::selectedCarSkin = [] { return characterSkinProduct; };
  LevelContext::selectedEnvironmentSkin = [] { return environmentSkinProduct; };

  SkinStore* store = Store();
  const StoreProduct* car = store ? store->SelectedProduct(ProductType::CharacterSkin) : nullptr;
  characterSkinProduct = car && car->type == ProductType::CharacterSkin ? car : nullptr;
  engine::Debug::Log("车辆皮肤 " + std::string(characterSkinProduct ? std::to_string(characterSkinProduct->id) : "无"));
  const StoreProduct* env = store ? store->SelectedProduct(ProductType::EnvironmentSkin) : nullptr;
  environmentSkinProduct = env && env->type == ProductType::EnvironmentSkin ? env : nullptr;

  LevelController::Init();
  StartLevel(ActualLevelId, true);
  IsStartStage = false;
  WinStage = false;
  engine::QualitySettings::vSyncCount = 1;
  CurTimeCountDown = maxTimeCountDown;
  HadUseTime = 0;
  CurStepRemain = maxStepRemain;
  ResetAudio();
}

// --- Change events -------------------------------------------------------------------------------

void GameState::StartStageEvent(bool value) {
  isStartStage = value;
  StartStage = value;
  if (GameUIController* menu = UIController::GameUI()) menu->SetSettingButtonImage(value);
  EnvironmentController* env = LevelController::Environment;
  if (!value) {
    if (env) env->FadeStartPanel(0, 0.5f);
  } else {
    WinStage = false;
    // In once the objects now on the board have been hidden.
    if (env) env->FadeStartPanel(1, 0.5f, LevelObjectsSpawner::GetDelayTime());
  }
  StartStageChanged.Raise(value);
}

void GameState::IsActiveTimeCountDownEvent(bool value) {
  if (timeCountDownTimer) {
    if (TimerManager* timers = TimerManager::Instance()) timers->DeleteTimer(timeCountDownTimer);
    timeCountDownTimer = nullptr;
  }
  if (value) {
    if (TimerManager* timers = Timers()) {
      timeCountDownTimer = timers->AddTimer(
          [] {
            if (curTimeCountDown <= 0) IsActiveTimeCountDown = false;
          },
          0, true,
          [] {
            // Only a level counts down: outside one there is no prop to judge a time-out by.
            if (!isGameStage) return;
            float dt = engine::Time::deltaTime();
            CurTimeCountDown = curTimeCountDown - dt;
            HadUseTime += dt;
          });
    }
  }
  isActiveTimeCountDown = value;
  IsActiveTimeCountDownChanged.Raise(value);
}

void GameState::CurTimeCountDownEvent(float value) {
  curTimeCountDown = value;
  if (value <= 0) {
    engine::Debug::Log("时间到");
    // Only a level in play has the prop records to judge a time-out by.
    if (isGameStage) GameController::OnTimeUp();
  }
  if (GameStatesUI* hud = GameStatesUI::Instance()) hud->ChangeCurTimeCountDown(static_cast<int>(curTimeCountDown));
  CurTimeCountDownChanged.Raise(value);
}

void GameState::CurStepRemainEvent(int value) {
  curStepRemain = value > 0 ? value : 0;
  if (value <= 0 && isGameStage) GameController::OnMovesUp();
  if (GameStatesUI* hud = GameStatesUI::Instance()) hud->ChangeStepRemain(curStepRemain);
  CurStepRemainChanged.Raise(curStepRemain);
}

// --- Starts ----------------------------------------------------------------------------------------

void GameController::StartGame_MainType() {
  if (SeaStartPending("StartGame_MainType")) return;
  CancelPendingReturn();
  levelType = LevelType::main;
  StartGame();
}

void GameController::StartGame_ChallengeType(int lv) {
  if (SeaStartPending("StartGame_ChallengeType")) return;
  CancelPendingReturn();
  levelType = LevelType::challenge;
  CurrentLevelId = lv;
  StartGame();
}

void GameController::StartGame_BlockType() {
  if (SeaStartPending("StartGame_BlockType")) return;
  CancelPendingReturn();
  auto start = [] {
    levelType = LevelType::block;
    engine::Debug::Log("开始方块模式");
    if (Block_LevelController* board = Block_LevelController::Instance())
      board->MianStartLevel();
    else
      engine::Debug::LogError("场景中没有方块棋盘");
  };
  if (SpendStamina(start)) start();
}

void GameController::StarGame_SeaType() {
  if (SeaStartPending("StarGame_SeaType")) return;
  CancelPendingReturn();
  levelType = LevelType::sea;
  if (SkinStore* store = Store()) {
    // The sea's skins are worn for this series only; the player's own choice stays in the store.
    UseSkin(store->GetProduct(11), false);
    UseSkin(store->GetProduct(20), false);
  }
  SetSeaLights(true);
  SetTouchInput(false);
  if (TimerManager* timers = Timers()) {
    const int generation = ++gSeaStartGeneration;
    gSeaStartPending = true;
    timers->AddTimer(
        [generation] {
          if (generation != gSeaStartGeneration) return;
          gSeaStartPending = false;
          StartGame();
        },
        0.6f);
  }
}

void GameController::StartGame() {
  if (SeaStartPending("StartGame")) return;
  CancelPendingReturn();
  ResetAudio();
  if (!isActive && LevelIsCleared()) return;
  ClearSpawnerFinishFlags();
  if (!SpendStamina(nullptr)) return;
  getCoinAmount = 0;
  IsStartStage = false;
  isGameStage = true;
  LevelController::InitLevelWithTransition(CurrentLevelId);
  IsActive = false;
  if (GameStatesUI* hud = GameStatesUI::Instance()) hud->ResetPropButtonClickCount();
}

void GameController::NextLevelNew() {
  if (levelType == LevelType::block) {
    engine::Debug::Log("下一个方块关卡");
    auto next = [] {
      if (Block_LevelController* board = Block_LevelController::Instance()) {
        board->LevelID += 1;
        board->initLevel();
      }
    };
    if (SpendStamina(next)) next();
    return;
  }
  // Between two levels nothing is being hidden: the way home is open again (the level-complete
  // panel shut it while its coins were collected). The win screen of a finished series and the
  // lack-of-stamina panel below must be able to lead home.
  isReturnActive = true;
  // After a skipped last level the series has nowhere to go: it ends on the win screen rather
  // than asking for a level that does not exist (and no stamina is spent for it).
  if (!LevelDatabase().GetLevel(CurrentLevelId + 1, levelType)) {
    engine::Debug::Log("系列已完成 " + std::string(LevelTypeName(levelType)) + " " +
                       std::to_string(CurrentLevelId.Get()));
    IsActiveTimeCountDown = false;
    LevelController::isFinish = true;
    ShowWinScreen();
    return;
  }
  if (SpendStamina(nullptr)) {
    isGameStage = true;
    IsStartStage = false;
    CalculateNextLevel();
    StartRecord();
  } else {
    CurrentLevelId += 1;
  }
}

void GameController::CalculateNextLevel() {
  LevelController::isFinish = false;
  CurrentLevelId += 1;
  LevelController::InitLevelWithTransition(CurrentLevelId);
}

void GameController::ReplayLevel() { LevelController::ReplayLevel(); }

void GameController::SkipLevel() {
  isReturnActive = false;
  StartOnController(LevelObjectsSpawner::HideMovement(true));
  StartOnController(LevelObjectsSpawner::HideBounceCars(true));
  LevelController::FinishLevel();
}

engine::Routine GameController::FinishLevel() {
  LevelController::isFinish = true;
  LevelObjectsSpawner::freshHyaline();
  ShowHUD(false);
  IsActiveTimeCountDown = false;
  StartOnController(LevelObjectsSpawner::HideMovement(true));
  co_await LevelObjectsSpawner::HideBounceObstacles(true);
  co_await engine::WaitForSeconds(0.125f);
  // A return to the menu (or a new level) while the board was hiding: this level's end is over.
  if (!LevelController::isFinish || !isGameStage) co_return;

  const int index = CurrentLevelId;
  switch (levelType) {
    case LevelType::challenge: {
      int count = LevelDatabase().ChallengeLevelsCount();
      if (Unlock_ChallengeLevelId < index + 1) Unlock_ChallengeLevelId = index + 1 < count ? index + 1 : count - 1;
      StopRecord();
      ShowWinScreen();
      break;
    }
    case LevelType::main:
    case LevelType::sea: {
      const int last = levelType == LevelType::main ? 3 : 1;
      if (index == 0) {
        StartOnController(LevelObjectsSpawner::HideBounceCars(true));
        if (TimerManager* timers = Timers()) timers->AddTimer([] { NextLevelNew(); }, 1.0f);
      } else if (index > 0 && index < last) {
        NextLevelNew();
      } else if (index == last) {
        StopRecord();
        ShowWinScreen();
      }
      break;
    }
    case LevelType::block:
    case LevelType::parking:
      break;
  }
}

void GameController::ReturnMainInterface(bool) {
  if (!isReturnActive) return;
  // A sea start still waiting does not follow the player back to the menu (the sea's skins
  // and lights go with the return below).
  ++gSeaStartGeneration;
  gSeaStartPending = false;
  CancelPendingReturn();
  Block_LevelController* board = Block_LevelController::Instance();
  float delay =
      (levelType == LevelType::block && board ? board->getBlockHideTime() : LevelObjectsSpawner::GetDelayTime()) + 0.1f;
  float extra = 0;
  PendingReturn& pending = Pending();
  pending.active = true;

  if (levelType == LevelType::sea) {
    pending.seaRestore = true;
    AfterReturnDelay(delay, [] { RestoreFromSea(); });
    extra = 0.2f;
  }
  LevelController::HideEnvironment();
  levelType = LevelType::main;
  StartStage = true;
  isGameStage = false;
  if (GameUIController::Actions().ShowSettingPanel) GameUIController::Actions().ShowSettingPanel(false);
  SetTouchInput(false);
  if (GameUIController* menu = UIController::GameUI()) {
    menu->setMainUIBtn(true);
    menu->SetLevelText(0, false);
  }

  // Nothing of the level's end stays up over the menu.
  ResultScreens::CloseBox();
  if (LevelController::Environment) LevelController::Environment->CloseWinPanel();
  ResultScreens::Win(false);
  ResultScreens::Lose(false);

  IsActive = false;
  CurrentLevelId = 0;
  ActualLevelId = 0;
  const Level* level = LevelDatabase().GetLevel(0, LevelType::main);
  AfterReturnDelay(delay, [] { IsActive = true; });
  AfterReturnDelay(delay + extra, [level] {
    EnvironmentController* env = LevelController::Environment;
    if (!level || !env) return;
    LevelController::CurrentLevel = level;
    env->NewLevelTransition(*level);
    env->LayOutStartPanel(level->Size());
    env->FadeStartPanel(1, 0.5f);
  });
  AfterReturnDelay(delay, [level] {
    if (level && CameraController::Instance()) CameraController::Instance()->ChangeAngleToMenuPosition(*level);
  });
  AfterReturnDelay(delay + extra, [] { Pending().active = false; });
  ShowHUD(false);
  // The tutorials end with the level they belong to (the drag-car one is not marked done).
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->CancelDragCarTutorial();
  if (TutorialUI* hand = TutorialUI::Instance()) hand->ShowDragCarTutorialEvent(false);
  TutorialController::Init(nullptr);
  engine::Debug::Log("返回主界面");
}

engine::Routine GameController::TransferToLuckyBox() {
  co_await engine::WaitForSeconds(1.5f);
  WinStage = false;
  // The player went back to the menu meanwhile: that level's end is over, and a lucky box over
  // the menu would start the next level from there.
  if (!isGameStage) co_return;
  engine::Debug::Log("打开幸运宝箱");
  if (auto& open = ResultScreens::Get().ShowLuckyBox)
    StartOnController(open(true, 1.0f));
  else
    engine::Debug::LogError("结算界面未接入：LuckyBoxUI");
}

void GameController::StartLevel(int levelId, bool withLogo) {
  const Level* level = LevelDatabase().GetLevel(levelId);
  if (!level) {
    engine::Debug::LogError("没有关卡 " + std::to_string(levelId) + " (" + LevelTypeName(levelType) + ")");
    return;
  }
  if (withLogo)
    LevelController::InitLevelWithLogo(level);
  else
    LevelController::InitLevel(level);
  if (CameraController::Instance()) CameraController::Instance()->Init(*level);
}

void GameController::ResetGame(const Level& level) {
  engine::Debug::Log("初始化游戏数据   " + level.name);
  ResetLevelState(level);
  ShowHUD(true);
  HandOverProps(level);
  RefreshPropButtons();
}

void GameController::ResetGame(int lv) {
  // A replay plays the level on the board, even when the day has changed since it was picked.
  const Level* level = LevelController::CurrentLevel;
  if (!level || lv != CurrentLevelId) level = LevelDatabase().GetLevel(lv);
  if (!level) {
    engine::Debug::LogError("没有关卡 " + std::to_string(lv));
    return;
  }
  engine::Debug::Log("重新关卡   " + level->name);
  ResetLevelState(*level);
  ShowHUD(true);
  HandOverProps(*level);
}

void GameController::ResetLevelState(const Level& level) {
  maxTimeCountDown = level.MaxTimeCountDown();
  maxStepRemain = level.MaxStepRemain();
  CurTimeCountDown = maxTimeCountDown;
  HadUseTime = 0;
  HadUseStep = 0;
  CurStepRemain = maxStepRemain;
  IsReduceCar = 0;
  IsHyaline = 0;
  getCoinAmount = 0;
}

// --- Coins and skins -------------------------------------------------------------------------------

void GameController::CollectCoins(int amount) { CoinsCount += amount; }

void GameController::SpendCoins(int amount) { CoinsCount -= amount; }

void GameController::OnProductSelected(const StoreProduct* product) { UseSkin(product, true); }

void GameController::UseSkin(const StoreProduct* product, bool playersChoice) {
  if (!product) return;
  rememberSkin_ = playersChoice;
  if (product->type == ProductType::EnvironmentSkin && !product->environmentTemplate.empty())
    SetEnvironmentSkin(product);
  else if (product->type == ProductType::CharacterSkin && !product->carTemplates.empty())
    SetCarSkin(product);
  rememberSkin_ = true;
}

void GameController::SetCarSkin(const StoreProduct* p) {
  characterSkinProduct = p;
  if (p && rememberSkin_) CarsSkinId = p->id;
  // Whether the lot holds cars is asked before the pools go: their cars leave the list with them.
  bool hadCars = !LevelObjectsSpawner::IsMovablesEmpty();
  LevelPoolHandler::DeleteMovablesPools();
  LevelPoolHandler::InitMovablePools();
  if (!StartStage && hadCars) StartOnController(LevelObjectsSpawner::SpawnCars(true));
}

void GameController::SetEnvironmentSkin(const StoreProduct* p) {
  environmentSkinProduct = p;
  if (p && rememberSkin_) EnvironmentSkinId = p->id;
  LevelController::ResetEnvironment();
  LevelPoolHandler::DeleteObstaclePools();
  LevelPoolHandler::InitObstaclePools();
  if (!StartStage && !LevelObjectsSpawner::IsMovablesEmpty()) LevelObjectsSpawner::SpawnObstacles(true);
}

void GameController::RestoreFromSea() {
  Pending().seaRestore = false;
  SetSeaLights(false);
  SkinStore* store = Store();
  if (store) {
    // Back to the player's own selection (the sea series never stored its skins as the choice).
    const StoreProduct* env = store->SelectedProduct(ProductType::EnvironmentSkin);
    UseSkin(env ? env : store->GetProduct(10), true);
    UseSkin(store->SelectedProduct(ProductType::CharacterSkin), true);
  }
  const Level* level = LevelDatabase().GetLevel(0, LevelType::main);
  if (LevelController::Environment && level) LevelController::Environment->Init(*level, true);
}

void GameController::SetSeaLights(bool sea) {
  engine::Transform* frame = instance ? instance->lightFrame : nullptr;
  if (!frame || frame->childCount() < 2) return;
  frame->GetChild(0)->gameObject()->SetActive(!sea);
  frame->GetChild(1)->gameObject()->SetActive(sea);
}

// --- Results ---------------------------------------------------------------------------------------

std::string GameController::GetFinishLevelTime() {
  int seconds = static_cast<int>(HadUseTime);
  std::string s = std::to_string(seconds % 60);
  if (s.size() < 2) s = "0" + s;
  return std::to_string(seconds / 60) + ":" + s;
}

std::string GameController::GetFinishLevelStepRemain() { return std::to_string(HadUseStep); }

// --- Developer navigation --------------------------------------------------------------------------

void GameController::PreviousLevel() {
  if (ActualLevelId > 0) {
    ActualLevelId -= 1;
    CurrentLevelId = ActualLevelId.Get();
  }
  StartLevel(ActualLevelId, StartStage);
}

void GameController::FirstLevel() {
  ActualLevelId = 0;
  CurrentLevelId = 0;
  StartLevel(0, StartStage);
}

void GameController::PrevLevelDev() {
  LevelController::DestroyLevel();
  PreviousLevel();
}

void GameController::FirstLevelDev() {
  LevelController::DestroyLevel();
  FirstLevel();
}

bool GameController::ExtraInterstitialCondition() {
  if (TurnsAfterRewardVideo > 4) return true;
  engine::Debug::Log("[AdsManager]: Custom condition - TurnsAfterRewardVideo <= 4");
  return false;
}

}  // namespace game
