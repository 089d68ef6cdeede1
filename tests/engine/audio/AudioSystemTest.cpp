// The audio system on the null device: clips by name, channels, voices, music, vibration, and
// the record that tests and the driver read.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioSystem.h"
#include "engine/core/DriverRegistry.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::AudioChannel;
using engine::AudioClip;
using engine::AudioSystem;
using engine::NullAudioDevice;

// A silent clip of the given length at 8 kHz.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sampleRate = 8000;
  // The clip's length is its sample count over the rate: 0.5 s becomes 4000 zero samples, 10 s
  // becomes 80000.
  c->samples.assign(static_cast<size_t>(seconds * 8000), 0);
  return c;
}

// Gives each test a runtime whose audio system plays on a null device with room for four voices,
// and four clips whose lengths the tests count frames against.
class AudioSystemTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    auto device = std::make_unique<NullAudioDevice>(4);
    // The raw pointer has to be taken before the move, since `device` is empty afterwards. It lets
    // tests read the gain of a voice straight from the device.
    null = device.get();
    audio().SetDevice(std::move(device));
    // The first entry names std::pair so that the element type of the list can be deduced; the
    // other braces convert to it.
    for (auto [name, seconds] : {std::pair{"coin", 0.5f}, {"thud", 0.2f}, {"track1", 10.0f}, {"track2", 10.0f}})
      audio().AddClip(Clip(name, seconds));
  }
  AudioSystem& audio() { return rt().Service<AudioSystem>(); }
  NullAudioDevice* null = nullptr;
};

TEST_F(AudioSystemTest, OneShotPlaysItsLengthOverPitchAndIsRecorded) {
  // A voice lives for length / pitch seconds: 0.5 s at pitch 2 is 0.25 s, or 15 frames, and at
  // pitch 0.5 it is 1 s, or 60 frames.
  struct Case {
    float pitch;
    int framesAlive;  // a 0.5 s clip at 60 frames a second
  } cases[] = {{1.0f, 30}, {2.0f, 15}, {0.5f, 60}};
  for (const Case& c : cases) {
    engine::VoiceId v = audio().PlayOneShot("coin", 0.8f, c.pitch);
    ASSERT_NE(v, 0u);
    // Stopping one frame short and then taking the last one pins the end to an exact frame, so an
    // ending one frame early or late fails.
    rt().Step(c.framesAlive - 1);
    EXPECT_TRUE(audio().IsPlaying(v)) << "pitch " << c.pitch;
    rt().Step(1);
    EXPECT_FALSE(audio().IsPlaying(v)) << "pitch " << c.pitch;
    EXPECT_TRUE(audio().Playing().empty());
    const engine::PlayRecord& r = audio().plays().back();
    EXPECT_EQ(r.clip, "coin");
    EXPECT_EQ(r.channel, AudioChannel::Sound);
    EXPECT_FLOAT_EQ(r.pitch, c.pitch);
    EXPECT_FLOAT_EQ(r.volume, 0.8f);
  }
  // The record outlives the voices: all three plays are still listed though none sounds any more.
  EXPECT_EQ(audio().plays().size(), 3u);
}

TEST_F(AudioSystemTest, PitchAndVolumeAreKeptInRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The first two columns are what the caller asks for, the last two what must be played. Pitch is
  // held between kMinPitch and kMaxPitch and volume between 0 and 1. NaN compares false with both
  // bounds, so a plain clamp would let it through; it has fixed results instead, pitch 1 and
  // volume 0.
  struct Case {
    float pitch, volume, playedPitch, playedVolume;
  } cases[] = {
      {0.0f, 1.5f, AudioSystem::kMinPitch, 1.0f},
      {-3.0f, -1.0f, AudioSystem::kMinPitch, 0.0f},
      {100.0f, 0.5f, AudioSystem::kMaxPitch, 0.5f},
      {nan, nan, 1.0f, 0.0f},
  };
  for (const Case& c : cases) {
    audio().PlayOneShot("thud", c.volume, c.pitch);
    EXPECT_FLOAT_EQ(audio().plays().back().pitch, c.playedPitch);
    EXPECT_FLOAT_EQ(audio().plays().back().volume, c.playedVolume);
  }
}

