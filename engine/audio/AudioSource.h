#pragma once
// A scene object's sound: a clip with a volume, a pitch, a loop flag and a channel, played by
// Play (or when the object is enabled, with playOnAwake), plus one-shots that overlap it.
// Everything it plays stops when the object is disabled or destroyed.

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays clips for one scene object through the Runtime's audio system.
class AudioSource : public Component {
 public:
  const char* TypeName() const override { return "AudioSource"; }
  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The clip by name (see AudioSystem::GetClip); takes effect at the next Play.
  const std::string& clip() const { return clip_; }
  void SetClip(const std::string& name) { clip_ = name; }
  /// Own volume 0..1 and pitch; a playing clip follows at once.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  /// A muted source keeps playing silently.
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
  AudioChannel channel() const { return channel_; }
  void SetChannel(AudioChannel channel) { channel_ = channel; }

  /// Starts the clip from its beginning (restarting it if it plays). Ignored while the object
  /// is inactive or the component disabled.
  void Play();
  /// Stops the clip (not the one-shots).
  void Stop();
  /// Whether the clip plays (not counting one-shots).
  bool isPlaying() const;
  /// Plays another clip once over the current one, at volume x volumeScale and the source's
  /// pitch now (later pitch changes do not reach it).
  void PlayOneShot(const std::string& clipName, float volumeScale = 1);
  void PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale = 1);

 private:
  AudioSystem* System() const;
  float VoiceVolume() const { return mute_ ? 0.0f : volume_; }
  void StopAll();

  std::string clip_;
  float volume_ = 1, pitch_ = 1;
  bool mute_ = false, loop_ = false, playOnAwake_ = false;
  AudioChannel channel_ = AudioChannel::Sound;
  VoiceId voice_ = 0;
  std::vector<VoiceId> shots_;
};

}  // namespace engine
