// The OpenAL device. These tests play into OpenAL Soft's wave-file writer, never a speaker, so
// they run the same with or without a sound card; they skip (saying why) when even that output
// does not open. The null fallback and its single log line need no output at all.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "backends/openal/OpenALDevice.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/TestSupport.h"

namespace {

using backends::OpenALDevice;
using engine::AudioClip;

const double kPi = 3.14159265358979323846;

// OpenAL Soft reads its settings once, at its first call: point it at the wave writer before that.
std::string WaveOutputPath() {
  // The static local runs this lambda on the first call and hands later calls the same path, so
  // the settings are written once per process. The process id in the name keeps two test runs from
  // sharing files.
  static const std::string path = [] {
    std::string dir = std::filesystem::temp_directory_path().string();
    std::string base = dir + "/parking-openal-test-" + std::to_string(getpid());
    // The unnamed stream is destroyed at the end of this statement, so the settings are flushed
    // and closed before ALSOFT_CONF points at them.
    std::ofstream(base + ".conf") << "[general]\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
                                  << "[wave]\nfile = " << base << ".wav\n";
    setenv("ALSOFT_DRIVERS", "wave", 1);
    setenv("ALSOFT_CONF", (base + ".conf").c_str(), 1);
    return base + ".wav";
  }();
  return path;
}
// Initialising this global runs the setup during static initialisation, ahead of the test bodies
// below that open a device.
const std::string g_wavePath = WaveOutputPath();

// A sine with a peak of 16000, about half of full scale, so it stands far above the loudness
// threshold in MeasuredFrequency. At 0.05 s it holds 0.05 * 44100 = 2205 samples.
std::shared_ptr<AudioClip> Tone(const std::string& name, double hz, double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sampleRate = 44100;
  size_t n = static_cast<size_t>(seconds * 44100);
  for (size_t i = 0; i < n; ++i)
    c->samples.push_back(static_cast<int16_t>(16000 * std::sin(2 * kPi * hz * static_cast<double>(i) / 44100)));
  return c;
}

// Returns null and fills `why` on failure. The skip itself is left to the caller because
// GTEST_SKIP returns from the function it stands in, which has to be the test body.
std::unique_ptr<OpenALDevice> OpenOrSkip(int voices, std::string& why) {
  std::string error;
  auto d = OpenALDevice::Open("", voices, error);
  if (!d) why = "OpenAL Soft's wave-file output does not open here (" + error + "); nothing to test against";
  return d;
}

TEST(OpenALFallback, NoOutputMeansTheNullDeviceAndOneLogLineForTheWholeRun) {
  engine::LogCapture log;
  engine::Log::SetConsole(false);
  EXPECT_TRUE(engine::AudioOutput::Available()) << "the OpenAL backend registers itself";
  EXPECT_STREQ(engine::AudioOutput::Create(true)->Name(), "null");
  EXPECT_TRUE(log.lines.empty()) << "headless is silent by choice, not worth a line";
  EXPECT_STREQ(engine::AudioOutput::Create(false, "none")->Name(), "null");

  engine::Runtime rt;
  auto& audio = rt.Service<engine::AudioSystem>();
  audio.SetDevice(engine::AudioOutput::Create(false, "no such sound output"));
  EXPECT_STREQ(audio.device().Name(), "null");
  audio.AddClip(Tone("beep", 440, 0.1));
  // Zero is the id of a refused play, so the null device still has to hand out real ids. The pitch
  // climbs from 1.0 to 1.9 over the ten plays.
  for (int i = 0; i < 10; ++i) EXPECT_NE(audio.PlayOneShot("beep", 1, 1 + 0.1f * i), 0u) << "still tracked";
  rt.Step(3);
  // The fallback creations, ten plays and three frames together may add one line, so a message
  // repeated per play or per frame fails here.
  EXPECT_EQ(log.Count("the game runs silent"), 1);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(audio.plays().size(), 10u);
}

TEST(OpenALDevice, PooledSourcesOverlapAndAreFreedWhenTheirClipEnds) {
  std::string why;
  // Three voices, so the three plays below use up the pool and a fourth has to be refused with id
  // 0.
  auto device = OpenOrSkip(3, why);
  if (!device) GTEST_SKIP() << why;
  ASSERT_EQ(device->MaxVoices(), 3);
  auto shortClip = Tone("short", 880, 0.05);
  auto longClip = Tone("long", 440, 5.0);
  engine::VoiceId a = device->Play(shortClip, {1, 1, false});
  engine::VoiceId b = device->Play(longClip, {0.5f, 1.2f, true});
  engine::VoiceId c = device->Play(longClip, {0.5f, 0.8f, false});
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  EXPECT_NE(c, 0u);
  EXPECT_EQ(device->bufferCount(), 2u) << "one buffer per clip, shared by its voices";
  EXPECT_EQ(device->Play(shortClip, {1, 1, false}), 0u) << "every source is busy";
  EXPECT_TRUE(device->IsPlaying(b));

  // Stopping takes effect at once: no Update runs before the next check.
  device->Stop(c);
  EXPECT_FALSE(device->IsPlaying(c));
  // The output plays in real time, so the test has to wait for it. 300 ms is six times the length
  // of the 50 ms clip.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the short clip ends
  device->Update(0.3);
  EXPECT_FALSE(device->IsPlaying(a));
  EXPECT_TRUE(device->IsPlaying(b)) << "looping";
  EXPECT_GT(device->PlaybackTime(b), 0.0f);
  // This drops the test's last reference. If the device kept the clip alive after its voice ended,
  // the count below would stay at 2.
  shortClip.reset();
  device->Update(0);
  EXPECT_EQ(device->bufferCount(), 1u) << "the buffer of a clip nobody holds is freed";
  // Two plays fit again because `a` ended and `c` was stopped, while `b` still holds the third
  // source.
  EXPECT_NE(device->Play(longClip, {1, 1, false}), 0u);
  EXPECT_NE(device->Play(longClip, {1, 1, false}), 0u);
}

// Frequency from the rising zero crossings of the left channel (the first to the last), and how
// long the sound lasts (the first to the last loud sample).
double MeasuredFrequency(const AudioClip& clip, double& soundSeconds) {
  // Zero in loudFirst means "none yet". That is unambiguous because the loop starts at frame 1.
  size_t first = 0, last = 0, crossings = 0, loudFirst = 0, loudLast = 0;
  const size_t ch = static_cast<size_t>(clip.channels);
  for (size_t i = 1; i < clip.frames(); ++i) {
    int prev = clip.samples[(i - 1) * ch], cur = clip.samples[i * ch];
    if (std::abs(cur) > 1000) {
      if (!loudFirst) loudFirst = i;
      loudLast = i;
    }
    // The minimum step of 200 ignores faint wobble around zero. A 660 Hz sine with a peak of 16000
    // climbs about 1500 per sample there.
    if (prev < 0 && cur >= 0 && cur - prev > 200) {
      if (!crossings) first = i;
      last = i;
      ++crossings;
    }
  }
  soundSeconds = static_cast<double>(loudLast - loudFirst) / clip.sampleRate;
  // N crossings enclose N - 1 periods: 264 periods over 17640 frames give 264 * 44100 / 17640 =
  // 660 Hz. With fewer than two crossings there is no span to divide by, and the answer is 0.
  return crossings > 1 ? static_cast<double>(crossings - 1) * clip.sampleRate / static_cast<double>(last - first) : 0;
}

TEST(OpenALDevice, PitchOfAPlayReachesTheOutput) {
  std::string why;
  auto device = OpenOrSkip(4, why);
  if (!device) GTEST_SKIP() << why;
  {
    engine::Runtime rt;
    auto& audio = rt.Service<engine::AudioSystem>();
    // Ownership passes to the audio system, so the device closes when `rt` goes at the end of this
    // block, before the file is read.
    audio.SetDevice(std::move(device));
    audio.AddClip(Tone("tone", 440, 0.6));
    ASSERT_NE(audio.PlayOneShot("tone", 1.0f, 1.5f), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    rt.Step(1);
    EXPECT_TRUE(audio.Playing().empty()) << "0.6 s at pitch 1.5 is over after 0.7 s";
  }  // closing the output finishes the wave file
  AudioClip out;
  std::string error;
  ASSERT_TRUE(engine::LoadAudioFile(g_wavePath, out, error)) << g_wavePath << ": " << error;
  double seconds = 0;
  double hz = MeasuredFrequency(out, seconds);
  EXPECT_NEAR(seconds, 0.4, 0.05) << "a 0.6 s clip at pitch 1.5 sounds 0.4 s";
  EXPECT_NEAR(hz, 660, 7) << "440 Hz at pitch 1.5";
}

}  // namespace