TEST_F(AudioSystemTest, ChannelVolumeMuteAndMasterReachPlayingVoices) {
  engine::VoiceId music = audio().Play(audio().GetClip("track1"), AudioChannel::Music, 1.0f, 1.0f, true);
  engine::VoiceId sound = audio().PlayOneShot("coin", 0.5f);
  audio().SetVolume(AudioChannel::Music, 0.4f);
  EXPECT_FLOAT_EQ(null->Gain(music), 0.4f);
  EXPECT_FLOAT_EQ(null->Gain(sound), 0.5f);
  // Gain is the voice's volume times its channel's times the master's, and a change reaches voices
  // already playing. The music gets 1.0 * 0.4 * 0.5 = 0.2, the sound 0.5 * 1.0 * 0.5 = 0.25.
  audio().SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(null->Gain(music), 0.2f);
  EXPECT_FLOAT_EQ(null->Gain(sound), 0.25f);

  audio().SetMute(AudioChannel::Music, true);
  EXPECT_FLOAT_EQ(null->Gain(music), 0.0f);
  rt().Step(60);
  EXPECT_TRUE(audio().IsPlaying(music)) << "muted music keeps running";
  // The half-second coin has ended within these 60 frames, so the music is the entry at the front,
  // one second in.
  float position = audio().Playing().front().position;
  EXPECT_NEAR(position, 1.0f, 0.02f);
  audio().SetMute(AudioChannel::Music, false);
  // Unmuting brings back 0.4 * 0.5, so muting must not overwrite the stored channel volume.
  EXPECT_FLOAT_EQ(null->Gain(music), 0.2f);

  audio().SetMute(AudioChannel::Sound, true);
  audio().PlayOneShot("thud");
  EXPECT_FLOAT_EQ(audio().plays().back().gain, 0.0f) << "a sound played while muted is silent";
}

TEST_F(AudioSystemTest, AFullDeviceGivesUpItsOldestOneShotNeverTheMusic) {
  ASSERT_TRUE(audio().PlayMusic("track1"));
  std::vector<engine::VoiceId> shots;
  // No frame passes between the shots, so voices end only by being pushed out. The music holds one
  // of the four voices and shots 0 to 2 fill the rest; shot 3 then takes the place of shot 0, and
  // shot 4 that of shot 1.
  for (int i = 0; i < 5; ++i) shots.push_back(audio().PlayOneShot("coin", 1.0f, 1.0f + 0.1f * i));
  for (engine::VoiceId v : shots) EXPECT_NE(v, 0u);
  EXPECT_EQ(audio().currentMusic(), "track1");
  EXPECT_FALSE(audio().IsPlaying(shots[0]));
  EXPECT_FALSE(audio().IsPlaying(shots[1]));
  EXPECT_TRUE(audio().IsPlaying(shots[4]));
  EXPECT_EQ(audio().Playing().size(), 4u);
}

TEST_F(AudioSystemTest, MusicChannelKeepsOneTrack) {
  ASSERT_TRUE(audio().PlayMusic("track1"));
  rt().Step(30);
  ASSERT_TRUE(audio().PlayMusic("track1"));
  EXPECT_EQ(audio().plays().size(), 1u) << "the same track goes on, not restarted";
  ASSERT_TRUE(audio().PlayMusic("track2"));
  EXPECT_EQ(audio().currentMusic(), "track2");
  // Starting track2 has to end track1 in the same call, as no frame is stepped in between.
  EXPECT_EQ(audio().Playing().size(), 1u);

  EXPECT_FALSE(audio().PlayMusic("no_such_track"));
  EXPECT_EQ(audio().currentMusic(), "track2") << "a missing track leaves the music alone";
  EXPECT_FALSE(audio().PlayRandomMusic({}));
  ASSERT_TRUE(audio().PlayRandomMusic({"track1", "track2"}));
  std::string picked = audio().currentMusic();
  EXPECT_TRUE(picked == "track1" || picked == "track2");

  // 25 seconds is more than twice the 10 second track, so it would have ended long ago without
  // looping.
  rt().Step(60 * 25);
  EXPECT_EQ(audio().currentMusic(), picked) << "music loops";
  audio().StopMusic();
  EXPECT_EQ(audio().currentMusic(), "");
}

