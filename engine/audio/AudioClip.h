#pragma once
// Sound clips: 16-bit PCM samples in memory, read from WAV or OGG files and written as WAV.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One sound: interleaved signed 16-bit samples at a sample rate, mono or stereo.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // frames x channels, interleaved

  /// Sample frames (one sample per channel each).
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
  /// Length in seconds.
  float length() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0; }
  /// Largest absolute sample as a fraction of full scale (0..1).
  float Peak() const;
};

/// Decodes a RIFF WAV file (PCM 8/16/24/32-bit integer or 32-bit float, 1 or 2 channels) into
/// 16-bit samples. False with a reason in `error` for anything else or a damaged file.
bool DecodeWav(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error);
/// Decodes an Ogg Vorbis file. False with a reason when it is damaged or this build has no decoder.
bool DecodeOgg(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error);
/// Reads a .wav or .ogg file (chosen by its first bytes, not its name).
bool LoadAudioFile(const std::string& path, AudioClip& out, std::string& error);
/// Encodes a clip as a 16-bit PCM WAV file.
std::vector<uint8_t> EncodeWav(const AudioClip& clip);
/// Writes a clip as a 16-bit PCM WAV file, through a temporary file renamed over the target.
bool SaveWav(const std::string& path, const AudioClip& clip, std::string& error);

}  // namespace engine
