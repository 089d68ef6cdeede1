#pragma once
// The scenery around the lot: four side pieces, four kerbs, four roads with their end points,
// three parking areas with the patterned material, and the two world-space panels. It stretches
// itself to the size of each level, at once or with a 0.5 s transition, and blends the parking
// pattern in and out.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"

namespace engine {
class Transform;
class Collider;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace game {

class Level;
class EnvironmentStartPanel;
class EnvironmentWinPanel;

/// The environment component (on the environment template's root).
class EnvironmentController : public engine::Component {
 public:
  const char* TypeName() const override { return "EnvironmentController"; }
  void Serialize(engine::Archive& ar) override;
  /// Finds the two panels on the same object.
  void Awake() override;

  // --- Scene references ----------------------------------------------------------------------
  engine::Transform* topEnvironment = nullptr;
  engine::Transform* rightEnvironment = nullptr;
  engine::Transform* bottomEnvironment = nullptr;
  engine::Transform* leftEnvironment = nullptr;
  engine::Transform* parkPanel = nullptr;
  engine::Transform* leftBorder = nullptr;
  engine::Transform* topBorder = nullptr;
  engine::Transform* rightBorder = nullptr;
  engine::Transform* bottomBorder = nullptr;
  engine::Transform* leftRoad = nullptr;
  engine::Transform* topRoad = nullptr;
  engine::Transform* rightRoad = nullptr;
  engine::Transform* bottomRoad = nullptr;
  engine::Transform* leftOutRoadEndPoint = nullptr;
  engine::Transform* bottomRoadEndPoint = nullptr;
  engine::Transform* rightRoadEndPoint = nullptr;
  engine::Transform* topRoadEndPoint = nullptr;
  engine::Transform* bottomParking = nullptr;
  engine::Transform* middleParking = nullptr;
  engine::Transform* topParking = nullptr;
  engine::Transform* topFreeParking = nullptr;
  engine::Transform* bottomFreeParking = nullptr;
  /// The parking pattern: "_Tiling" bays across, "_BlendCoef" 0 pattern, 1 plain ground.
  engine::MaterialRef parkingPatternMaterial;
  /// Length of a pattern blend, seconds.
  float blendDuration = 0.5f;
  /// Where the reward coins are collected.
  engine::Collider* coinsGatherTrigger = nullptr;
  /// The panels found on the same object (the start panel and the level-complete panel).
  ::game::EnvironmentWinPanel* EnvironmentWinPanel = nullptr;
  ::game::EnvironmentStartPanel* EnvironmentStartPanel = nullptr;
  /// Reward state of the level-complete panel: coins to be paid, whether the multiplied rain
  /// runs, coins that have arrived.
  int winAmountOfCoins = 0;
  bool additionalCoinsAnimation = false;
  int collectedAmount = 0;

  // --- Rewards -----------------------------------------------------------------------------------
  /// Opens the level-complete panel for `level` and rains `amountOfCoins` coins onto the lot.
  void ShowWinPanel(const Level& level, int amountOfCoins);
  /// One rain coin has arrived at the gather point.
  void CollectCoin();
  /// The panel's video button: five times the reward for a watched video.
  void GetX3Click();
  /// A release beside the panel's buttons: pays what the panel still owes (at most once in all).
  void CollectCoins();
  /// Pays the reward, hides the panel and opens the lucky box (as the normal button does).
  void GetNormalReward();
  /// Pays what the panel still owes for the normal reward; false when there is no reward to take
  /// now (no panel, or a multiplied reward under way).
  bool TakeNormalReward();
  /// Takes the panel and its coins away without paying (a level start or the way to the menu).
  void CloseWinPanel();
  /// Whether the panel's reward is open (from its rain until the reward has been taken).
  bool RewardOpen() const { return rewardOpen_; }
  /// Coins the panel has paid so far.
  int PaidCoins() const { return paidCoins_; }
  /// Asks for the five-fold coin video of the win (`flag` true) or lose screen.
  void GetMulReward(bool flag);
  /// The multiplier video was watched: the shown screen counts to five times the level's coins
  /// and the total grows by four times them (the screen has paid the first share itself); once
  /// per level end.
  void GetMulRewardSuccess();
  /// The multiplier video was not watched: a toast says so.
  void GetMulRewardFail();

  // --- Layout ----------------------------------------------------------------------------------
  /// Lays everything out for `level` at once; `clear` also lays the start panel out and shows
  /// the plain ground.
  void Init(const Level& level, bool clear);
  /// Copies the layout of another environment (a skin change keeps the board as it is).
  void Init(EnvironmentController* refference);
  /// Stretches to `level` over 0.5 s, then blends the pattern in.
  void NewLevelTransition(const Level& level);
  /// Stretches to a bare size (block mode), fades the start panel out, then blends in.
  void NewLevelTransition(engine::Vector2 Size);
  /// Blends the pattern out to the plain ground.
  void BlendToClear();
  /// The end point of `roadTransform` (the left one for any road not named).
  engine::Vector3 GetFinishPosition(engine::Transform* roadTransform) const;

  /// The start panel's canvas group (the "StartPanel" child), or nullptr.
  engine::ui::CanvasGroup* StartPanelGroup() const;
  /// Sizes the start panel to the lot (its fade stays as it is): the canvas covers it, the title
  /// and the tap line scale with its shorter side.
  void LayOutStartPanel(engine::Vector2 size);
  /// Fades the start panel to `alpha` over `duration` seconds after `delay` seconds.
  void FadeStartPanel(float alpha, float duration, float delay = 0);

  /// The start panel's intro after loading (the camera's opening calls it once).
  void ShowStartPanel();

  /// The value "_BlendCoef" has now (1 when there is no material).
  float BlendCoef() const;
  /// "_Tiling" of the pattern now.
  engine::Vector4 Tiling() const;

 private:
  void CopyStartPanel(const EnvironmentController* other);
  void ApplyLayout(engine::Vector2 size, float depthExtra, bool animate);
  engine::Routine Blend(float from, float to);
  void StartBlend(float from, float to);
  engine::RoutineHandle blendRoutine_;
  int mulRequest_ = 0;  // counts the multiplier videos asked for; only the latest is answered
  // The panel's reward: open from its rain until it is taken; what it has paid; a video asked for.
  void PayOwed();
  void FinishMultipliedRain();
  bool rewardOpen_ = false;
  int paidCoins_ = 0;
  int x3Request_ = 0;  // the same for the panel's video button
};

}  // namespace game