// The browser fetches the music after the first frame: a track asked for before its clip is
// there waits for it without an error, and one that never comes leaves the music silent.
TEST_F(AudioSystemTest, ExpectedTrackWaitsForItsClipAndOneThatNeverComesLeavesMusicSilent) {
  testsupport::TempDir dir;
  audio().AddClipFolder(dir.str());
  audio().ExpectClips({"late1", "late2", "track1"});
  EXPECT_FALSE(audio().IsClipExpected("track1")) << "a clip that is there already is not waited for";
  ASSERT_TRUE(audio().PlayMusic("track1"));

  log.Clear();
  // True here means accepted, not playing: the old track stops at once and the name is kept until
  // the clip arrives or fails.
  EXPECT_TRUE(audio().PlayMusic("late1"));
  EXPECT_EQ(audio().currentMusic(), "") << "the asked-for track replaces the old one";
  EXPECT_EQ(audio().waitingMusic(), "late1");
  // A one-shot is not held back for its clip as music is; it gets voice id 0 straight away.
  EXPECT_EQ(audio().PlayOneShot("late1"), 0u);
  rt().Step(3);
  EXPECT_EQ(log.Count("not loaded"), 0) << "a clip on its way is no error";

  std::string error;
  // The file must be in the folder before ClipArrived is called, because that call passes only a
  // name and the samples come from disk.
  ASSERT_TRUE(engine::SaveWav(dir.str() + "/late1.wav", *Clip("late1", 5.0f), error));
  audio().ClipArrived("late1");
  EXPECT_EQ(audio().currentMusic(), "late1");
  EXPECT_EQ(audio().waitingMusic(), "");
  EXPECT_TRUE(audio().Playing().front().loop);

  // Stopping the music forgets a waiting track; so does a track that is there.
  ASSERT_TRUE(audio().PlayMusic("late2"));
  audio().StopMusic();
  EXPECT_EQ(audio().waitingMusic(), "");
  ASSERT_TRUE(audio().PlayMusic("late2"));
  ASSERT_TRUE(audio().PlayMusic("track2"));
  EXPECT_EQ(audio().waitingMusic(), "");
  EXPECT_EQ(audio().currentMusic(), "track2");

  // Waiting for late2 already stops track2, so when the fetch fails there is nothing to fall back
  // to and the music stays silent.
  ASSERT_TRUE(audio().PlayMusic("late2"));
  audio().ClipFailed("late2", "HTTP 404");
  EXPECT_EQ(audio().waitingMusic(), "");
  EXPECT_EQ(audio().currentMusic(), "");
  // The failure also ends the expectation, so the request that was accepted above is now refused.
  EXPECT_FALSE(audio().PlayMusic("late2"));
  audio().ClipArrived("late2");  // too late, or twice: nothing starts
  audio().ClipFailed("late2", "again");
  EXPECT_EQ(audio().currentMusic(), "");
  EXPECT_EQ(log.Count("sound clip \"late2\" did not arrive (HTTP 404)"), 1);
  EXPECT_EQ(log.Count("not loaded"), 0) << "said once, as the fetch failed";
}

