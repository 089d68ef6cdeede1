// The win screen: its animated show and hide, the results it fills in, its buttons and the
// coin count's bounce.

#include "ui/screens/WinGameUI.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/GameAudioController.h"
#include "game/data/RankManager.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/ResultScreens.h"
#include "game/flow/TimerManager.h"
#include "game/level/LevelDatabase.h"
#include "ui/screens/CoinBounce.h"

namespace ui {

using game::GameController;
using game::LevelType;

// Connects the level flow to the win screen through the function slots of ResultScreens, which
// Awake fills and OnDestroy empties. ShowWinPanelEvent runs the animation and schedules the change
// of visibility, and ShowPanelEvent fills in the results and pays the coins when the content
// appears. The level type decides which way onward is offered, how the result rows are laid out
// and whether a time goes to the ranking.
REGISTER_COMPONENT(WinGameUI);

namespace {
// Length of the slide in seconds, and also the delay before the content is hidden.
constexpr float kSlide = 0.5f;
// Resting heights of the main frame; showing and hiding move it over the 60 units between them.
constexpr float kShownY = 105, kHiddenY = 165;
}  // namespace

void WinGameUI::Awake() {
  UIBase<WinGameUI>::Awake();
  if (Instance() != this) return;
  auto& screens = game::ResultScreens::Get();
  // The slots look the instance up on each call instead of capturing this, so a call without a
  // live screen does nothing, and WinPanelShown answers false.
  screens.ShowWinPanel = [](bool value) {
    if (WinGameUI* self = Instance()) self->ShowWinPanelEvent(value);
  };
  screens.WinPanelShown = [] { return Instance() && Instance()->IsShowPanel(); };
  screens.WinCollectCoin = [](int amount) {
    if (WinGameUI* self = Instance()) self->CollectCoin(amount);
  };
  screens.SetWinMulButtonActive = [](bool active) {
    if (WinGameUI* self = Instance()) self->SetGetMulButtonActive(active);
  };
}

void WinGameUI::OnDestroy() {
  // A duplicate that is destroyed must leave the slots of the live screen in place.
  if (Instance() == this) {
    auto& screens = game::ResultScreens::Get();
    screens.ShowWinPanel = nullptr;
    screens.WinPanelShown = nullptr;
    screens.WinCollectCoin = nullptr;
    screens.SetWinMulButtonActive = nullptr;
  }
  UIBase<WinGameUI>::OnDestroy();
}

void WinGameUI::Init() {
  UIBase<WinGameUI>::Init();
  AddButtonListener(returnHomeButton, [] { GameController::ReturnMainInterface(true); });
  AddButtonListener(getMulCoinButton, [] {
    if (game::EnvironmentController* env = game::LevelController::Environment)
      env->GetMulReward(true);
    else
      engine::Debug::LogError("没有场景，无法领取多倍奖励");
  });
  AddButtonListener(shareButton, [this] { ShareButtonEvent(); });
  AddButtonListener(nextLvButton, [this] { nextLvEvent(); });
  ShowWinPanelEvent(false);
}

bool WinGameUI::OffersNextLevel() {
  // Challenge ids count from 0, so the last one is the count minus 1: with 10 levels, winning id 8
  // offers a next level and id 9 does not. Types other than challenge and block always lead home.
  if (GameController::levelType == LevelType::challenge)
    return GameController::CurrentLevelId < GameController::LevelDatabase().ChallengeLevelsCount() - 1;
  if (GameController::levelType == LevelType::block) {
    auto& number = game::ResultScreens::Get().BlockLevelNumber;
    // An unset BlockLevelNumber function counts as no next level, and testing it first avoids
    // calling an empty function.
    return number && number() <= 0;
  }
  return false;
}

void WinGameUI::ShowWinPanelEvent(bool value) {
  DoFadeFrame(winGameMain, {0, value ? kShownY : kHiddenY}, value, kSlide);
  // Showing takes effect without delay so the slide in is visible; hiding waits the full 0.5 s so
  // the content does not vanish in the middle of the slide out.
  SetShownLater(*this, showGeneration_, value, value ? 0 : kSlide);
  // Exactly one of the two buttons is active, so the player has a single way onward.
  const bool next = OffersNextLevel();
  SetSelfActive(nextLvButton, next);
  SetSelfActive(returnHomeButton, !next);
}

void WinGameUI::ShowPanelEvent(bool value) {
  // Read before the base call, which handles the new state; the coin credit below depends on the
  // old value.
  const bool wasShown = isShowPanel;
  UIBase<WinGameUI>::ShowPanelEvent(value);
  SetSelfActive(shareButton, false);
  if (!value) return;
  const int coins = GameController::getCoinAmount;
  SetText(getCoinAmountText, std::to_string(coins));
  SetText(timeCountDownText, GameController::GetFinishLevelTime());
  SetText(stepRemainText, GameController::GetFinishLevelStepRemain());
  SetGetMulButtonActive(true);
  // The flag is not cleared on hide, so the pulse is started once per screen object and repeated
  // shows do not stack further animations.
  if (!pulsing_) {
    pulsing_ = true;
    DOScaleFrame(getMulCoinButton, 1.0f, 1.2f, 1.0f);
  }
  // A level end credits its coins once: showing the screen again while it shows pays nothing.
  if (!wasShown) {
    GameController::CollectCoins(coins);
    // Counted under the same condition as the credit, so the counter advances once per transition
    // from hidden to shown.
    ++game::ResultScreens::Get().levelEnd;
  }
  game::GameAudioController::PlayWinAudio();

  const bool block = GameController::levelType == LevelType::block;
  // A block level has no moves row, so the time row sits at height 0 instead of 50 and the whole
  // parent of the moves text is switched off, not just the number.
  if (engine::GameObject* time = GetWidgetGameObject(timeCountDownText))
    if (auto* parent = dynamic_cast<engine::ui::RectTransform*>(time->transform()->parent()))
      parent->SetAnchoredPosition({-80, block ? 0.0f : 50.0f});
  if (engine::GameObject* steps = GetWidgetGameObject(stepRemainText))
    if (engine::Transform* parent = steps->transform()->parent()) parent->gameObject()->SetActive(!block);
  // Only main levels report a time to the ranking. The cast drops the fraction, so 83.7 is sent as
  // "83".
  if (GameController::levelType == LevelType::main)
    if (game::RankManager* rank = game::RankManager::Instance())
      rank->SetImRankData(std::to_string(static_cast<int>(GameController::HadUseTime)));
}

void WinGameUI::CollectCoin(int amount) {
  BounceCoin(*this, getCoinAmountText, getCoinAmountImage, isBouncingCoin, amount);
}

void WinGameUI::SetGetMulButtonActive(bool isActive) { SetMulButton(*this, getMulCoinButton, isActive); }

void WinGameUI::nextLvEvent() {
  // Hiding comes first because it picks the buttons from the current level; after NextLevelNew
  // that choice could rest on a different level.
  ShowWinPanelEvent(false);
  GameController::NextLevelNew();
}

void WinGameUI::Serialize(engine::Archive& ar) {
  UIBase<WinGameUI>::Serialize(ar);
  ar("winGameMain", winGameMain)("getCoinAmountImage", getCoinAmountImage)("getCoinAmountText", getCoinAmountText)(
      "timeCountDownText", timeCountDownText)("stepRemainText", stepRemainText)("returnHomeButton", returnHomeButton)(
      "getMulCoinButton", getMulCoinButton)("shareButton", shareButton)("nextLvButton", nextLvButton)("isBouncingCoin",
                                                                                                      isBouncingCoin);
}

}  // namespace ui
