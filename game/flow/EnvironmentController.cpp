// The environment's layout for a lot size, its transitions and the parking pattern's blend.

#include "game/flow/EnvironmentController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/GameAudioController.h"
#include "game/data/RecordManager.h"
#include "game/flow/CoinsRain.h"
#include "game/flow/EnvironmentStartPanel.h"
#include "game/flow/EnvironmentWinPanel.h"
#include "game/flow/GameController.h"
#include "game/flow/ResultScreens.h"
#include "game/level/Level.h"
#include "game/parking/UITouchHandler.h"
#include "platform/bridge/ADManager.h"
#include "ui/core/LTToastManager.h"

namespace game {

REGISTER_COMPONENT(EnvironmentController);

namespace {

// The pattern's two shader values, named once.
const std::string kTiling = "_Tiling";
// 1 stands for the cleared state and 0 for its opposite: Init sets the value at once,
// NewLevelTransition blends from 1 to 0 and BlendToClear from 0 to 1.
const std::string kBlendCoef = "_BlendCoef";
constexpr float kTransition = 0.5f;

}  // namespace

void EnvironmentController::Serialize(engine::Archive& ar) {
  ar("topEnvironment", topEnvironment)("rightEnvironment", rightEnvironment)("bottomEnvironment", bottomEnvironment)(
      "leftEnvironment", leftEnvironment)("parkPanel", parkPanel);
  ar("leftBorder", leftBorder)("topBorder", topBorder)("rightBorder", rightBorder)("bottomBorder", bottomBorder);
  ar("leftRoad", leftRoad)("topRoad", topRoad)("rightRoad", rightRoad)("bottomRoad", bottomRoad);
  ar("leftOutRoadEndPoint", leftOutRoadEndPoint)("bottomRoadEndPoint", bottomRoadEndPoint)(
      "rightRoadEndPoint", rightRoadEndPoint)("topRoadEndPoint", topRoadEndPoint);
  ar("bottomParking", bottomParking)("middleParking", middleParking)("topParking", topParking)(
      "topFreeParking", topFreeParking)("bottomFreeParking", bottomFreeParking);
  ar("parkingPatternMaterial", parkingPatternMaterial)("blendDuration", blendDuration)("coinsGatherTrigger",
                                                                                       coinsGatherTrigger);
  ar("winAmountOfCoins", winAmountOfCoins)("additionalCoinsAnimation", additionalCoinsAnimation)("collectedAmount",
                                                                                                 collectedAmount);
}

void EnvironmentController::Awake() {
  // The panels' own components; one that is not on the object leaves its steps skipped.
  EnvironmentStartPanel = gameObject()->GetComponent<::game::EnvironmentStartPanel>();
  EnvironmentWinPanel = gameObject()->GetComponent<::game::EnvironmentWinPanel>();
}

// Derives the whole layout from the lot's width S and depth D, with the lot's corner at the
// origin. The jump and the animated move share the same targets, so both end in the same layout.
// Transforms that are not set are skipped.
void EnvironmentController::ApplyLayout(engine::Vector2 size, float depthExtra, bool animate) {
  const float S = size.x, D = size.y;
  auto& tweens = engine::TweenService::Get();
  auto place = [&](engine::Transform* t, engine::Vector3 to) {
    if (!t) return;
    if (animate)
      tweens.DOMove(t, to, kTransition).SetEase(engine::Ease::InOutSine);
    else
      t->SetPosition(to);
  };
  auto placeLocal = [&](engine::Transform* t, engine::Vector3 to) {
    if (!t) return;
    if (animate)
      tweens.DOLocalMove(t, to, kTransition).SetEase(engine::Ease::InOutSine);
    else
      t->SetLocalPosition(to);
  };
  auto scale = [&](engine::Transform* t, engine::Vector3 to) {
    if (!t) return;
    if (animate)
      tweens.DOScale(t, to, kTransition).SetEase(engine::Ease::InOutSine);
    else
      t->SetLocalScale(to);
  };

  // The surroundings stand 5 units outside the lot: for 12 by 16 the top one is at z = 21, the
  // right one at x = 17 and the bottom one at z = -5.
  place(topEnvironment, {0, 0, D + 5});
  place(rightEnvironment, {S + 5, 0, D});
  place(bottomEnvironment, {S, 0, -5});
  // The side borders keep their own local x and are only centred along the depth; the top border
  // does the same with its z and the width.
  if (leftBorder) placeLocal(leftBorder, {leftBorder->localPosition().x, 0, D * 0.5f});
  if (rightBorder) placeLocal(rightBorder, {rightBorder->localPosition().x, 0, D * 0.5f});
  if (topBorder) placeLocal(topBorder, {S * 0.5f, 0, topBorder->localPosition().z});
  // The bottom kerb sits on a turned anchor, so the lot's width runs along its local z.
  if (bottomBorder) placeLocal(bottomBorder, {bottomBorder->localPosition().x, 0, S * 0.5f});
  // Each border is 1.5 units shorter than its side, so a depth of 16 gives a length of 14.5.
  scale(leftBorder, {D - 1.5f, 1, 1});
  scale(rightBorder, {D - 1.5f, 1, 1});
  scale(topBorder, {S - 1.5f, 1, 1});
  scale(bottomBorder, {S - 1.5f, 1, 1});
  // The roads are anchored a quarter unit outside the lot's edges, and the parking strips below
  // repeat the same offset in x.
  place(topRoad, {-0.25f, 0, D + 0.25f});
  place(rightRoad, {S + 0.25f, 0, D + 0.25f});
  place(bottomRoad, {S + 0.25f, 0, -0.25f});
  place(bottomParking, {S + 0.25f, 0, 4.75f});
  place(middleParking, {-0.25f, 0.01f, 4.73f});
  place(topParking, {-0.25f, 0, D - 4.75f});
  scale(bottomParking, {S + 0.5f, 1, 5});
  scale(topParking, {S + 0.5f, 1, 5});
  // The middle strip fills what the two outer ones leave, 4.75 units each. For D = 16 and an extra
  // of 0.04 its depth is 6.54; counted from its anchor at 4.73 that reaches 11.27, just past the
  // top strip's anchor at 11.25. Lots of 9.5 or less get only the extra, so the scale does not
  // turn negative.
  scale(middleParking, {S + 0.5f, 1, D > 9.5f ? D - 9.5f + depthExtra : depthExtra});
  if (parkingPatternMaterial) {
    // Only whole bays of 3 units count: a width of 14.9 becomes 14 and then 4 bays.
    int bays = static_cast<int>(std::floor(S)) / 3;
    parkingPatternMaterial->SetVector(kTiling, {static_cast<float>(bays), 1, 0, 0});
  }
}

void EnvironmentController::Init(const Level& level, bool clear) {
  engine::Debug::Log("初始化场景 1");
  ApplyLayout(level.Size(), 0.04f, false);
  // A blend still running would write its own value in the next frame and undo the one set here.
  if (blendRoutine_) StopCoroutine(blendRoutine_);
  if (parkingPatternMaterial) parkingPatternMaterial->SetFloat(kBlendCoef, clear ? 1.0f : 0.0f);
  if (clear) {
    if (EnvironmentStartPanel)
      EnvironmentStartPanel->Init(level, false);
    else
      LayOutStartPanel(level.Size());
  }
}

// Takes over the other environment's values as they stand, even halfway through a transition,
// instead of computing them from a level. The left surroundings and the left road are not copied
// because ApplyLayout does not move them either.
void EnvironmentController::Init(EnvironmentController* refference) {
  if (!refference) return;
  // The borders were laid out in local space, so they are copied in local space; the strips, roads
  // and surroundings use world positions.
  auto copyLocal = [](engine::Transform* to, const engine::Transform* from) {
    if (!to || !from) return;
    to->SetLocalPosition(from->localPosition());
    to->SetLocalScale(from->localScale());
  };
  auto copyPosition = [](engine::Transform* to, const engine::Transform* from) {
    if (to && from) to->SetPosition(from->position());
  };
  copyLocal(leftBorder, refference->leftBorder);
  copyLocal(rightBorder, refference->rightBorder);
  copyLocal(topBorder, refference->topBorder);
  copyLocal(bottomBorder, refference->bottomBorder);
  for (auto [to, from] :
       {std::pair{bottomParking, refference->bottomParking}, std::pair{middleParking, refference->middleParking},
        std::pair{topParking, refference->topParking}}) {
    copyPosition(to, from);
    if (to && from) to->SetLocalScale(from->localScale());
  }
  if (parkingPatternMaterial && refference->parkingPatternMaterial) {
    // Tiling and blend travel together, so this pattern shows the same number of bays at the same
    // stage of the blend.
    parkingPatternMaterial->SetVector(kTiling, refference->parkingPatternMaterial->GetVector(kTiling));
    parkingPatternMaterial->SetFloat(kBlendCoef, refference->parkingPatternMaterial->GetFloat(kBlendCoef));
  }
  copyPosition(topEnvironment, refference->topEnvironment);
  copyPosition(rightEnvironment, refference->rightEnvironment);
  copyPosition(bottomEnvironment, refference->bottomEnvironment);
  copyPosition(topRoad, refference->topRoad);
  copyPosition(rightRoad, refference->rightRoad);
  copyPosition(bottomRoad, refference->bottomRoad);
  CopyStartPanel(refference);
  if (EnvironmentWinPanel && refference->EnvironmentWinPanel)
    EnvironmentWinPanel->Init(refference->EnvironmentWinPanel);
}

void EnvironmentController::CopyStartPanel(const EnvironmentController* other) {
  // When both sides have the panel component it does the copying itself; the lookup by child name
  // below is for environments without it.
  if (EnvironmentStartPanel && other->EnvironmentStartPanel) {
    EnvironmentStartPanel->Init(other->EnvironmentStartPanel);
    return;
  }
  // The start panel as the other environment shows it: shown or not, its size, its fade, and
  // the sizes of its title and tap line.
  engine::Transform* mine = transform()->Find("StartPanel");
  engine::Transform* theirs = other->transform()->Find("StartPanel");
  if (!mine || !theirs) return;
  mine->gameObject()->SetActive(theirs->gameObject()->activeSelf());
  auto copyRect = [](engine::Transform* to, engine::Transform* from) {
    // The cast of a null pointer gives null, so a child that is missing on either side is skipped
    // here without a test of its own.
    auto* a = dynamic_cast<engine::ui::RectTransform*>(to);
    auto* b = dynamic_cast<engine::ui::RectTransform*>(from);
    if (!a || !b) return;
    a->SetSizeDelta(b->sizeDelta());
    a->SetAnchoredPosition(b->anchoredPosition());
    auto* ta = to->gameObject()->GetComponent<engine::ui::Text>();
    auto* tb = from->gameObject()->GetComponent<engine::ui::Text>();
    if (ta && tb) ta->fontSize = tb->fontSize;
  };
  copyRect(mine, theirs);
  for (const char* child : {"Title", "TapToPlay"}) copyRect(mine->Find(child), theirs->Find(child));
  if (auto* group = StartPanelGroup())
    if (auto* source = other->StartPanelGroup()) group->alpha = source->alpha;
}

void EnvironmentController::NewLevelTransition(const Level& level) {
  engine::Debug::Log("初始化场景 0");
  // The layout moves over `kTransition` while the pattern blends over `blendDuration`; the two run
  // side by side and need not end together.
  ApplyLayout(level.Size(), 0.05f, true);
  StartBlend(1, 0);
}

void EnvironmentController::NewLevelTransition(engine::Vector2 Size) {
  engine::Debug::Log("初始化场景 0");
  ApplyLayout(Size, 0.05f, true);
  // This overload also fades the start panel out, which the one taking a level leaves alone.
  FadeStartPanel(0, blendDuration);
  StartBlend(1, 0);
}

void EnvironmentController::BlendToClear() { StartBlend(0, 1); }

void EnvironmentController::StartBlend(float from, float to) {
  // On an inactive object no blend is started and the pattern keeps its present value.
  if (!gameObject() || !gameObject()->activeInHierarchy()) return;
  // A new blend takes over from one still running, so the two never fight over the value.
  if (blendRoutine_) StopCoroutine(blendRoutine_);
  blendRoutine_ = StartCoroutine(Blend(from, to));
}

// Writes the value once per frame after a first frame of waiting. Going from 1 to 0 over 0.5 s,
// 0.25 s in gives 0.5.
engine::Routine EnvironmentController::Blend(float from, float to) {
  co_await engine::NextFrame{};
  float t = 0;
  while (true) {
    t += engine::Time::deltaTime();
    // Leaving before the write keeps the value from overshooting, and the line after the loop sets
    // the exact end. A duration of 0 goes straight there.
    if (t >= blendDuration) break;
    if (parkingPatternMaterial) parkingPatternMaterial->SetFloat(kBlendCoef, from + (t / blendDuration) * (to - from));
    co_await engine::NextFrame{};
  }
  if (parkingPatternMaterial) parkingPatternMaterial->SetFloat(kBlendCoef, to);
}

// The road is recognised by identity with this environment's own transforms. Null or an unknown
// road counts as the left one, and an end point that is not set gives the origin.
engine::Vector3 EnvironmentController::GetFinishPosition(engine::Transform* roadTransform) const {
  engine::Transform* end = leftOutRoadEndPoint;
  if (roadTransform && roadTransform == bottomRoad)
    end = bottomRoadEndPoint;
  else if (roadTransform && roadTransform == rightRoad)
    end = rightRoadEndPoint;
  else if (roadTransform && roadTransform == topRoad)
    end = topRoadEndPoint;
  return end ? end->position() : engine::Vector3{};
}

engine::ui::CanvasGroup* EnvironmentController::StartPanelGroup() const {
  engine::Transform* panel = transform()->Find("StartPanel");
  return panel ? panel->gameObject()->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

void EnvironmentController::LayOutStartPanel(engine::Vector2 size) {
  if (EnvironmentStartPanel) {
    EnvironmentStartPanel->Init(size, true);
    return;
  }
  engine::Transform* panel = transform()->Find("StartPanel");
  auto* rect = panel ? dynamic_cast<engine::ui::RectTransform*>(panel) : nullptr;
  if (!rect) return;
  // One lot unit is 100 panel units, so a lot of 12 by 16 gives a panel of 1200 by 1600.
  rect->SetSizeDelta({size.x * 100, size.y * 100});
  // The texts follow the shorter side, so they keep their proportions on long lots. For a side of
  // 12 the title box is 960 by 480 at offset 144 with font size 153; the tap line is 960 by 192 at
  // -192 with size 120. Fractions of a font size are cut off.
  const float side = std::min(size.x, size.y);
  auto layText = [&](const char* name, engine::Vector2 box, float offsetY, int fontSize) {
    engine::Transform* t = panel->Find(name);
    auto* r = t ? dynamic_cast<engine::ui::RectTransform*>(t) : nullptr;
    if (!r) return;
    r->SetSizeDelta(box);
    r->SetAnchoredPosition({0, offsetY});
    if (auto* text = t->gameObject()->GetComponent<engine::ui::Text>()) text->fontSize = fontSize;
  };
  engine::Vector2 title{80 * side, 40 * side}, line{80 * side, 16 * side};
  layText("Title", title, 12 * side, static_cast<int>(title.y * 0.32f));
  layText("TapToPlay", line, -16 * side, static_cast<int>(line.y / 200 * 126));
}

// Chooses one of three ways. With the component, an alpha of 0 or less goes to its FadeOut, which
// takes no delay, and a higher one to its own coroutine, which is given no target alpha. Without
// the component, or when a fade-in is asked of an inactive object, the canvas group is tweened
// directly.
void EnvironmentController::FadeStartPanel(float alpha, float duration, float delay) {
  if (EnvironmentStartPanel && alpha <= 0) {
    EnvironmentStartPanel->FadeOut(duration);
    return;
  }
  if (EnvironmentStartPanel && gameObject()->activeInHierarchy()) {
    EnvironmentStartPanel->StartCoroutine(EnvironmentStartPanel->FadeInlate(duration, delay));
    return;
  }
  engine::ui::CanvasGroup* group = StartPanelGroup();
  if (!group) return;
  // An earlier fade on the same group would keep writing its alpha alongside the new one.
  engine::TweenService::Get().KillTarget(group);
  engine::ui::DOFade(group, alpha, duration).SetDelay(delay);
}

void EnvironmentController::ShowStartPanel() {
  if (EnvironmentStartPanel) EnvironmentStartPanel->ShowStartPanel();
}

// Without a material the answer is 1, the value of the cleared state.
float EnvironmentController::BlendCoef() const {
  return parkingPatternMaterial ? parkingPatternMaterial->GetFloat(kBlendCoef) : 1.0f;
}

engine::Vector4 EnvironmentController::Tiling() const {
  return parkingPatternMaterial ? parkingPatternMaterial->GetVector(kTiling) : engine::Vector4{};
}

// --- Rewards ---------------------------------------------------------------------------------------

void EnvironmentController::GetMulReward(bool flag) {
  (void)flag;
  // The latest press is the one answered (the bridge keeps one pair of callbacks); a video that
  // ends in an error answers nothing, and the button still works afterwards.
  const int request = ++mulRequest_;
  // Both callbacks test this reference before they read `mulRequest_`, which belongs to a
  // component that may be gone when the video ends.
  engine::Ref<engine::GameObject> self(gameObject());
  platform::ADManager::Get()->WatchAD(
      [this, self, request] {
        if (self && request == mulRequest_) GetMulRewardSuccess();
      },
      [this, self, request] {
        if (self && request == mulRequest_) GetMulRewardFail();
      },
      "", "", "");
}

void EnvironmentController::GetMulRewardSuccess() {
  // One multiplied reward per level end, however many answers arrive.
  auto& screens = ResultScreens::Get();
  // Equal numbers mean that this level end has already been multiplied; the mark is set before any
  // payment, so a repeated answer stops here.
  if (screens.multipliedLevelEnd == screens.levelEnd) return;
  screens.multipliedLevelEnd = screens.levelEnd;
  // The amount is read once up front because `getCoinAmount` is overwritten further down.
  const int a = GameController::getCoinAmount;
  if (screens.WinPanelShown && screens.WinPanelShown()) {
    if (screens.WinCollectCoin) screens.WinCollectCoin(5 * a);
    if (screens.SetWinMulButtonActive) screens.SetWinMulButtonActive(false);
  } else {
    if (screens.LoseCollectCoin) screens.LoseCollectCoin(5 * a);
    if (screens.SetLoseMulButtonActive) screens.SetLoseMulButtonActive(false);
  }
  // With a base of 10 the panel's hook was given 50, the base included, while 40 are recorded and
  // collected here.
  GameController::getCoinAmount = 4 * a;
  GameController::CollectCoins(4 * a);
}

void EnvironmentController::GetMulRewardFail() {
  if (ui::LTToastManager* toasts = ui::LTToastManager::Instance())
    toasts->ShowToast("取消看视频获得奖励", engine::Color{0, 0, 0, 1}, engine::Color{1, 1, 1, 1}, 0.5f, 2.0f);
}

// --- The level-complete panel's reward ---------------------------------------------------------------

void EnvironmentController::ShowWinPanel(const Level& level, int amountOfCoins) {
  if (RecordManager* record = RecordManager::Instance()) record->StopRecord();
  UITouchHandler::SetEnabled(false);
  additionalCoinsAnimation = false;
  // The counters start over before the rain, since CollectCoin compares them for each coin that
  // arrives.
  collectedAmount = 0;
  winAmountOfCoins = amountOfCoins;
  rewardOpen_ = true;
  paidCoins_ = 0;
  // A video still running from an earlier level end now carries an old number, so its answer is
  // ignored.
  ++x3Request_;
  if (EnvironmentWinPanel) {
    EnvironmentWinPanel->isGetMulReward = false;
    EnvironmentWinPanel->Show(level);
    // The coins steer towards this trigger, so it is moved to the panel's gather point before the
    // first one is thrown.
    if (coinsGatherTrigger) coinsGatherTrigger->transform()->SetPosition(EnvironmentWinPanel->CoinGatherPoint());
  }
  CoinsRain::RainCoins(winAmountOfCoins);
  engine::Debug::Log("获得" + std::to_string(amountOfCoins) + "金币");
  // A lot without cars has no coin to wait for.
  if (winAmountOfCoins <= 0 && EnvironmentWinPanel) EnvironmentWinPanel->ShowButtons();
}

void EnvironmentController::CollectCoin() {
  // A coin still in the air when the panel was left behind counts for nothing.
  if (!rewardOpen_ || collectedAmount >= winAmountOfCoins) return;
  collectedAmount += 1;
  // The argument climbs with the share collected: of 10 coins the first gives 0.80 and the last
  // 1.25. The test above ensures that the divisor is greater than 0.
  GameAudioController::PlayFinalCoinCollect(0.75f + 0.5f * static_cast<float>(collectedAmount) /
                                                        static_cast<float>(winAmountOfCoins));
  if (EnvironmentWinPanel) EnvironmentWinPanel->SetCount(collectedAmount);
  if (ResultScreens::Get().WinCollectCoin) ResultScreens::Get().WinCollectCoin(collectedAmount);
  // Only the coin that completes the target goes further. After the first rain that brings up the
  // buttons; after the multiplied one it closes the reward.
  if (collectedAmount != winAmountOfCoins) return;
  if (additionalCoinsAnimation)
    FinishMultipliedRain();
  else if (EnvironmentWinPanel)
    EnvironmentWinPanel->ShowButtons();
}

// Ends the multiplied reward: touch comes back, the rest is paid, the panel is hidden and the
// lucky box follows. Clearing `rewardOpen_` makes later coins and presses count for nothing.
void EnvironmentController::FinishMultipliedRain() {
  UITouchHandler::SetEnabled(true);
  PayOwed();
  rewardOpen_ = false;
  if (EnvironmentWinPanel) {
    EnvironmentWinPanel->HideWinCanvas();
    EnvironmentWinPanel->isGetMulReward = false;
  }
  StartCoroutine(GameController::TransferToLuckyBox());
}

// `paidCoins_` records how much of the target has been credited, so repeated calls pay only the
// difference. With 10 paid and the target raised to 50, the next call pays 40 and the one after it
// nothing.
void EnvironmentController::PayOwed() {
  const int owed = winAmountOfCoins - paidCoins_;
  if (owed <= 0) return;
  // Booked before the payment, so a call coming back in from CollectCoins would find nothing owed.
  paidCoins_ += owed;
  GameController::CollectCoins(owed);
}

void EnvironmentController::CollectCoins() {
  // However often the player taps beside the buttons, the level's reward is paid once.
  if (!rewardOpen_ || additionalCoinsAnimation) return;
  // The reward stays open after this, so the multiplied one can still be chosen and then pays only
  // what is missing.
  PayOwed();
}

// Closes the reward as well as paying it, so only the first call answers true. It refuses while a
// multiplied reward is under way, and callers continue only on true.
bool EnvironmentController::TakeNormalReward() {
  if (!rewardOpen_ || additionalCoinsAnimation || (EnvironmentWinPanel && EnvironmentWinPanel->isGetMulReward))
    return false;
  PayOwed();
  rewardOpen_ = false;
  return true;
}

void EnvironmentController::GetNormalReward() {
  // With the panel component present its own event handles the press; the steps below serve
  // environments without it.
  if (EnvironmentWinPanel) {
    EnvironmentWinPanel->GetNormalButtonEvent();
    return;
  }
  if (!TakeNormalReward()) return;
  GameController::WinStage = false;
  // The hook is optional; when none is installed the reward simply ends here.
  if (auto& open = ResultScreens::Get().ShowLuckyBox) StartCoroutine(open(true, 1.0f));
}

void EnvironmentController::GetX3Click() {
  // Not once the multiplied rain has begun. The latest press is the one answered (a video that
  // ends in an error answers nothing, and the button still works afterwards).
  if (!rewardOpen_ || additionalCoinsAnimation) return;
  const int request = ++x3Request_;
  engine::Ref<engine::GameObject> self(gameObject());
  platform::ADManager::Get()->WatchAD(
      [this, self, request] {
        // The press was checked too, but the panel may have closed or another press may have come
        // while the video ran, so each condition is tested again, with the object itself first.
        if (!self || request != x3Request_ || !rewardOpen_ || additionalCoinsAnimation) return;
        GameController::TurnsAfterRewardVideo = 0;
        if (EnvironmentWinPanel) {
          EnvironmentWinPanel->isGetMulReward = true;
          // The normal button is switched off while the extra coins fall, and `isGetMulReward`
          // makes TakeNormalReward refuse in the same period.
          if (EnvironmentWinPanel->getNormalButton) EnvironmentWinPanel->getNormalButton->SetEnabled(false);
        }
        // The rain must use the amount before it is multiplied. With 10 coins already counted, 40
        // more fall and the target becomes 50, so the count runs on from 10.
        CoinsRain::RainCoins(4 * winAmountOfCoins);
        winAmountOfCoins *= 5;
        UITouchHandler::SetEnabled(false);
        additionalCoinsAnimation = true;
        // Nothing left to wait for when the level had no coin.
        if (winAmountOfCoins == 0) FinishMultipliedRain();
      },
      [this, self, request] {
        // Tested as in the success case, so an answer to an older press or to a closed panel pays
        // nothing.
        if (!self || request != x3Request_ || !rewardOpen_ || additionalCoinsAnimation) return;
        // The normal reward, once; the buttons stay.
        PayOwed();
        GameController::TurnsAfterRewardVideo += 1;
      },
      "", "", "");
}

void EnvironmentController::CloseWinPanel() {
  // Left with its buttons up (the way to the menu): the board's releases are the board's again.
  if (rewardOpen_) GameController::WinStage = false;
  rewardOpen_ = false;
  // A video that answers after the panel has closed no longer matches and changes nothing.
  ++x3Request_;
  additionalCoinsAnimation = false;
  // The reward is closed by now, so a coin whose shrink still completes is not counted by
  // CollectCoin.
  CoinsRain::ReturnAll();
  if (EnvironmentWinPanel) {
    EnvironmentWinPanel->isGetMulReward = false;
    if (EnvironmentWinPanel->IsShown()) EnvironmentWinPanel->HideWinCanvas();
  }
}

}  // namespace game
