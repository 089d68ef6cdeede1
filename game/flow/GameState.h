#pragma once
// The class-wide state of the running game: stage flags, countdown, moves, coins of the level,
// cars left, prop charges, spent time and moves, the game type and the skins in use, and the
// persistent counters (level indices, coins, skins, unlocked challenge level) that live in the
// preference store. Every part of the game reads and writes it directly, for example
//
//   GameController::CurStepRemain -= 1;           // runs CurStepRemainEvent
//   if (GameController::isGameStage) ...
//   GameController::CoinsCount += 1;              // read from and written to the store at once
//
// Cars, props and data include this header, not GameController.h. The change events run by the
// properties are defined with the controller (GameController.cpp), since they reach the HUD and
// the prop judgement; other code listens to them through the Changed lists below.

#include <functional>
#include <map>
#include <string>

#include "game/level/LevelType.h"

namespace engine {
class Runtime;
}

namespace game {

class GameController;
class GameConfigurations;
class LevelDatabase;
class Timer;
struct StoreProduct;

/// Keys of the typed settings store the game controller owns.
enum class SettingsKey : int {
  CurrentLevelID = 2,
  ActualLevelID = 3,
  CarSkinID = 4,
  EnvironmentSkinID = 5,
  CoinsCountID = 6,
};

/// A class-wide property: reading gives the value, writing runs its setter (a change event or
/// a store write). Compound assignments read, then write once.
template <class T>
class StateProperty {
 public:
  using Getter = T (*)();
  using Setter = void (*)(T);
  constexpr StateProperty(Getter get, Setter set) : get_(get), set_(set) {}
  StateProperty(const StateProperty&) = delete;

  operator T() const { return get_(); }
  T Get() const { return get_(); }
  const StateProperty& operator=(T value) const {
    set_(value);
    return *this;
  }
  const StateProperty& operator+=(T d) const { return *this = get_() + d; }
  const StateProperty& operator-=(T d) const { return *this = get_() - d; }
  const StateProperty& operator++() const { return *this = get_() + 1; }
  const StateProperty& operator--() const { return *this = get_() - 1; }
  void operator++(int) const { *this = get_() + 1; }
  void operator--(int) const { *this = get_() - 1; }

 private:
  Getter get_;
  Setter set_;
};

/// Listeners of one change event, called after the event has done its work.
template <class T>
class ChangeListeners {
 public:
  /// Adds a listener; answers a handle for Remove.
  int Add(std::function<void(T)> fn) {
    listeners_[next_] = std::move(fn);
    return next_++;
  }
  /// Removes a listener; an unknown handle is ignored.
  void Remove(int handle) { listeners_.erase(handle); }
  /// Calls every listener in order of addition (a listener may remove itself or others, and
  /// one added meanwhile waits for the next event). Walks the list without copying it: the
  /// countdown raises its event on every frame.
  void Raise(T value) {
    const int end = next_;
    for (auto it = listeners_.begin(); it != listeners_.end() && it->first < end;) {
      const int h = it->first;
      // Held outside the list while it runs, so that removing itself does not destroy it.
      std::function<void(T)> fn = std::move(it->second);
      if (fn) fn(value);
      auto again = listeners_.find(h);
      if (again != listeners_.end() && !again->second) again->second = std::move(fn);
      it = listeners_.upper_bound(h);
    }
  }
  void Clear() { listeners_.clear(); }

 private:
  std::map<int, std::function<void(T)>> listeners_;
  int next_ = 1;
};

/// The game state record. GameController derives from it, so every field reads as
/// GameController::<field>. StaticReset restores the initial values (every scene load does).
class GameState {
 public:
  // --- Stage flags -----------------------------------------------------------------------------
  /// The one controller component (set by its start step).
  static inline GameController* instance = nullptr;
  /// The menu is ready: a new game may start even if the last level's objects are hidden.
  static inline bool isActive = true;
  static inline bool& IsActive = isActive;
  /// The start panel is up; write IsStartStage to run StartStageEvent.
  static inline bool isStartStage = false;
  static StateProperty<bool> IsStartStage;
  /// The game is in the menu stage (start panel shown or being shown).
  static inline bool StartStage = false;
  /// A level is being played.
  static inline bool isGameStage = false;
  static inline bool& IsGameStage = isGameStage;
  /// ReturnMainInterface may run (cleared while cars hide, a skip or a reward is under way).
  static inline bool isReturnActive = true;
  static inline bool& IsReturnActive = isReturnActive;
  /// The level-complete panel shows its reward buttons.
  static inline bool WinStage = false;

