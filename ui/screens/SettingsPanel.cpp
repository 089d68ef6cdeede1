// The corner button: the quick column's fold and unfold, and the way home during a level.

#include "ui/screens/SettingsPanel.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/GameAudioController.h"
#include "game/data/RecordManager.h"
#include "game/flow/GameController.h"
#include "game/parking/UITouchHandler.h"
#include "ui/screens/SettingUI.h"
#include "ui/screens/SettingsPanelUI.h"

namespace ui {

REGISTER_COMPONENT(SettingsPanel);

namespace {

// Gives null for a null object and also for one whose transform is not a RectTransform.
engine::ui::RectTransform* RectOf(engine::GameObject* go) {
  return go ? dynamic_cast<engine::ui::RectTransform*>(go->transform()) : nullptr;
}

// Where each quick button rests when the column is open, keyed by the button.
std::vector<std::pair<engine::GameObject*, engine::Vector2>>& RestPositions() {
  // One list for the whole process, shared by all instances of the panel. It outlives them, which
  // is why Start empties it before recording.
  static std::vector<std::pair<engine::GameObject*, engine::Vector2>> rests;
  return rests;
}

// Falls back to the button's current position if none was recorded, and to {0, 0} without a
// RectTransform.
engine::Vector2 RestOf(engine::GameObject* go) {
  for (auto& [g, p] : RestPositions())
    if (g == go) return p;
  engine::ui::RectTransform* r = RectOf(go);
  return r ? r->anchoredPosition() : engine::Vector2{};
}

}  // namespace

void SettingsPanel::Serialize(engine::Archive& ar) {
  ar("quickVibrateButton", quickVibrateButton)("quickMusicButton", quickMusicButton)("quickOnSprite", quickOnSprite)(
      "quickOffSprite", quickOffSprite)("slideOffset", slideOffset)("slideDuration", slideDuration)("slideDelay",
                                                                                                    slideDelay);
}

void SettingsPanel::Start() {
  if (auto* button = gameObject()->GetComponent<engine::ui::Button>())
    button->AddListener([this] { SettingsButton(); });
  if (quickVibrateButton) quickVibrateButton->AddListener([this] { QuickVibrateButton(); });
  if (quickMusicButton) quickMusicButton->AddListener([this] { QuickMusicButton(); });
  // The rest positions must be read here, before any slide moves the buttons. The column then
  // starts folded, matching the false flag below.
  RestPositions().clear();
  for (engine::GameObject* go : Column()) {
    if (engine::ui::RectTransform* r = RectOf(go)) RestPositions().push_back({go, r->anchoredPosition()});
    go->SetActive(false);
  }
  isActiveSettingsButton = false;
}

// The order here sets the stagger: vibration before music when unfolding, the reverse when
// folding. A button that is not assigned is skipped.
std::vector<engine::GameObject*> SettingsPanel::Column() const {
  std::vector<engine::GameObject*> column;
  for (engine::ui::Button* b : {quickVibrateButton, quickMusicButton})
    if (b) column.push_back(b->gameObject());
  return column;
}

// Has two roles, chosen by StartStage: outside the start stage it leads home, within it the button
// toggles the quick column.
void SettingsPanel::SettingsButton() {
  if (!game::GameState::StartStage) {
    // During a level the corner button is the way home. The way home is shut while the cars
    // are being hidden (a replay, a skip): the press is ignored then, and touch input stays
    // as it was, or the level would come back with its clock running and no touch.
    if (!game::GameState::isReturnActive) return;
    engine::Debug::Log("跳转回主界面");
    game::UITouchHandler::SetEnabled(false);
    // Cleared on leaving, since a flag left set would make the next press in the menu return at
    // the animation check.
    isAnimationActive = false;
    game::GameController::ReturnMainInterface(true);
    if (game::RecordManager* record = game::RecordManager::Instance()) record->StopRecord();
    return;
  }
  // A press during a slide is dropped, so a fold and an unfold never run against each other.
  if (isAnimationActive) return;
  if (isActiveSettingsButton)
    Fold();
  else
    Unfold();
  isActiveSettingsButton = !isActiveSettingsButton;
  if (SettingsPanelUI* strip = SettingsPanelUI::Instance())
    strip->StartCoroutine(strip->SetBGImage(isActiveSettingsButton));
  game::GameAudioController::PlayButtonAudio();
}

void SettingsPanel::Unfold() {
  // The switches may have been flipped in the settings panel since the last unfold, so the sprites
  // are brought up to date before the buttons appear.
  RefreshQuickButtons();
  std::vector<engine::GameObject*> column = Column();
  // Leaves before the flag is set: with no button there is no tween whose completion could clear
  // it.
  if (column.empty()) return;
  isAnimationActive = true;
  for (size_t i = 0; i < column.size(); ++i) {
    engine::GameObject* go = column[i];
    engine::ui::RectTransform* r = RectOf(go);
    const engine::Vector2 rest = RestOf(go);
    // Ends any tween still running on this button, which would otherwise keep moving it away from
    // the start position set next.
    engine::TweenService::Get().KillTarget(r);
    // With a rest y of -100 and a slideOffset of 40, the button starts at -60 and slides to -100.
    r->SetAnchoredPosition({rest.x, rest.y + slideOffset});
    go->SetActive(true);
    auto tween =
        engine::ui::DOAnchorPos(r, rest, slideDuration).SetEase(engine::Ease::OutBack).SetDelay(slideDelay * float(i));
    // All slides last equally long and the last button has the longest delay, so its completion
    // marks the end of the whole unfold. With a slideDelay of 0.05 the two buttons start at 0 and
    // 0.05 s.
    if (i + 1 == column.size()) tween.OnComplete([this] { isAnimationActive = false; });
  }
}

void SettingsPanel::Fold() {
  std::vector<engine::GameObject*> column = Column();
  std::vector<engine::GameObject*> shown;
  // Walks the column backwards, so the button that came in last leaves first; inactive ones are
  // left out and take no delay step.
  for (auto it = column.rbegin(); it != column.rend(); ++it)
    if ((*it)->activeSelf()) shown.push_back(*it);
  if (shown.empty()) return;
  isAnimationActive = true;
  for (size_t k = 0; k < shown.size(); ++k) {
    engine::GameObject* go = shown[k];
    engine::ui::RectTransform* r = RectOf(go);
    const engine::Vector2 rest = RestOf(go);
    engine::TweenService::Get().KillTarget(r);
    const bool last = k + 1 == shown.size();
    engine::ui::DOAnchorPos(r, {rest.x, rest.y + slideOffset}, slideDuration)
        .SetEase(engine::Ease::InBack)
        .SetDelay(slideDelay * float(k))
        .OnComplete([this, go, last] {
          // Hidden only when its own slide ends, so the movement stays visible. The button is left
          // at the offset position, which is harmless because Unfold starts from the recorded
          // rest.
          go->SetActive(false);
          if (last) isAnimationActive = false;
        });
  }
}

void SettingsPanel::QuickVibrateButton() {
  // Goes through the settings panel's own switch, so the stored preference, the audio player and
  // both displays agree. That event already plays the button sound.
  if (SettingUI* settings = SettingUI::Instance()) settings->VibrateSliderButtonEvent();
  RefreshQuickButtons();
}

void SettingsPanel::QuickMusicButton() {
  if (SettingUI* settings = SettingUI::Instance()) settings->BGMSliderButtonEvent();
  // The music switch makes no sound of its own, unlike the vibration switch, so the sound is
  // played here.
  game::GameAudioController::PlayButtonAudio();
  RefreshQuickButtons();
}

void SettingsPanel::RefreshQuickButtons() {
  SettingUI* settings = SettingUI::Instance();
  // Without a settings panel there is no state to show, and the sprites stay as they are.
  if (!settings) return;
  auto paint = [this](engine::ui::Button* b, bool on) {
    if (!b) return;
    if (auto* image = b->gameObject()->GetComponent<engine::ui::Image>())
      image->sprite = on ? quickOnSprite : quickOffSprite;
  };
  paint(quickVibrateButton, settings->IsActiveVibrate());
  paint(quickMusicButton, settings->IsActiveBGM());
}

}  // namespace ui
