/*
 * Ties the sounds of one scene object to its enabled state. Playback itself belongs to the
 * Runtime's AudioSystem; the source keeps only voice ids, one in voice_ for its clip and a list in
 * shots_ for overlapping one-shots. Volume, pitch and mute changes are passed on to voice_ alone,
 * while OnDisable and OnDestroy both stop everything through StopAll.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

REGISTER_COMPONENT(AudioSource);

void AudioSource::Serialize(Archive& ar) {
  std::string channel = channel_ == AudioChannel::Music ? "Music" : "Sound";
  ar("clip", clip_)("volume", volume_)("pitch", pitch_)("mute", mute_)("loop", loop_)("playOnAwake", playOnAwake_)(
      "channel", channel);
  if (ar.IsReading()) {
    if (channel == "Music") {
      channel_ = AudioChannel::Music;
    } else if (channel == "Sound") {
      channel_ = AudioChannel::Sound;
    } else {
      // An unknown word fails the archive and leaves channel_ as it was.
      ar.Fail("channel", "not \"Music\" or \"Sound\"");
    }
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
  }
}

AudioSystem* AudioSource::System() const {
  Runtime* rt = gameObject() ? gameObject()->runtime() : nullptr;
  return rt ? &rt->Service<AudioSystem>() : nullptr;
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && !clip_.empty()) Play();
}

void AudioSource::OnDisable() { StopAll(); }

void AudioSource::OnDestroy() { StopAll(); }

void AudioSource::StopAll() {
  Runtime* rt = gameObject() ? gameObject()->runtime() : nullptr;
  AudioSystem* audio = rt ? rt->FindService<AudioSystem>() : nullptr;  // never made during teardown
  if (audio) {
    audio->Stop(voice_);
    for (VoiceId id : shots_) audio->Stop(id);
  }
  voice_ = 0;
  shots_.clear();
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  AudioSystem* audio = System();
  if (!audio) return;
  // Stopping first matters: once voice_ is overwritten, the source has no id left to stop the old
  // voice with.
  audio->Stop(voice_);
  voice_ = audio->Play(audio->GetClip(clip_), channel_, VoiceVolume(), pitch_, loop_);
}

void AudioSource::Stop() {
  if (AudioSystem* audio = System()) audio->Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  AudioSystem* audio = System();
  return audio && voice_ != 0 && audio->IsPlaying(voice_);
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale) {
  if (AudioSystem* audio = System()) PlayOneShot(audio->GetClip(clipName), volumeScale);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volumeScale) {
  if (!isActiveAndEnabled() || !clip) return;
  AudioSystem* audio = System();
  if (!audio) return;
  // Finished ids are dropped before each new shot, so the list does not grow for as long as the
  // source lives.
  shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [audio](VoiceId id) { return !audio->IsPlaying(id); }),
               shots_.end());
  // Volume 0.5 with scale 0.5 plays at 0.25. A shot started while muted stays at 0 even after
  // SetMute(false), which reaches only voice_.
  VoiceId id = audio->Play(clip, channel_, VoiceVolume() * std::clamp(volumeScale, 0.0f, 1.0f), pitch_, false);
  if (id != 0) shots_.push_back(id);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (AudioSystem* audio = System()) audio->SetVoiceVolume(voice_, VoiceVolume());
}

void AudioSource::SetPitch(float pitch) {
  // Kept as given; AudioSystem clamps its own copy, so a pitch of 0 reads back as 0 here but plays
  // at 0.01.
  pitch_ = pitch;
  if (AudioSystem* audio = System()) audio->SetVoicePitch(voice_, pitch_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (AudioSystem* audio = System()) audio->SetVoiceVolume(voice_, VoiceVolume());
}

}  // namespace engine
