#pragma once
// The game controller: the one scene component that moves the game between its stages (menu,
// a level being played, the end of a level, the next level of a series, a replay, the way back
// to the menu). Its state is the class-wide record of GameState; the component itself only
// holds the references set in the scene (level database, configuration asset, light frame,
// transparent-car material).

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "game/flow/GameConfigurations.h"
#include "game/flow/GameState.h"

namespace engine {
class Transform;
}

namespace game {

class Level;

/// The stages of a game and every entry point into them.
class GameController : public engine::Component, public GameState {
 public:
  const char* TypeName() const override { return "GameController"; }
  void Serialize(engine::Archive& ar) override;
  /// Loads the configuration asset named by `gameConfigurations`.
  void Awake() override;
  /// Resets the indices, takes the skins, builds the environment and shows main level 0.
  void Start() override;
  /// Joins the advertising conditions and the store's product-selected event.
  void OnEnable() override;
  /// Leaves both again.
  void OnDisable() override;

  /// The one controller, or nullptr before its start step.
  static GameController* Instance() { return instance; }

  // --- Scene references ----------------------------------------------------------------------
  /// Name of the configuration asset (content/config/<name>.json).
  std::string gameConfigurations = "GameConfigurations";
  /// Child 0: the parking lot's light rig; child 1: the sea's. Exactly one is active.
  engine::Transform* lightFrame = nullptr;
  /// The material of a transparent car.
  std::string hyalineMaterial = "HyalineCar";

  // --- Starting and advancing ------------------------------------------------------------------
  /// Starts a main series at CurrentLevelId.
  static void StartGame_MainType();
  /// Starts challenge level `lv`.
  static void StartGame_ChallengeType(int lv);
  /// Spends stamina, then hands over to the block board.
  static void StartGame_BlockType();
  /// Switches to the boats, the sea environment and the sea lights, then starts 0.6 s later.
  static void StarGame_SeaType();
  /// The common start of a main, challenge or sea game at CurrentLevelId.
  static void StartGame();
  /// Goes on to the next level of the series (or the next block board).
  static void NextLevelNew();
  /// Raises CurrentLevelId by one and starts that level.
  static void CalculateNextLevel();
  /// Replays (the level lifecycle decides what a replay is).
  static void ReplayLevel();
  /// Ends the level at once through the level-complete panel (after a skip video).
  static void SkipLevel();
  /// The routine that ends a won level; the caller starts it on a component of its choice.
  static engine::Routine FinishLevel();
  /// Leaves the level for the menu; ignored while IsReturnActive is false. `flag` changes nothing.
  static void ReturnMainInterface(bool flag = false);
  /// The routine that opens the lucky box after the level-complete panel.
  static engine::Routine TransferToLuckyBox();
  /// Shows level `levelId` of the main series behind the menu (with the start-panel layout
  /// when `withLogo`).
  static void StartLevel(int levelId, bool withLogo);
  /// Resets the per-level state for a level about to be played (every start with transition).
  static void ResetGame(const Level& level);
  /// Resets the per-level state for a same-level replay of level `lv`.
  static void ResetGame(int lv);

  // --- Coins and skins ---------------------------------------------------------------------------
  /// Adds to the coin total.
  static void CollectCoins(int amount);
  /// Takes from the coin total; no lower bound (callers check the balance).
  static void SpendCoins(int amount);
  /// Handler of the store's product-selected event.
  void OnProductSelected(const StoreProduct* product);
  /// Puts a car skin in use and rebuilds the car pools (and the level's cars during play).
  static void SetCarSkin(const StoreProduct* characterSkinProduct);
  /// Puts an environment skin in use: a new environment and new obstacle pools.
  static void SetEnvironmentSkin(const StoreProduct* environmentSkinProduct);

  // --- Results for the win screen --------------------------------------------------------------
  /// Time spent in the level as minutes:seconds.
  static std::string GetFinishLevelTime();
  /// Moves spent in the level, in decimal.
  static std::string GetFinishLevelStepRemain();

  // --- Developer navigation --------------------------------------------------------------------
  /// One level back behind the menu.
  static void PreviousLevel();
  /// Back to level 0 behind the menu.
  static void FirstLevel();
  /// Clears the board, then PreviousLevel.
  static void PrevLevelDev();
  /// Clears the board, then FirstLevel.
  static void FirstLevelDev();

  // --- Adverts -----------------------------------------------------------------------------------
  /// The extra interstitial condition: more than four turns since the last rewarded video.
  bool ExtraInterstitialCondition();

  /// Switches the light rigs: the sea's when `sea`, else the parking lot's.
  static void SetSeaLights(bool sea);
  /// The loaded configuration asset.
  const ::game::GameConfigurations& configurations() const { return configurations_; }

  /// What a return to the menu still has to do after its hide (its delayed steps belong to
  /// `generation`; a start during the hide moves on to the next generation).
  struct PendingReturn {
    int generation = 0;
    bool active = false;
    bool seaRestore = false;
  };
  static PendingReturn& Pending();

  /// Spends one unit of stamina for a start; false (and the lack-of-stamina panel, which runs
  /// `onRestored` after a restoring video) when there is none.
  static bool SpendStamina(std::function<void()> onRestored);

 private:
  static void CancelPendingReturn();
  static void AfterReturnDelay(float delay, std::function<void()> step);
  static void RestoreFromSea();
  static void UseSkin(const StoreProduct* product, bool playersChoice);
  static void ResetLevelState(const Level& level);
  static void HandOverProps(const Level& level);
  // The HUD's offer texts and prop buttons for the level's fresh prop records.
  static void RefreshPropButtons();
  static void ShowHUD(bool value);
  static void StartRecord();
  static void StopRecord();
  static void ShowWinScreen();
  // The level's time or moves have run out: the prop judgement decides what follows.
  static void OnTimeUp();
  static void OnMovesUp();
  static void JudgeProp(int index);
  friend class GameState;
  static void SetTouchInput(bool on);
  static void ResetAudio();
  static bool LevelIsCleared();
  static void ClearSpawnerFinishFlags();
  static engine::RoutineHandle StartOnController(engine::Routine routine);

  static inline bool rememberSkin_ = true;
  ::game::GameConfigurations configurations_;
  int conditionHandle_ = 0;
  int storeHandle_ = 0;
};

}  // namespace game
