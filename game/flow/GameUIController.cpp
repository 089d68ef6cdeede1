// The menu's buttons, their guards, the skip video, the developer panel and the level caption.

#include "game/flow/GameUIController.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/GameAudioController.h"
#include "game/data/RankUI.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/parking/UITouchHandler.h"
#include "platform/bridge/ADManager.h"

namespace game {

REGISTER_COMPONENT(GameUIController);

namespace {

GameUIController* gMenu = nullptr;

// Runs an installed action, or says which one is missing.
template <class Fn, class... Args>
void Run(const Fn& fn, const char* name, Args... args) {
  if (fn)
    fn(args...);
  else
    engine::Debug::LogError(std::string("菜单: 没有安装 ") + name);
}

void Bind(engine::ui::Button* button, std::function<void()> handler) {
  if (button) button->AddListener(std::move(handler));
}

}  // namespace

static engine::StaticReset gameUIControllerReset([] {
  GameUIController::isBtnUse = true;
  GameUIController::countdownPausedBySettings = false;
  gMenu = nullptr;
});

MenuActions& GameUIController::Actions() {
  static MenuActions actions;
  return actions;
}

void GameUIController::Serialize(engine::Archive& ar) {
  ar("replayButton", replayButton)("skipButton", skipButton)("shopButton", shopButton)("rankButton", rankButton)(
      "settingButton", settingButton);
  ar("mainPlayButton", mainPlayButton)("challengeButton", challengeButton)("blockLvButton", blockLvButton)(
      "seaLvButton", seaLvButton);
  ar("firstLevelButton", firstLevelButton)("nextLevelButton", nextLevelButton)(
      "previousLevelButton", previousLevelButton)("hideButton", hideButton);
  ar("levelText", levelText)("devPanel", devPanel)("settingMainSprite", settingMainSprite)(
      "settingGameSprite", settingGameSprite)("isActive", isActive);
}

void GameUIController::Awake() { gMenu = this; }

void GameUIController::OnDestroy() {
  if (gMenu == this) gMenu = nullptr;
}

void GameUIController::Start() {
  Bind(replayButton, [this] { ReplayButton(); });
  Bind(skipButton, [this] { SkipButton(); });
  Bind(shopButton, [this] { ShopButton(); });
  Bind(rankButton, [this] { RankButtonEvent(); });
  Bind(settingButton, [this] { SettingButtonEvent(); });
  Bind(mainPlayButton, [this] { mainPlayButtonEvent(); });
  Bind(challengeButton, [this] { challengeButtonEvent(); });
  Bind(blockLvButton, [this] { BlockPlayButtonEvent(); });
  Bind(seaLvButton, [this] { SeaPlayButtonEvent(); });
  Bind(firstLevelButton, [this] { FirstLevelButton(); });
  Bind(nextLevelButton, [this] { NextLevelButton(); });
  Bind(previousLevelButton, [this] { PreviousLevel(); });
  Bind(hideButton, [this] { HideButton(); });
  if (devPanel) devPanel->gameObject()->SetActive(engine::Application::DeveloperSwitch("DevPanel"));
  SetLevelText(0, false);
  // The menu stands behind the loading screen: its buttons show, the in-level ones do not.
  for (engine::ui::Button* b : {replayButton, skipButton})
    if (b) b->gameObject()->SetActive(false);
  SetSettingButtonImage(true);
}

// --- Play buttons -------------------------------------------------------------------------------

void GameUIController::mainPlayButtonEvent() {
  if (!isBtnUse) return;
  GameAudioController::PlayButtonAudio();
  GameController::StartGame_MainType();
}

void GameUIController::challengeButtonEvent() {
  if (!isBtnUse) return;
  GameAudioController::PlayButtonAudio();
  Run(Actions().ShowChallengePanel, "ShowChallengePanel", true);
}

void GameUIController::BlockPlayButtonEvent() {
  if (!isBtnUse) return;
  GameAudioController::PlayButtonAudio();
  GameController::StartGame_BlockType();
}

void GameUIController::SeaPlayButtonEvent() {
  if (!isBtnUse) return;
  GameAudioController::PlayButtonAudio();
  GameController::StarGame_SeaType();
}

// --- Buttons during play ------------------------------------------------------------------------

void GameUIController::ReplayButton() {
  if (GameController::levelType == LevelType::block) {
    Run(Actions().RestartBlockLevel, "RestartBlockLevel");
  } else {
    // A car on its way, or the last cars driving off: the level is settling and a replay now
    // would fight the finish. While the cars are being hidden (a skip on its way to the
    // level-complete panel, a replay) neither a replay nor the way home is open: a replay
    // there used to bring the level back under the skipped level's panel.
    if (LevelObjectsSpawner::CheckCarIsMoving() || LevelObjectsSpawner::CheckIsLastCar()) return;
    if (!GameController::isReturnActive) return;
    GameController::ReplayLevel();
  }
  GameAudioController::PlayButtonAudio();
  if (Actions().ShowSettingPanel) Actions().ShowSettingPanel(false);
  if (Actions().HideDragTutorial) Actions().HideDragTutorial();
  SetLevelButtonsInteractable(false);
}

void GameUIController::SkipButton() {
  // A block board has no skip: the skip ends a parking level on the lot's level-complete panel,
  // which over a block board left the player with no way back to the menu.
  if (GameController::levelType == LevelType::block) return;
  GameAudioController::PlayButtonAudio();
  const std::string name = "SkipLevelVideo_lv" + std::to_string(GameController::CurrentLevelId.Get()) + "_Start";
  platform::ADManager::Get()->WatchAD([this] { SkipButtonSuccess(); }, "GamePanel", name, "1");
}

void GameUIController::SkipButtonSuccess() {
  // The video may end after the player has gone on to a block game.
  if (GameController::levelType == LevelType::block) return;
  GameController::TurnsAfterRewardVideo = 0;
  GameController::SkipLevel();
}

void GameUIController::ShopButton() {
  if (!isActive) return;
  GameAudioController::PlayButtonAudio();
  Run(Actions().OpenStore, "OpenStore");
  SetButton(shopButton, false);
}

void GameUIController::RankButtonEvent() {
  GameAudioController::PlayButtonAudio();
  if (RankUI* rank = RankUI::Instance())
    rank->SetIsShowPanel(true);
  else
    engine::Debug::LogWarning("没有排行榜面板");
}

void GameUIController::SettingButtonEvent() {
  if (!UITouchHandler::Enabled()) return;
  GameAudioController::PlayButtonAudio();
  Run(Actions().ShowSettingPanel, "ShowSettingPanel", true);
  if (!GameController::IsGameStage) return;
  // The press pauses a running countdown and resumes the one it paused. A countdown stopped
  // for another reason (the level is over and its level-complete panel shows, an offer is
  // open, a replay is building the level) stays stopped: it used to be switched on, and the
  // clock ran out over a level already won.
  if (GameController::IsActiveTimeCountDown) {
    GameController::IsActiveTimeCountDown = false;
    countdownPausedBySettings = true;
  } else if (countdownPausedBySettings) {
    GameController::IsActiveTimeCountDown = true;
    countdownPausedBySettings = false;
  }
}

// --- Showing ----------------------------------------------------------------------------------------

void GameUIController::setMainUIBtn(bool value) {
  for (engine::ui::Button* b : {shopButton, rankButton, mainPlayButton, challengeButton, blockLvButton, seaLvButton})
    SetButton(b, value);
  SetSettingButtonImage(value);
  // The replay and skip buttons belong to a level being played.
  for (engine::ui::Button* b : {replayButton, skipButton})
    if (b) {
      b->gameObject()->SetActive(!value);
      b->interactable = true;
    }
}

void GameUIController::SetButton(engine::ui::Button* btn, bool value) {
  isActive = value;
  if (!btn) return;
  btn->SetEnabled(value);
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(btn->transform());
  if (!rect) return;
  engine::TweenService::Get().KillTarget(rect);
  // A shrunk button leaves the hierarchy once it is gone, so that nothing can press it and
  // it takes no touches meant for the board.
  engine::GameObject* go = btn->gameObject();
  if (value) {
    go->SetActive(true);
    engine::ui::DOScale(rect, 1.0f, 0.5f);
  } else {
    engine::ui::DOScale(rect, 0.0f, 0.5f).OnComplete([go] { go->SetActive(false); });
  }
}

void GameUIController::SetSettingButtonImage(bool value) {
  if (!settingButton) return;
  auto* image = settingButton->gameObject()->GetComponent<engine::ui::Image>();
  if (!image) return;
  image->sprite = value ? settingMainSprite : settingGameSprite;
  image->SetNativeSize();
}

void GameUIController::SetLevelButtonsInteractable(bool value) {
  for (engine::ui::Button* b : {replayButton, skipButton})
    if (b) b->interactable = value;
}

void GameUIController::SetLevelText(int level, bool flag) {
  if (!levelText) return;
  levelText->gameObject()->SetActive(flag);
  levelText->SetText("第   " + std::to_string(level + 1) + "   关");
}

// --- Developer panel ---------------------------------------------------------------------------------

void GameUIController::FirstLevelButton() {
  if (GameController::WinStage) return;
  GameController::FirstLevelDev();
}

void GameUIController::NextLevelButton() {
  if (GameController::WinStage) return;
  LevelController::DestroyLevel();
}

void GameUIController::PreviousLevel() {
  if (GameController::WinStage) return;
  GameController::PrevLevelDev();
}

void GameUIController::HideButton() {
  if (devPanel) devPanel->gameObject()->SetActive(false);
}

GameUIController* UIController::GameUI() { return gMenu; }

void UIController::SetLevel(int level, bool flag) {
  if (gMenu) gMenu->SetLevelText(level, flag);
}

}  // namespace game
