// The settings panel's switches, its slide in and out, and the audio reset at level starts.

#include "ui/screens/SettingUI.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/GameController.h"
#include "game/flow/GameUIController.h"
#include "game/parking/UITouchHandler.h"
#include "platform/bridge/MiniGameBase.h"

namespace ui {

REGISTER_COMPONENT(SettingUI);

namespace {

bool Stored(const char* key) { return engine::PlayerPrefs::GetInt(key, 1) != 0; }
void Store(const char* key, bool on) { engine::PlayerPrefs::SetInt(key, on ? 1 : 0); }

}  // namespace

void SettingUI::Awake() {
  UIBase<SettingUI>::Awake();
  if (Instance() != this) return;
  isActiveBGM = Stored(kBGMKey);
  isActiveSoundEffect = Stored(kSoundEffectKey);
  isActiveVibrate = Stored(kVibrateKey);
  game::MenuActions& actions = game::GameUIController::Actions();
  // Closing a panel that is not open must not touch the board's input (the way back to the
  // menu closes it whether or not it is open).
  actions.ShowSettingPanel = [this](bool value) {
    if (value || isShowPanel) SetIsShowPanel(value);
  };
  actions.ResetAudio = [] { ResetAudio(); };
}

void SettingUI::OnDestroy() {
  if (Instance() == this) {
    game::MenuActions& actions = game::GameUIController::Actions();
    actions.ShowSettingPanel = nullptr;
    actions.ResetAudio = nullptr;
  }
  UIBase<SettingUI>::OnDestroy();
}

void SettingUI::Serialize(engine::Archive& ar) {
  UIBase<SettingUI>::Serialize(ar);
  ar("ActiveSliderButtonSprite", ActiveSliderButtonSprite)("notActiveSliderButtonSprite", notActiveSliderButtonSprite)(
      "activeSliderImageSprite", activeSliderImageSprite)("notActiveSliderImageSprite", notActiveSliderImageSprite);
}

void SettingUI::Init() {
  UIBase<SettingUI>::Init();
  AddButtonListener(BGMSliderButton, [this] { BGMSliderButtonEvent(); });
  AddButtonListener(SoundEffectSliderButton, [this] { SoundEffectSliderButtonEvent(); });
  AddButtonListener(VibrateSliderButton, [this] { VibrateSliderButtonEvent(); });
  // The tracks are the bigger target: a tap on either part of a switch flips it.
  AddButtonListener(BGMSliderImage, [this] { BGMSliderButtonEvent(); });
  AddButtonListener(SoundEffectSliderImage, [this] { SoundEffectSliderButtonEvent(); });
  AddButtonListener(VibrateSliderImage, [this] { VibrateSliderButtonEvent(); });
  AddButtonListener(closeSettingButton, [this] {
    game::GameAudioController::PlayButtonAudio();
    StartCoroutine(CloseSettingPanel());
  });
  AddButtonListener(exitGameButton, [] {
    game::GameAudioController::PlayButtonAudio();
    game::GameController::ReturnMainInterface(true);
  });
  AddButtonListener(replayGameButton, [] {
    if (game::GameUIController* menu = game::UIController::GameUI()) menu->ReplayButton();
  });
  // The stored switches, applied without the sounds and the vibration of a player's flip.
  auto& audio = engine::AudioSystem::Get();
  audio.SetVolume(engine::AudioChannel::Music, isActiveBGM ? 1.0f : 0.0f);
  audio.SetVolume(engine::AudioChannel::Sound, isActiveSoundEffect ? 1.0f : 0.0f);
  audio.SetVibrationEnabled(isActiveVibrate);
  LayOutSwitches();
  UIBase<SettingUI>::ShowPanelEvent(false);
}

void SettingUI::ShowPanelEvent(bool value) {
  UIBase<SettingUI>::ShowPanelEvent(value);
  // A panel put away (closed, or by a replay or a return) no longer holds a paused countdown.
  if (!value) game::GameUIController::countdownPausedBySettings = false;
  closing_ = false;
  const bool playing = game::GameState::isGameStage;
  SetSelfActive(exitGameButton, value && playing);
  SetSelfActive(replayGameButton, value && playing);
  if (value) {
    LayOutSwitches();
    // The panel is as tall as what it holds: the level's two buttons need the extra room.
    SetRectSize(settingPanel, {600, playing ? 760.0f : 560.0f});
  }
  DoFadeFrame(settingPanel, value ? engine::Vector2{0, 119} : engine::Vector2{0, 219}, value, 0.5f);
  game::UITouchHandler::SetEnabled(!value);
}

engine::Routine SettingUI::CloseSettingPanel() {
  // A second tap while the panel slides out changes nothing.
  if (closing_) co_return;
  closing_ = true;
  DoFadeFrame(settingPanel, isShowPanel ? engine::Vector2{0, 219} : engine::Vector2{0, 119}, !isShowPanel, 0.5f);
  co_await engine::WaitForSeconds(0.5f);
  if (!closing_) co_return;  // opened again meanwhile
  const bool resume = game::GameUIController::countdownPausedBySettings;
  ShowPanelEvent(false);
  if (game::GameState::isGameStage && resume) game::GameState::IsActiveTimeCountDown = true;
}

void SettingUI::IsActiveBGMEvent(bool value) {
  isActiveBGM = value;
  Store(kBGMKey, value);
  LayOutSwitch(BGMSliderImage, BGMSliderButton, value);
  engine::AudioSystem::Get().SetVolume(engine::AudioChannel::Music, value ? 1.0f : 0.0f);
}

void SettingUI::IsActiveSoundEffectEvent(bool value) {
  isActiveSoundEffect = value;
  Store(kSoundEffectKey, value);
  LayOutSwitch(SoundEffectSliderImage, SoundEffectSliderButton, value);
  engine::AudioSystem::Get().SetVolume(engine::AudioChannel::Sound, value ? 1.0f : 0.0f);
  game::GameAudioController::PlayButtonAudio();
}

void SettingUI::IsActiveVibrateEvent(bool value) {
  isActiveVibrate = value;
  Store(kVibrateKey, value);
  LayOutSwitch(VibrateSliderImage, VibrateSliderButton, value);
  engine::AudioSystem::Get().SetVibrationEnabled(value);
  if (value) LongVibration();
  game::GameAudioController::PlayButtonAudio();
}

void SettingUI::LayOutSwitch(const std::string& image, const std::string& knob, bool on) {
  if (!UIManager::Instance() || !UIManager::Instance()->FindWidget(Name(), knob)) return;  // before Init
  SetRectPosition(knob, on ? engine::Vector2{128, 0} : engine::Vector2{-8, 0});
  SetImageSprite(knob, on ? ActiveSliderButtonSprite : notActiveSliderButtonSprite);
  SetImageSprite(image, on ? activeSliderImageSprite : notActiveSliderImageSprite);
}

void SettingUI::LayOutSwitches() {
  LayOutSwitch(BGMSliderImage, BGMSliderButton, isActiveBGM);
  LayOutSwitch(SoundEffectSliderImage, SoundEffectSliderButton, isActiveSoundEffect);
  LayOutSwitch(VibrateSliderImage, VibrateSliderButton, isActiveVibrate);
}

void SettingUI::LongVibration() {
  platform::MiniGameBase::Instance()->Vibrate(true);
  // The phone's long buzz; the audio player is what vibrates on this platform.
  engine::AudioSystem::Get().Vibrate(game::GameAudioController::Settings().vibrations.longVibration);
}

void SettingUI::ResetAudio() {
  auto& audio = engine::AudioSystem::Get();
  if (Stored(kBGMKey)) audio.SetVolume(engine::AudioChannel::Music, 1);
  if (Stored(kSoundEffectKey)) audio.SetVolume(engine::AudioChannel::Sound, 1);
  if (Stored(kVibrateKey)) {
    audio.SetVibrationEnabled(true);
    LongVibration();
  }
}

void SettingUI::ResetBGM() {
  engine::AudioSystem::Get().SetVolume(engine::AudioChannel::Music, Stored(kBGMKey) ? 1.0f : 0.0f);
}

}  // namespace ui
