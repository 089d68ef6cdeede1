// The lose screen: its animated show and hide, the coins it fills in, its buttons and the coin
// count's bounce. It is also what the prop rules open when no prop use can save the level.

#include "ui/screens/LoseGameUI.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/audio/GameAudioController.h"
#include "game/data/DataManager.h"
#include "game/data/RecordManager.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/flow/ResultScreens.h"
#include "game/flow/TimerManager.h"
#include "ui/screens/CoinBounce.h"

namespace ui {

using game::GameController;
using game::LevelType;

REGISTER_COMPONENT(LoseGameUI);

namespace {
// The slide's length in seconds, and also the delay before the content is hidden, so the content
// stays up until the slide out is over.
constexpr float kSlide = 0.5f;
constexpr float kShownY = 105, kHiddenY = 205;
}  // namespace

void LoseGameUI::Awake() {
  UIBase<LoseGameUI>::Awake();
  // A second instance must not replace the actions that the registered one installs below.
  if (Instance() != this) return;
  auto& screens = game::ResultScreens::Get();
  // Each action looks up Instance() when it is called instead of capturing this object, so a call
  // without a lose screen does nothing, and LosePanelShown answers false.
  screens.ShowLosePanel = [](bool value) {
    if (LoseGameUI* self = Instance()) self->ShowLosePanelEvent(value);
  };
  screens.LosePanelShown = [] { return Instance() && Instance()->IsShowPanel(); };
  screens.LoseCollectCoin = [](int amount) {
    if (LoseGameUI* self = Instance()) self->CollectCoin(amount);
  };
  screens.SetLoseMulButtonActive = [](bool active) {
    if (LoseGameUI* self = Instance()) self->SetGetMulButtonActive(active);
  };
  // The prop rules open this screen when no use of the needed prop is left.
  game::DataManager::Actions().ShowLosePanel = [] {
    if (LoseGameUI* self = Instance()) self->ShowLosePanelEvent(true);
  };
}

void LoseGameUI::OnDestroy() {
  // Only the registered instance clears the actions; a duplicate being destroyed leaves them
  // working for the real screen.
  if (Instance() == this) {
    auto& screens = game::ResultScreens::Get();
    screens.ShowLosePanel = nullptr;
    screens.LosePanelShown = nullptr;
    screens.LoseCollectCoin = nullptr;
    screens.SetLoseMulButtonActive = nullptr;
    game::DataManager::Actions().ShowLosePanel = nullptr;
  }
  UIBase<LoseGameUI>::OnDestroy();
}

void LoseGameUI::Init() {
  UIBase<LoseGameUI>::Init();
  AddButtonListener(returnHomeButton, [] { GameController::ReturnMainInterface(true); });
  AddButtonListener(backHomeButton, [] { GameController::ReturnMainInterface(true); });
  AddButtonListener(getMulCoinButton, [] {
    if (game::EnvironmentController* env = game::LevelController::Environment)
      env->GetMulReward(false);
    else
      engine::Debug::LogError("没有场景，无法领取多倍奖励");
  });
  AddButtonListener(shareButton, [this] { ShareButtonEvent(); });
  AddButtonListener(againButton, [this] { AgainPlayGame(); });
  // This hide falls due after 0.5 s. If a show arrives within that time, the counter goes from 1
  // to 2, the hide still holds 1 and is dropped, so the new screen stays.
  ShowLosePanelEvent(false);
}

bool LoseGameUI::OffersReplay() {
  return GameController::levelType == LevelType::challenge || GameController::levelType == LevelType::block;
}

// Starts the slide and requests the content change separately: a show is requested with delay 0, a
// hide with 0.5 s. The countdown stops for a hide as well as for a show, and nothing in this class
// starts it again.
void LoseGameUI::ShowLosePanelEvent(bool value) {
  DoFadeFrame(loseGameMain, {0, value ? kShownY : kHiddenY}, value, kSlide);
  SetShownLater(*this, showGeneration_, value, value ? 0 : kSlide);
  GameController::IsActiveTimeCountDown = false;
  if (!value) return;
  if (game::RecordManager* record = game::RecordManager::Instance()) record->StopRecord();
  const bool replay = OffersReplay();
  // Exactly one of the two buttons is active: the replay on challenge and block levels, the way
  // home on the other types.
  SetSelfActive(againButton, replay);
  SetSelfActive(returnHomeButton, !replay);
}

void LoseGameUI::ShowPanelEvent(bool value) {
  // Taken before the base call so that it holds the state from before this request; the crediting
  // below depends on it.
  const bool wasShown = isShowPanel;
  UIBase<LoseGameUI>::ShowPanelEvent(value);
  SetSelfActive(shareButton, false);
  if (!value) return;
  const int coins = GameController::getCoinAmount;
  SetText(getCoinAmountText, std::to_string(coins));
  SetGetMulButtonActive(true);
  // The flag is never cleared, so the button's pulse is started once per object and later shows do
  // not stack further tweens on it.
  if (!pulsing_) {
    pulsing_ = true;
    DOScaleFrame(getMulCoinButton, 1.0f, 1.2f, 1.0f);
  }
  // A level end credits its coins once: showing the screen again while it shows pays nothing.
  if (!wasShown) {
    // With getCoinAmount at 30, the first show credits 30 and a repeat while the screen is up
    // credits 0. After a hide, the next show counts as a new level end and credits again.
    GameController::CollectCoins(coins);
    ++game::ResultScreens::Get().levelEnd;
  }
  game::GameAudioController::PlayLoseAudio();
}

// A bounce takes 0.1 s up and 0.1 s back. An amount that arrives within those 0.2 s is not written
// either, so the text keeps the amount that started the bounce.
void LoseGameUI::CollectCoin(int amount) {
  BounceCoin(*this, getCoinAmountText, getCoinAmountImage, isBouncingCoin, amount);
}

void LoseGameUI::SetGetMulButtonActive(bool isActive) { SetMulButton(*this, getMulCoinButton, isActive); }

void LoseGameUI::AgainPlayGame() {
  ShowLosePanelEvent(false);
  if (GameController::levelType == LevelType::block) {
    // A block level restarts through an action installed from outside this class, so it may be
    // empty and is tested before the call. Other types go through ReplayLevel.
    auto& restart = game::ResultScreens::Get().RestartBlockLevel;
    if (restart)
      restart();
    else
      engine::Debug::LogError("方块关卡重玩未接入");
    return;
  }
  GameController::ReplayLevel();
}

void LoseGameUI::Serialize(engine::Archive& ar) {
  UIBase<LoseGameUI>::Serialize(ar);
  ar("loseGameMain", loseGameMain)("getCoinAmountImage", getCoinAmountImage)("getCoinAmountText", getCoinAmountText)(
      "returnHomeButton", returnHomeButton)("getMulCoinButton", getMulCoinButton)("shareButton", shareButton)(
      "againButton", againButton)("backHomeButton", backHomeButton)("isBouncingCoin", isBouncingCoin);
}

}  // namespace ui
