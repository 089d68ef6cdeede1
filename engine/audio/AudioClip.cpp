/*
 * Turns WAV and Ogg Vorbis bytes into interleaved 16-bit samples and writes clips back out as
 * 16-bit WAV. LoadAudioFile reads a whole file into memory and picks a decoder by signature. Both
 * decoders finish their checks before they touch the caller's clip, so a refused file leaves it
 * unchanged. SaveWav builds the complete image with EncodeWav before it opens any file. Failures
 * come back as false plus a reason, and the clip's name is never set here.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#ifdef PARKING_HAVE_STB_VORBIS
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>
#endif

namespace engine {
namespace {

// Assembling byte by byte reads little-endian values on any host and at any alignment. The top
// byte is widened first because shifting it by 24 as an int could reach the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// Scaling by 32767 keeps both ends in range: 1.0 gives 32767 and -1.0 gives -32767. NaN is caught
// first because clamp would let it through to lround.
int16_t FromFloat(float f) {
  if (!(f == f)) return 0;  // NaN
  f = std::clamp(f, -1.0f, 1.0f);
  return static_cast<int16_t>(std::lround(f * 32767.0f));
}

}  // namespace

// Samples widen to int so that -32768 has an absolute value. Dividing by 32768 maps that sample to
// exactly 1.0, and an empty clip gives 0.
float AudioClip::Peak() const {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / 32768.0f;
}

bool DecodeWav(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return false;
  }
  const uint8_t* fmt = nullptr;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // Chunks may come in any order and unknown ones are skipped, so fmt and data are only checked
  // after the walk.
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    size_t size = U32(chunk + 4);
    size_t available = bytes.size() - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) {
        error = "damaged fmt chunk";
        return false;
      }
      fmt = chunk + 8;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      dataSize = std::min(size, available);  // a writer that died early leaves a short last chunk
    }
    if (size > available) break;
    // Chunks are padded to even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
    pos += 8 + size + (size & 1);
  }
  if (!fmt) {
    error = "no fmt chunk";
    return false;
  }
  if (!data) {
    error = "no data chunk";
    return false;
  }
  int format = U16(fmt);
  int channels = U16(fmt + 2);
  int rate = static_cast<int>(U32(fmt + 4));
  int bits = U16(fmt + 14);
  // The four bytes before fmt hold the chunk's declared size. Requiring 40 ensures that the
  // sub-format at offset 24 lies inside the chunk.
  if (format == 0xFFFE && U16(fmt - 4) >= 40) format = U16(fmt + 24);  // WAVE_FORMAT_EXTENSIBLE sub-format
  if (channels < 1 || channels > 2) {
    error = "unsupported channel count " + std::to_string(channels) + " (1 or 2)";
    return false;
  }
  if (rate < 1000 || rate > 384000) {
    error = "unsupported sample rate " + std::to_string(rate);
    return false;
  }
  bool isFloat = format == 3 && bits == 32;
  bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!isFloat && !isInt) {
    error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
    return false;
  }
  size_t bytesPerSample = static_cast<size_t>(bits / 8);
  size_t count = dataSize / bytesPerSample;
  // Drops an incomplete last frame: 10 bytes of 16-bit stereo make 5 samples, of which 4 are kept.
  count -= count % static_cast<size_t>(channels);
  out.sampleRate = rate;
  out.channels = channels;
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = data + i * bytesPerSample;
    int16_t s = 0;
    if (isFloat) {
      float f;
      uint32_t u = U32(p);
      std::memcpy(&f, &u, 4);
      s = FromFloat(f);
    } else if (bits == 8) {
      // 8-bit WAV is unsigned with silence at 128, so 0 becomes -32768 and 255 becomes 32512.
      s = static_cast<int16_t>((p[0] - 128) << 8);
    } else if (bits == 16) {
      s = static_cast<int16_t>(U16(p));
    } else if (bits == 24) {
      // Keeps the upper two of three bytes; the lowest is cut off without rounding.
      s = static_cast<int16_t>(p[1] | (p[2] << 8));
    } else {
      s = static_cast<int16_t>(U16(p + 2));
    }
    out.samples[i] = s;
  }
  return true;
}

bool DecodeOgg(const std::vector<uint8_t>& bytes, AudioClip& out, std::string& error) {
#ifdef PARKING_HAVE_STB_VORBIS
  int channels = 0, rate = 0;
  short* decoded = nullptr;
  // The result counts frames per channel, so the copy below multiplies by channels. The decoder
  // allocates the buffer, and it must be freed here once copied or refused.
  int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
  if (frames < 0 || !decoded) {
    error = "damaged Ogg Vorbis data";
    return false;
  }
  if (channels < 1 || channels > 2) {
    std::free(decoded);
    error = "unsupported channel count " + std::to_string(channels) + " (1 or 2)";
    return false;
  }
  out.sampleRate = rate;
  out.channels = channels;
  out.samples.assign(decoded, decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
  std::free(decoded);
  return true;
#else
  error = "this build reads no Ogg Vorbis files";
  return false;
#endif
}

bool LoadAudioFile(const std::string& path, AudioClip& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open";
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, out, error);
  return DecodeWav(bytes, out, error);
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  std::vector<uint8_t> b;
  uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // The RIFF size leaves out its own 8-byte header. For 100 mono samples the data is 200 bytes,
  // this field 236 and the whole file 244.
  PutU32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  PutU32(b, 16);
  PutU16(b, 1);
  PutU16(b, static_cast<uint16_t>(clip.channels));
  PutU32(b, static_cast<uint32_t>(clip.sampleRate));
  PutU32(b, static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
  PutU16(b, static_cast<uint16_t>(clip.channels * 2));
  PutU16(b, 16);
  PutTag(b, "data");
  PutU32(b, dataBytes);
  for (int16_t s : clip.samples) PutU16(b, static_cast<uint16_t>(s));
  return b;
}

bool SaveWav(const std::string& path, const AudioClip& clip, std::string& error) {
  std::vector<uint8_t> bytes = EncodeWav(clip);
  // The temporary sits beside the target, so the rename stays within one directory. The inner
  // block closes the stream before the rename.
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + temp;
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      error = "cannot write " + temp;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is built before the cleanup, because remove overwrites ec.
    error = "cannot rename " + temp + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