TEST_F(AudioSystemTest, ClipsLoadFromFoldersByNameOnceAndBadNamesAreRefused) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path / "sfx");
  std::string error;
  ASSERT_TRUE(engine::SaveWav(dir.str() + "/beep.wav", *Clip("beep", 0.25f), error));
  ASSERT_TRUE(engine::SaveWav(dir.str() + "/sfx/pop.wav", *Clip("pop", 0.1f), error));
  audio().AddClipFolder(dir.str());

  auto beep = audio().GetClip("beep");
  ASSERT_TRUE(beep);
  EXPECT_EQ(beep->name, "beep");
  EXPECT_FLOAT_EQ(beep->length(), 0.25f);
  // Comparing the pointers shows that the second lookup hands out the same clip object rather than
  // reading the file again.
  EXPECT_EQ(audio().GetClip("beep"), beep) << "loaded once";
  // Besides a bare name, a path relative to the folder with its extension is accepted.
  EXPECT_TRUE(audio().GetClip("sfx/pop.wav"));

  // Names that climb out with ".." or start at the root get the same refusal and message as a clip
  // that does not exist. Each is asked for twice to show that the report is not repeated.
  for (const char* bad : {"missing", "../beep", "sfx/../../etc/passwd", "/etc/passwd", ""}) {
    log.Clear();
    EXPECT_FALSE(audio().GetClip(bad)) << bad;
    EXPECT_FALSE(audio().GetClip(bad)) << bad;
    EXPECT_EQ(log.Count("sound clip \"" + std::string(bad) + "\" not loaded"), 1) << bad << ": reported once";
  }
  EXPECT_EQ(audio().PlayOneShot("missing"), 0u);
  EXPECT_TRUE(audio().plays().empty()) << "nothing plays without a clip";
}

TEST_F(AudioSystemTest, VibrationFollowsItsSwitchAndIsLoggedOnce) {
  EXPECT_TRUE(audio().vibrationEnabled());
  EXPECT_TRUE(audio().Vibrate(40));
  EXPECT_TRUE(audio().Vibrate(40));
  EXPECT_FALSE(audio().Vibrate(0));
  audio().SetVibrationEnabled(false);
  EXPECT_FALSE(audio().Vibrate(40));
  // Only accepted calls are recorded: two of 40 ms, but neither the one of 0 ms nor the one made
  // while switched off. The log has a single line for both.
  ASSERT_EQ(audio().vibrations().size(), 2u);
  EXPECT_EQ(audio().vibrations().back().milliseconds, 40);
  EXPECT_EQ(log.Count("vibration of 40 ms"), 1);
}

TEST_F(AudioSystemTest, RecordKeepsTheLastEntriesOnly) {
  for (size_t i = 0; i < AudioSystem::kRecordLimit + 10; ++i) audio().PlayOneShot("thud", 1.0f, 1.0f);
  EXPECT_EQ(audio().plays().size(), AudioSystem::kRecordLimit);
  // Sequence numbers start at 1 and go on counting when old entries are dropped, so the newest
  // carries the total number of plays, not its place in the list.
  EXPECT_EQ(audio().plays().back().sequence, AudioSystem::kRecordLimit + 10);
}

TEST_F(AudioSystemTest, DriverVerbListsWhatPlaysAndWhatWasPlayedSinceTheLastCall) {
  const engine::DriverCommand* verb = engine::DriverRegistry::Find("audio");
  ASSERT_TRUE(verb);
  audio().PlayMusic("track1");
  audio().PlayOneShot("coin", 1.0f, 1.2f);
  audio().Vibrate(30);
  // At pitch 1.2 the coin lasts 0.5 / 1.2 = 0.417 s, or 25 frames.
  rt().Step(31);  // the coin is over by now
  engine::Json a = (*verb)(engine::Json::object(), rt());
  EXPECT_EQ(a["ok"], true);
  EXPECT_EQ(a["device"], "null");
  EXPECT_EQ(a["track"], "track1");
  ASSERT_EQ(a["playing"].size(), 1u);
  ASSERT_EQ(a["played"].size(), 2u);
  EXPECT_EQ(a["played"][1]["clip"], "coin");
  EXPECT_NEAR(a["played"][1]["pitch"].get<double>(), 1.2, 1e-6);
  EXPECT_EQ(a["vibrations"][0]["milliseconds"], 30);

  engine::Json b = (*verb)(engine::Json::object(), rt());
  EXPECT_TRUE(b["played"].empty());
  EXPECT_TRUE(b["vibrations"].empty());
  // The earlier calls only moved the point that "since the last call" counts from; the entries are
  // still there, and "all" lists them again.
  engine::Json all = (*verb)(engine::Json{{"all", true}}, rt());
  EXPECT_EQ(all["played"].size(), 2u);
}

}  // namespace
