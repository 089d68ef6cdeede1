#pragma once
// What a sound backend implements: voices that play clips with a gain and a pitch. The audio
// system owns the channels, the volumes and the voice limit; a device only makes sound.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

/// A playing sound on a device; 0 is "no voice".
using VoiceId = uint32_t;

/// How a voice starts.
struct VoiceSettings {
  float gain = 1;   // final gain (volumes of voice, channel and master multiplied), 0..1
  float pitch = 1;  // playback rate factor, > 0
  bool loop = false;
};

/// A sound output. One per audio system; the null device serves headless runs and tests.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Short name for logs and the driver ("null", "openal").
  virtual const char* Name() const = 0;
  /// True when sound reaches a speaker (false for the null device and a device that failed to open).
  virtual bool IsAudible() const = 0;
  /// Voices that can sound at once.
  virtual int MaxVoices() const = 0;
  /// Starts a clip; answers 0 when the device has no free voice or cannot take the clip.
  /// The device keeps the clip alive while it plays.
  virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) = 0;
  /// Stops a voice; unknown and finished voices are ignored.
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  /// True while the voice sounds (a looping voice until stopped).
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// Seconds into the clip of a playing voice (0 for a voice that does not play).
  virtual float PlaybackTime(VoiceId voice) const = 0;
  /// Called once a frame with the real seconds since the last call: a device frees finished
  /// voices here, and the null device moves its voices on.
  virtual void Update(double seconds) = 0;
};

/// A device that plays nothing but keeps time: a voice lasts the clip's length divided by its
/// pitch of Update time (forever when looping), so tests and headless runs see what would sound.
class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(int maxVoices = 32) : maxVoices_(maxVoices) {}
  const char* Name() const override { return "null"; }
  bool IsAudible() const override { return false; }
  int MaxVoices() const override { return maxVoices_; }
  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  void SetGain(VoiceId voice, float gain) override;
  void SetPitch(VoiceId voice, float pitch) override;
  bool IsPlaying(VoiceId voice) const override;
  float PlaybackTime(VoiceId voice) const override;
  void Update(double seconds) override;
  /// The gain a voice has now (tests), or -1 when it does not play.
  float Gain(VoiceId voice) const;

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    double position = 0;  // seconds into the clip
  };
  const Voice* FindVoice(VoiceId id) const;
  Voice* FindVoice(VoiceId id) { return const_cast<Voice*>(static_cast<const NullAudioDevice*>(this)->FindVoice(id)); }
  int maxVoices_;
  VoiceId next_ = 1;
  std::vector<Voice> voices_;
};

}  // namespace engine
