#pragma once
// The settings panel: switches for the music, the sound effects and vibration, a close button,
// and during a level a way back to the menu and a replay. Opening it during a level pauses the
// countdown; closing it resumes the countdown. The switches drive the audio player's music and
// sound volumes and its vibration switch, and are kept in the preference store, so a switch the
// player turned off stays off after a restart.

#include <string>

#include "engine/core/Routine.h"
#include "ui/core/UIBase.h"

namespace ui {

/// The settings panel (single instance).
class SettingUI : public UIBase<SettingUI> {
 public:
  const char* TypeName() const override { return "SettingUI"; }
  /// Reads the stored switches and offers the menu its settings actions.
  void Awake() override;
  void OnDestroy() override;
  /// Base set-up; binds the switches and the buttons; applies the switches quietly; hides.
  void Init() override;
  /// Shows or hides the panel with its slide; the exit and replay buttons only during a level;
  /// the board takes touches exactly while the panel is hidden.
  void ShowPanelEvent(bool value) override;
  void Serialize(engine::Archive& ar) override;

  // --- Switches (writing one stores it, lays it out and applies it) --------------------------
  bool IsActiveBGM() const { return isActiveBGM; }
  void SetIsActiveBGM(bool value) { IsActiveBGMEvent(value); }
  bool IsAcitveSoundEffect() const { return isActiveSoundEffect; }
  void SetIsAcitveSoundEffect(bool value) { IsActiveSoundEffectEvent(value); }
  bool IsActiveVibrate() const { return isActiveVibrate; }
  void SetIsActiveVibrate(bool value) { IsActiveVibrateEvent(value); }

  /// Music on or off: the music volume follows.
  void IsActiveBGMEvent(bool value);
  /// Sound effects on or off: the sound volume follows, then the button sound.
  void IsActiveSoundEffectEvent(bool value);
  /// Vibration on or off: the audio player's vibration switch follows; switching it on gives
  /// one long vibration; then the button sound.
  void IsActiveVibrateEvent(bool value);
  void BGMSliderButtonEvent() { SetIsActiveBGM(!isActiveBGM); }
  void SoundEffectSliderButtonEvent() { SetIsAcitveSoundEffect(!isActiveSoundEffect); }
  void VibrateSliderButtonEvent() { SetIsActiveVibrate(!isActiveVibrate); }

  /// The close button: slides the panel out, then hides it and resumes a level's countdown.
  engine::Routine CloseSettingPanel();

  /// At a game or level start: raises the volumes of the switches that are on, and with
  /// vibration on switches it on with one long vibration. Switches that are off stay silent.
  static void ResetAudio();
  /// Music volume from the music switch.
  static void ResetBGM();

  // Widget names and sprites.
  std::string settingPanel = "SettingPanel_N";
  std::string BGMSliderImage = "BGMSliderImage_N";
  std::string BGMSliderButton = "BGMSliderButton_N";
  std::string SoundEffectSliderImage = "SoundEffectSliderImage_N";
  std::string SoundEffectSliderButton = "SoundEffectSliderButton_N";
  std::string VibrateSliderImage = "VibrateSliderImage_N";
  std::string VibrateSliderButton = "VibrateSliderButton_N";
  std::string closeSettingButton = "CloseSettingButton_N";
  std::string exitGameButton = "ExitGameButton_N";
  std::string replayGameButton = "ReplayGameButton_N";
  std::string ActiveSliderButtonSprite = "SwitchKnobOn";
  std::string notActiveSliderButtonSprite = "SwitchKnobOff";
  std::string activeSliderImageSprite = "SwitchTrackOn";
  std::string notActiveSliderImageSprite = "SwitchTrackOff";

  /// The preference keys of the three switches (1 on, 0 off; on when absent).
  static constexpr const char* kBGMKey = "Setting_BGM";
  static constexpr const char* kSoundEffectKey = "Setting_SoundEffect";
  static constexpr const char* kVibrateKey = "Setting_Vibrate";

 private:
  void LayOutSwitch(const std::string& image, const std::string& knob, bool on);
  void LayOutSwitches();
  static void LongVibration();
  bool isActiveBGM = true;
  bool isActiveSoundEffect = true;
  bool isActiveVibrate = true;
  bool closing_ = false;
};

}  // namespace ui
