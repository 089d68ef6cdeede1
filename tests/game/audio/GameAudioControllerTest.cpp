// The game's sound effects: per-event throttles, delayed horns and jingles, the volume switch
// read at every call, and the short vibration's own throttle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "game/audio/GameAudioController.h"
#include "tests/support/TestSupport.h"

using game::AudioSettingsKey;
using game::GameAudioController;

namespace {

class GameAudio : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::GameObject::Create("Audio")->AddComponent<GameAudioController>();
    // Past the start, so that the first call of each throttle is not within 0.07 s of time 0.
    rt().Advance(0.5);
    mark = audio().lastSequence();
  }
  engine::AudioSystem& audio() { return engine::AudioSystem::Get(); }
  /// Sound-channel clips played since the mark.
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (const auto& p : audio().PlaysSince(mark))
      if (p.channel == engine::AudioChannel::Sound) out.push_back(p.clip);
    return out;
  }
  uint64_t mark = 0;
};

}  // namespace

TEST_F(GameAudio, ThrottledSoundsPlayOncePerBurstAndEachHasItsOwnClock) {
  for (int i = 0; i < 20; ++i) GameAudioController::PlayFinalCoinCollect(1.0f + 0.01f * i);
  GameAudioController::PlayBounceSpawn(1.2f);  // another event's throttle is untouched
  GameAudioController::PlayBounceHide(0.9f);
  auto plays = audio().PlaysSince(mark);
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].clip, "finalCoinCollectClip");
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);  // the first call's pitch; the dropped ones are lost
  EXPECT_EQ(plays[1].clip, "bounceSpawnAudioClip");
  EXPECT_FLOAT_EQ(plays[1].pitch, 1.2f);
  EXPECT_EQ(plays[2].clip, "bounceHideAudioClip");

  // Below 0.07 s later: dropped; at 0.07 s or more: played.
  rt().Advance(0.05);
  GameAudioController::PlayFinalCoinCollect(1);
  EXPECT_EQ(Played().size(), 3u);
  rt().Advance(0.03);
  GameAudioController::PlayFinalCoinCollect(1);
  EXPECT_EQ(Played().size(), 4u);
}

TEST_F(GameAudio, HornsThudAtOnceAndSoundTheirHornATenthLater) {
  struct Case {
    void (*play)();
    std::vector<std::string> now, later;
  };
  const std::vector<Case> cases = {
      {GameAudioController::PlayHornShortAudio, {"obstacleHitAudioClip"}, {"obstacleHitAudioClip", "hornShort"}},
      {GameAudioController::PlayBoatShortAudio, {"obstacleHitAudioClip"}, {"obstacleHitAudioClip", "boatShort"}},
      {GameAudioController::PlayStrikeFlyAudio, {}, {"StrikeFly"}},
      {GameAudioController::PlayWinAudio, {}, {"win"}},
      {GameAudioController::PlayLoseAudio, {}, {"lose"}},
      {GameAudioController::PlayDifAudio, {}, {"dif"}},
      {GameAudioController::PlayBlockClickAudio, {}, {"BlockClick"}},
      {GameAudioController::PlayButtonAudio, {"buttonSound"}, {"buttonSound"}},
  };
  for (const Case& c : cases) {
    mark = audio().lastSequence();
    c.play();
    EXPECT_EQ(Played(), c.now);
    rt().Frame();
    rt().Frame();  // about 0.03 s: not yet
    EXPECT_EQ(Played(), c.now);
    rt().Advance(0.1);
    EXPECT_EQ(Played(), c.later);
  }
}

TEST_F(GameAudio, VolumeZeroSilencesEverythingAndSchedulesNothing) {
  engine::SettingsStore::Set(AudioSettingsKey::Volume, 0.0f);
  GameAudioController::PlayHornShortAudio();
  GameAudioController::PlayFinalCoinCollect(1);
  GameAudioController::PlayWinAudio();
  rt().Advance(0.3);
  EXPECT_TRUE(Played().empty());
  // Nothing was recorded by the muted calls: a coin right after the volume comes back plays.
  engine::SettingsStore::Set(AudioSettingsKey::Volume, 1.0f);
  GameAudioController::PlayFinalCoinCollect(1);
  EXPECT_EQ(Played(), std::vector<std::string>{"finalCoinCollectClip"});
}

TEST_F(GameAudio, AHornAskedForBeforeTheVolumeWentToZeroStillPlays) {
  GameAudioController::PlayHornShortAudio();
  engine::SettingsStore::Set(AudioSettingsKey::Volume, 0.0f);
  rt().Advance(0.2);
  EXPECT_EQ(Played(), (std::vector<std::string>{"obstacleHitAudioClip", "hornShort"}));
}

TEST_F(GameAudio, ShortVibrationsAreThrottledAndTheSwitchIsHonoured) {
  uint64_t before = audio().lastSequence();
  GameAudioController::VibrateShort();
  rt().Advance(0.05);
  GameAudioController::VibrateShort();  // 0.05 s after: dropped
  rt().Advance(0.03);
  GameAudioController::VibrateShort();  // 0.08 s after the first: goes through
  auto v = audio().VibrationsSince(before);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].milliseconds, GameAudioController::Settings().vibrations.shortVibration);

  // Switched off: nothing vibrates, but the time is still taken, so a call right after the
  // switch comes back on is dropped.
  audio().SetVibrationEnabled(false);
  rt().Advance(0.1);
  GameAudioController::VibrateShort();
  audio().SetVibrationEnabled(true);
  GameAudioController::VibrateShort();
  EXPECT_EQ(audio().VibrationsSince(before).size(), 2u);
}

TEST_F(GameAudio, TheStoredVolumeIsTheMastersAtStart) {
  engine::SettingsStore::Set(AudioSettingsKey::Volume, 0.4f);
  engine::GameObject::Create("Audio2")->AddComponent<GameAudioController>();
  rt().Frame();
  EXPECT_FLOAT_EQ(audio().masterVolume(), 0.4f);
  EXPECT_FALSE(audio().currentMusic().empty());
}
