/*
 * Turns game events into calls on the engine's audio system. The play functions are static: each
 * checks the stored volume, takes its clip name from the live component's settings or from the
 * defaults, and plays it at once or after a short delay. Bursts of coin, spawn and hide sounds and
 * of short vibrations are thinned out by class-wide timestamps, which a static reset puts back to
 * 0 along with the clock.
 */
#include "game/audio/GameAudioController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/TweenService.h"

namespace game {

REGISTER_COMPONENT(GameAudioController);

GameAudioController* GameAudioController::instance = nullptr;
float GameAudioController::lastVibrationTime = 0;
float GameAudioController::lastCoinCollectedSound = 0;
float GameAudioController::lastBounceSpawnSound = 0;
float GameAudioController::lastBounceHideSound = 0;

namespace {
// The clock starts again with every world; so do the throttles.
engine::StaticReset resetAudio([] {
  // A timestamp left from an older world would lie in the future: with 500 kept and the clock back
  // at 0, the difference stays below kThrottle and the sound is mute until 500.07 s.
  GameAudioController::lastVibrationTime = 0;
  GameAudioController::lastCoinCollectedSound = 0;
  GameAudioController::lastBounceSpawnSound = 0;
  GameAudioController::lastBounceHideSound = 0;
});
}  // namespace

// The keys are plain strings beside the members, so renaming a member does not change the data
// format, while changing a key does.
void Sounds::Serialize(engine::Archive& ar) {
  ar("buttonSound", buttonSound)("finishAudioClip", finishAudioClip)("obstacleHitAudioClip", obstacleHitAudioClip)(
      "drivingAwayAudioClip", drivingAwayAudioClip)("finalCoinCollectClip", finalCoinCollectClip)(
      "bounceSpawnAudioClip", bounceSpawnAudioClip)("bounceHideAudioClip", bounceHideAudioClip)("hornShort", hornShort)(
      "hornLong", hornLong)("win", win)("lose", lose)("dif", dif)("StrikeFly", StrikeFly)("BlockClick", BlockClick)(
      "boatShort", boatShort)("boatLong", boatLong)("boatDrivingAway", boatDrivingAway);
}

void Vibrations::Serialize(engine::Archive& ar) {
  ar("shortVibration", shortVibration)("longVibration", longVibration);
}

void AudioPlayerSettings::Serialize(engine::Archive& ar) {
  ar("sounds", sounds)("vibrations", vibrations)("musicTracks", musicTracks);
}

void GameAudioController::Serialize(engine::Archive& ar) { ar("settings", settings); }

// The component that woke last is the one whose settings are used.
void GameAudioController::Awake() {
  instance = this;
  engine::AudioSystem::Get().PlayRandomMusic(settings.musicTracks);
}

void GameAudioController::Start() {
  float volume = engine::SettingsStore::Get<float>(AudioSettingsKey::Volume, 1.0f);
  engine::AudioSystem::Get().SetMasterVolume(volume);
}

void GameAudioController::OnDestroy() {
  // Clears the pointer only if it is still this component's, so an older one destroyed late does
  // not cut off its successor.
  if (instance == this) instance = nullptr;
}

// The defaults are a function static, so the returned reference stays valid without a component;
// otherwise it lives only as long as the component does.
const AudioPlayerSettings& GameAudioController::Settings() {
  static const AudioPlayerSettings defaults;
  return instance ? instance->settings : defaults;
}

// Only exactly 0 counts as off; 0.01 still plays. The fallback of 1 matches the one in Start, so a
// player with no stored volume hears sound.
bool GameAudioController::IsSoundOn() {
  return engine::SettingsStore::Get<float>(AudioSettingsKey::Volume, 1.0f) != 0.0f;
}

// Does not check the volume itself; callers ask IsSoundOn first.
void GameAudioController::Play(const std::string& clip, float pitch) {
  engine::AudioSystem::Get().PlayOneShot(clip, 1.0f, pitch);
}

void GameAudioController::PlayLater(const std::string& clip) {
  // The volume was checked by the caller; the clip plays whatever the volume is by then. The clip
  // is looked up now, so the delayed call holds a shared clip rather than a copy of its name.
  std::shared_ptr<const engine::AudioClip> c = engine::AudioSystem::Get().GetClip(clip);
  if (!c) return;  // reported by the look-up; nothing would play
  engine::TweenService::Get().DelayedCall(kDelay, [c] { engine::AudioSystem::Get().PlayOneShot(c, 1.0f, 1.0f); });
}

// The time is stored only when a call is accepted, so a steady stream is thinned rather than
// silenced. After a sound at 1.00 s, one at 1.05 is refused (0.05 < 0.07) and one at 1.10 passes,
// being 0.10 after the last accepted.
bool GameAudioController::Throttle(float& last) {
  float t = engine::Time::time();
  if (t - last < kThrottle) return false;
  last = t;
  return true;
}

void GameAudioController::PlayButtonAudio() {
  if (IsSoundOn()) Play(Settings().sounds.buttonSound);
}

void GameAudioController::PlayFinalCoinCollect(float pitch) {
  // IsSoundOn has to stand first: Throttle stamps the time when it accepts, and a muted call
  // should not use up the slot. Coin, spawn and hide sounds have a timestamp each, so they do not
  // block one another.
  if (IsSoundOn() && Throttle(lastCoinCollectedSound)) Play(Settings().sounds.finalCoinCollectClip, pitch);
}

void GameAudioController::PlayBounceSpawn(float pitch) {
  if (IsSoundOn() && Throttle(lastBounceSpawnSound)) Play(Settings().sounds.bounceSpawnAudioClip, pitch);
}

void GameAudioController::PlayBounceHide(float pitch) {
  if (IsSoundOn() && Throttle(lastBounceHideSound)) Play(Settings().sounds.bounceHideAudioClip, pitch);
}

void GameAudioController::PlayFinishAudio() {
  if (IsSoundOn()) Play(Settings().sounds.finishAudioClip);
}

void GameAudioController::PlayObstacleHitAudio() {
  if (IsSoundOn()) Play(Settings().sounds.obstacleHitAudioClip);
}

void GameAudioController::PlayDrivingAwayAudio() {
  if (IsSoundOn()) Play(Settings().sounds.drivingAwayAudioClip);
}

void GameAudioController::PlayDrivingBoatAwary() {
  if (IsSoundOn()) Play(Settings().sounds.boatDrivingAway);
}

void GameAudioController::PlayHornShortAudio() {
  // One check covers both sounds; the horn is already scheduled if the volume goes to 0 within the
  // delay.
  if (!IsSoundOn()) return;
  Play(Settings().sounds.obstacleHitAudioClip);
  PlayLater(Settings().sounds.hornShort);
}

void GameAudioController::PlayBoatShortAudio() {
  if (!IsSoundOn()) return;
  Play(Settings().sounds.obstacleHitAudioClip);
  PlayLater(Settings().sounds.boatShort);
}

void GameAudioController::PlayStrikeFlyAudio() {
  if (IsSoundOn()) PlayLater(Settings().sounds.StrikeFly);
}

void GameAudioController::PlayBlockClickAudio() {
  if (IsSoundOn()) PlayLater(Settings().sounds.BlockClick);
}

void GameAudioController::PlayWinAudio() {
  if (IsSoundOn()) PlayLater(Settings().sounds.win);
}

void GameAudioController::PlayLoseAudio() {
  if (IsSoundOn()) PlayLater(Settings().sounds.lose);
}

void GameAudioController::PlayDifAudio() {
  if (IsSoundOn()) PlayLater(Settings().sounds.dif);
}

// Follows the vibration switch and not the volume, so it works with the sound off. The time is
// stamped before the switch is read, so a call with vibration off also starts the 0.07 s wait.
void GameAudioController::VibrateShort() {
  float t = engine::Time::time();
  if (t - lastVibrationTime < kThrottle) return;
  lastVibrationTime = t;
  auto& audio = engine::AudioSystem::Get();
  if (audio.vibrationEnabled()) audio.Vibrate(Settings().vibrations.shortVibration);
}

}  // namespace game
