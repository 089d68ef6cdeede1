// The game state record: its properties, the persistent values in the preference store, the
// shared assets and the one reset point.

#include "game/flow/GameState.h"

#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SettingsStore.h"
#include "game/flow/GameConfigurations.h"
#include "game/flow/GameController.h"
#include "game/level/LevelDatabase.h"

namespace game {

namespace {

// The key is a template argument, so each instantiation is a plain function whose address fits
// StateProperty's Getter pointer, which could not hold a lambda capturing the key. The 0 is the
// fallback handed to the store.
template <SettingsKey K>
int ReadSetting() {
  return engine::SettingsStore::Get<int>(K, 0);
}
template <SettingsKey K>
void WriteSetting(int value) {
  engine::SettingsStore::Set(K, value);
}

// This value is kept in PlayerPrefs under a string key, not under a SettingsKey; reader and writer
// must spell that key alike.
int ReadUnlock() { return engine::PlayerPrefs::GetInt("Unlock_ChallengeLevelId", 0); }
void WriteUnlock(int value) { engine::PlayerPrefs::SetInt("Unlock_ChallengeLevelId", value); }

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const GameConfigurations& DefaultConfigurations() {
  static const GameConfigurations defaults;
  return defaults;
}

}  // namespace

// Reads take the raw field, writes run the event. The event must therefore store into the raw
// field, since assigning to its own property would call it again without end.
StateProperty<bool> GameState::IsStartStage{[] { return isStartStage; }, &GameState::StartStageEvent};
StateProperty<bool> GameState::IsActiveTimeCountDown{[] { return isActiveTimeCountDown; },
                                                     &GameState::IsActiveTimeCountDownEvent};
StateProperty<float> GameState::CurTimeCountDown{[] { return curTimeCountDown; }, &GameState::CurTimeCountDownEvent};
StateProperty<int> GameState::CurStepRemain{[] { return curStepRemain; }, &GameState::CurStepRemainEvent};

// These properties cache nothing and raise no change event. With 10 coins stored, CoinsCount += 5
// reads 10 once and writes 15 once.
StateProperty<int> GameState::CurrentLevelId{&ReadSetting<SettingsKey::CurrentLevelID>,
                                             &WriteSetting<SettingsKey::CurrentLevelID>};
StateProperty<int> GameState::ActualLevelId{&ReadSetting<SettingsKey::ActualLevelID>,
                                            &WriteSetting<SettingsKey::ActualLevelID>};
StateProperty<int> GameState::CarsSkinId{&ReadSetting<SettingsKey::CarSkinID>, &WriteSetting<SettingsKey::CarSkinID>};
StateProperty<int> GameState::EnvironmentSkinId{&ReadSetting<SettingsKey::EnvironmentSkinID>,
                                                &WriteSetting<SettingsKey::EnvironmentSkinID>};
StateProperty<int> GameState::CoinsCount{&ReadSetting<SettingsKey::CoinsCountID>,
                                         &WriteSetting<SettingsKey::CoinsCountID>};
StateProperty<int> GameState::Unlock_ChallengeLevelId{&ReadUnlock, &WriteUnlock};

::game::LevelDatabase& GameState::LevelDatabase() {
  return engine::Runtime::Current().Service<LevelDatabaseService>().database;
}

// The answer switches from the defaults to the controller's own member once instance is set, so a
// reference kept from earlier would go on showing the defaults.
const ::game::GameConfigurations& GameState::GameConfigurations() {
  return instance ? instance->configurations() : DefaultConfigurations();
}

const std::string& GameState::HyalineMaterial() {
  static const std::string fallback = "HyalineCar";
  return instance ? instance->hyalineMaterial : fallback;
}

// Assigns the raw fields, not the properties: writing 0 through CurStepRemain or CurTimeCountDown
// would run their events and report the moves or time as used up. The values repeat the
// initialisers in the header and must change with them.
void GameState::ResetState() {
  instance = nullptr;
  isActive = true;
  isStartStage = false;
  StartStage = false;
  isGameStage = false;
  isReturnActive = true;
  WinStage = false;
  isActiveTimeCountDown = false;
  curTimeCountDown = 0;
  maxTimeCountDown = 600.0f;
  curStepRemain = 0;
  maxStepRemain = 1000;
  getCoinAmount = 0;
  timeCountDownTimer = nullptr;
  IsReduceCar = 0;
  IsHyaline = 0;
  remainingCars = 0;
  levelType = LevelType::main;
  TurnsAfterRewardVideo = 0;
  HadUseTime = 0;
  HadUseStep = 0;
  characterSkinProduct = nullptr;
  environmentSkinProduct = nullptr;
  // Clear leaves the handle counter running, so a handle from before the reset, say 3, is not
  // given out again and a late Remove(3) drops no newer listener.
  StartStageChanged.Clear();
  IsActiveTimeCountDownChanged.Clear();
  CurTimeCountDownChanged.Clear();
  CurStepRemainChanged.Clear();
}

static engine::StaticReset gameStateReset([] { GameState::ResetState(); });

}  // namespace game
