// Reading and writing clip files: the formats a sound folder may hold, and damaged files.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::AudioClip;

// Least significant byte first, as RIFF stores numbers: 16 becomes 10 00 00 00 in hex.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  // The cast keeps the low byte and the shift brings down the high one: 8000, or 0x1F40, is
  // written as 40 1F.
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Copies four characters and no terminator, so `t` must hold at least four.
void Tag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

// A WAV file with a format chunk and the given sample bytes; an odd-sized chunk before the data
// checks that chunk padding is honoured.
std::vector<uint8_t> Wav(int format, int channels, int rate, int bits, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> b;
  Tag(b, "RIFF");
  // The overall size stays 0, so the decoder has to find its chunks without relying on it.
  Put32(b, 0);
  Tag(b, "WAVE");
  Tag(b, "fmt ");
  // The format body is 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, matching the six fields that follow.
  Put32(b, 16);
  Put16(b, static_cast<uint16_t>(format));
  Put16(b, static_cast<uint16_t>(channels));
  Put32(b, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
  Put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(b, static_cast<uint16_t>(channels * bits / 8));
  Put16(b, static_cast<uint16_t>(bits));
  Tag(b, "LIST");
  Put32(b, 3);
  // The chunk declares 3 bytes and the zero is its padding. A reader that skipped just 3 would
  // look for "data" one byte too early.
  b.insert(b.end(), {'a', 'b', 'c', 0});
  Tag(b, "data");
  Put32(b, static_cast<uint32_t>(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST(AudioClipTest, DecodesEveryPcmLayoutToSixteenBits) {
  float half = 0.5f, minusOne = -1.0f;
  std::vector<uint8_t> f32(8);
  std::memcpy(f32.data(), &half, 4);
  std::memcpy(f32.data() + 4, &minusOne, 4);
  // The expected values follow from the layouts. 8-bit samples are centred on 128, so 192 gives 64
  // * 256 = 16384 and 0 gives -32768. The 24-bit bytes form 0x400011, whose upper 16 bits are
  // 16384. Floats scale by 32767, so 0.5 gives 16383.5, rounded to 16384, and -1 gives -32767.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int channels;
    std::vector<int16_t> samples;
  } cases[] = {
      {"8-bit", Wav(1, 1, 8000, 8, {128, 192, 0}), 1, {0, 16384, -32768}},
      {"16-bit stereo", Wav(1, 2, 22050, 16, {0x00, 0x40, 0x00, 0xC0}), 2, {16384, -16384}},
      {"24-bit", Wav(1, 1, 44100, 24, {0x11, 0x00, 0x40}), 1, {16384}},
      {"32-bit float", Wav(3, 1, 48000, 32, f32), 1, {16384, -32767}},
      {"odd byte count drops the partial sample", Wav(1, 1, 8000, 16, {0x00, 0x40, 0x01}), 1, {16384}},
  };
  for (const Case& c : cases) {
    AudioClip clip;
    std::string error;
    ASSERT_TRUE(engine::DecodeWav(c.file, clip, error)) << c.what << ": " << error;
    EXPECT_EQ(clip.channels, c.channels) << c.what;
    EXPECT_EQ(clip.samples, c.samples) << c.what;
  }
}

TEST(AudioClipTest, RejectsDamagedAndUnsupportedFiles) {
  std::vector<uint8_t> truncatedFmt = Wav(1, 1, 8000, 16, {0, 0});
  // The RIFF header takes 12 bytes and the chunk header 8, so 30 bytes leave 10 of the 16 the
  // format chunk declares.
  truncatedFmt.resize(30);
  std::vector<uint8_t> noData = Wav(1, 1, 8000, 16, {});
  noData.resize(noData.size() - 8);  // drop the data chunk header
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* error;
  } cases[] = {
      {"empty", {}, "not a RIFF WAVE file"},
      {"ogg-less text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF WAVE file"},
      {"fmt cut short", truncatedFmt, "damaged fmt chunk"},
      {"no data", noData, "no data chunk"},
      {"three channels", Wav(1, 3, 8000, 16, {0, 0, 0, 0, 0, 0}), "channel count 3"},
      {"ADPCM", Wav(2, 1, 8000, 4, {0}), "sample format 2"},
      {"absurd rate", Wav(1, 1, 10, 16, {0, 0}), "sample rate 10"},
  };
  for (const Case& c : cases) {
    AudioClip clip;
    std::string error;
    EXPECT_FALSE(engine::DecodeWav(c.file, clip, error)) << c.what;
    // Searches for a fragment, so the message may say more, but it has to name the actual cause.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
  }
}

TEST(AudioClipTest, SavedClipReadsBackAndDamagedOggIsAnError) {
  testsupport::TempDir dir;
  AudioClip clip;
  clip.sampleRate = 22050;
  clip.channels = 2;
  // The values include both ends of the 16-bit range, so clipping or a sign slip would show. Six
  // samples in two channels are 3 frames, hence the length of 3 / 22050 s.
  clip.samples = {0, 1, -1, 32767, -32768, 1234};
  std::string error;
  std::string path = dir.str() + "/clip.wav";
  ASSERT_TRUE(engine::SaveWav(path, clip, error)) << error;
  AudioClip back;
  ASSERT_TRUE(engine::LoadAudioFile(path, back, error)) << error;
  EXPECT_EQ(back.sampleRate, 22050);
  EXPECT_EQ(back.channels, 2);
  EXPECT_EQ(back.samples, clip.samples);
  EXPECT_FLOAT_EQ(back.length(), 3.0f / 22050.0f);
  EXPECT_FLOAT_EQ(back.Peak(), 1.0f);

  // The text opens with the Ogg signature, so the content looks like Ogg at first and is broken
  // after that. The temporary stream closes the file before it is loaded.
  std::ofstream(dir.str() + "/bad.ogg", std::ios::binary) << "OggS and then nonsense";
  EXPECT_FALSE(engine::LoadAudioFile(dir.str() + "/bad.ogg", back, error));
  EXPECT_FALSE(engine::LoadAudioFile(dir.str() + "/none.wav", back, error));
  // `error` is shared by the calls above, so this checks the message left by the missing file.
  EXPECT_EQ(error, "cannot open");
}

}  // namespace
