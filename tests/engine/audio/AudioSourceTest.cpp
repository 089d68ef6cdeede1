// Audio sources on scene objects: built from scene data, playing with the object's life.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::AudioChannel;
using engine::AudioSource;
using engine::AudioSystem;
using engine::Json;

// Builds AudioSource components from JSON on a live Runtime and checks what reaches the shared
// AudioSystem through its list of playing voices. SetUp registers silent clips in memory under the
// names the tests use, so no sound files are needed. Build wraps one component in an object, and
// the tests then drive the source or the object's active state and read the voices back.
class AudioSourceTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    for (auto [name, seconds] : {std::pair{"loop", 2.0f}, {"hit", 0.3f}}) {
      auto c = std::make_shared<engine::AudioClip>();
      c->name = name;
      c->sampleRate = 8000;
      c->samples.assign(static_cast<size_t>(seconds * 8000), 0);
      audio().AddClip(c);
    }
  }
  AudioSystem& audio() { return rt().Service<AudioSystem>(); }
  engine::GameObject* Build(const Json& source) {
    return rt().InstantiateJson(Json{{"name", "Speaker"}, {"components", Json::array({source})}}, nullptr, "test");
  }
};

TEST_F(AudioSourceTest, PlayOnAwakeLoopsOnItsChannelUntilTheObjectGoes) {
  engine::GameObject* go = Build({{"type", "AudioSource"},
                                  {"clip", "loop"},
                                  {"loop", true},
                                  {"playOnAwake", true},
                                  {"channel", "Music"},
                                  {"volume", 0.5}});
  ASSERT_TRUE(go);
  auto* src = go->GetComponent<AudioSource>();
  ASSERT_TRUE(src);
  EXPECT_TRUE(src->isPlaying());
  // 200 frames of 1/60 s are about 3.3 s, longer than the 2 s clip, so only looping keeps it
  // playing.
  rt().Step(200);
  EXPECT_TRUE(src->isPlaying()) << "looping";
  ASSERT_EQ(audio().Playing().size(), 1u);
  EXPECT_EQ(audio().Playing()[0].channel, AudioChannel::Music);
  EXPECT_FLOAT_EQ(audio().Playing()[0].volume, 0.5f);

  go->SetActive(false);
  EXPECT_TRUE(audio().Playing().empty());
  src->Play();
  EXPECT_TRUE(audio().Playing().empty()) << "an inactive object plays nothing";
  go->SetActive(true);
  EXPECT_TRUE(src->isPlaying()) << "enabled again, it plays on awake again";
  rt().DestroyImmediate(go);
  EXPECT_TRUE(audio().Playing().empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndTakeThePitchOfTheirMoment) {
  engine::GameObject* go = Build({{"type", "AudioSource"}, {"clip", "loop"}});
  auto* src = go->GetComponent<AudioSource>();
  EXPECT_FALSE(src->isPlaying()) << "no playOnAwake";
  src->Play();
  // A new pitch bends the clip that already plays but not the one-shots already started: the first
  // hit keeps 1.5, the second takes 0.75.
  src->SetPitch(1.5f);
  src->PlayOneShot("hit", 0.5f);
  src->SetPitch(0.75f);
  src->PlayOneShot("hit");
  auto playing = audio().Playing();
  ASSERT_EQ(playing.size(), 3u);
  EXPECT_FLOAT_EQ(playing[0].pitch, 0.75f) << "the clip follows the source's pitch";
  EXPECT_FLOAT_EQ(playing[1].pitch, 1.5f);
  EXPECT_FLOAT_EQ(playing[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(playing[2].pitch, 0.75f);

  src->SetMute(true);
  // Mute brings the gain to zero but keeps the voice in the list, so index 0 is still the clip.
  EXPECT_FLOAT_EQ(audio().Playing()[0].gain, 0.0f);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(audio().Playing().size(), 2u) << "Stop leaves the one-shots";
  // Deactivation, unlike Stop, ends the one-shots too. No frame has been stepped, so the 0.3 s
  // hits cannot have run out by themselves.
  go->SetActive(false);
  EXPECT_TRUE(audio().Playing().empty());
}

TEST_F(AudioSourceTest, FieldsRoundTripAndABadChannelIsReported) {
  // "Speaker" names no channel: the error is logged, yet the component is built and plays on
  // Sound.
  engine::GameObject* go = Build({{"type", "AudioSource"}, {"clip", "hit"}, {"channel", "Speaker"}});
  EXPECT_TRUE(log.Contains("channel", engine::LogLevel::Error));
  auto* src = go->GetComponent<AudioSource>();
  EXPECT_EQ(src->channel(), AudioChannel::Sound);
  src->SetChannel(AudioChannel::Music);
  src->SetVolume(0.25f);
  // Channel and volume were changed after the build, so the copy can only get them through the
  // written JSON.
  Json tree = rt().SerializeTree(go);
  engine::GameObject* copy = rt().InstantiateJson(tree, nullptr, "copy");
  auto* c = copy->GetComponent<AudioSource>();
  EXPECT_EQ(c->clip(), "hit");
  EXPECT_EQ(c->channel(), AudioChannel::Music);
  EXPECT_FLOAT_EQ(c->volume(), 0.25f);
}

}  // namespace