  // --- Countdown and moves ---------------------------------------------------------------------
  /// The countdown runs; write IsActiveTimeCountDown to run IsActiveTimeCountDownEvent.
  static inline bool isActiveTimeCountDown = false;
  static StateProperty<bool> IsActiveTimeCountDown;
  /// Seconds left in the level; write CurTimeCountDown to run CurTimeCountDownEvent.
  static inline float curTimeCountDown = 0;
  static StateProperty<float> CurTimeCountDown;
  /// Time limit of the current level, seconds.
  static inline float maxTimeCountDown = 600.0f;
  /// Moves left; write CurStepRemain to run CurStepRemainEvent.
  static inline int curStepRemain = 0;
  static StateProperty<int> CurStepRemain;
  /// Move limit of the current level.
  static inline int maxStepRemain = 1000;
  /// Coins earned in the current level.
  static inline int getCoinAmount = 0;
  static inline int& GetCoinAmount = getCoinAmount;
  /// The running countdown timer of the timer service, or nullptr.
  static inline Timer* timeCountDownTimer = nullptr;
  /// Charges of the shorten-a-long-car prop still to be applied by a tap.
  static inline int IsReduceCar = 0;
  /// Charges of the transparent-car prop still to be applied by a tap.
  static inline int IsHyaline = 0;
  /// Cars of the level that have not left yet.
  static inline int remainingCars = 0;
  /// Type of the game being played.
  static inline LevelType levelType = LevelType::main;
  /// Turns since the last rewarded video (gate of the interstitial adverts).
  static inline int TurnsAfterRewardVideo = 0;
  /// Seconds spent in the current level.
  static inline float HadUseTime = 0;
  /// Moves spent in the current level.
  static inline int HadUseStep = 0;

  // --- Skins in use --------------------------------------------------------------------------
  /// The car skin in use (a product of the skin store), or nullptr.
  static inline const StoreProduct* characterSkinProduct = nullptr;
  static inline const StoreProduct*& CharacterSkinProduct = characterSkinProduct;
  /// The environment skin in use, or nullptr.
  static inline const StoreProduct* environmentSkinProduct = nullptr;
  static inline const StoreProduct*& EnvironmentSkinProduct = environmentSkinProduct;

  // --- Persistent values (read from and written to the preference store at every use) -------
  /// Index of the current level within its series (settings key CurrentLevelID).
  static StateProperty<int> CurrentLevelId;
  /// Index of the level shown behind the menu (settings key ActualLevelID).
  static StateProperty<int> ActualLevelId;
  /// Id of the selected car skin product (settings key CarSkinID).
  static StateProperty<int> CarsSkinId;
  /// Id of the selected environment skin product (settings key EnvironmentSkinID).
  static StateProperty<int> EnvironmentSkinId;
  /// The player's coin total (settings key CoinsCountID); nothing keeps it from going negative.
  static StateProperty<int> CoinsCount;
  /// Highest challenge level index the player may open (preference "Unlock_ChallengeLevelId").
  static StateProperty<int> Unlock_ChallengeLevelId;

  // --- Shared assets of the controller -----------------------------------------------------------
  /// The level database of the running world (loaded on first use).
  static ::game::LevelDatabase& LevelDatabase();
  /// The tuning values of cars and collisions (the controller's asset, or the defaults).
  static const ::game::GameConfigurations& GameConfigurations();
  /// Name of the material a car wears while it is transparent.
  static const std::string& HyalineMaterial();

  // --- Change events (run by the properties; defined in GameController.cpp) ------------------
  /// Stores the start-stage flags and fades the start panel out (false) or in (true).
  static void StartStageEvent(bool value);
  /// Replaces the countdown timer (true) or removes it (false), then stores the flag.
  static void IsActiveTimeCountDownEvent(bool value);
  /// Stores the time left; at or below zero the level's time is up.
  static void CurTimeCountDownEvent(float value);
  /// Stores the moves left (never below zero); at zero the moves are up.
  static void CurStepRemainEvent(int value);

  /// Listeners run after each change event with the value it stored.
  static inline ChangeListeners<bool> StartStageChanged;
  static inline ChangeListeners<bool> IsActiveTimeCountDownChanged;
  static inline ChangeListeners<float> CurTimeCountDownChanged;
  static inline ChangeListeners<int> CurStepRemainChanged;

  /// Restores every field above to its initial value and drops the listeners (scene loads and
  /// new worlds run it; the persistent values are not touched).
  static void ResetState();
};

}  // namespace game
