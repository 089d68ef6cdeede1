/*
 * Simulates playback without producing sound: a voice is a list entry whose position moves only
 * when Update is called. Play adds the entry and hands back its id, the setters and queries look
 * it up by that id, and Stop or Update removes it, after which the id finds nothing.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

VoiceId NullAudioDevice::Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) {
  if (!clip || static_cast<int>(voices_.size()) >= maxVoices_) return 0;
  VoiceId id = next_++;
  // Id 0 means "no voice" in both Play and FindVoice, so the counter skips it.
  if (next_ == 0) next_ = 1;
  voices_.push_back(Voice{id, clip, settings, 0});
  return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; }),
                voices_.end());
}

void NullAudioDevice::SetGain(VoiceId voice, float gain) {
  if (Voice* v = FindVoice(voice)) v->settings.gain = gain;
}

void NullAudioDevice::SetPitch(VoiceId voice, float pitch) {
  if (Voice* v = FindVoice(voice)) v->settings.pitch = pitch;
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const { return FindVoice(voice) != nullptr; }

float NullAudioDevice::PlaybackTime(VoiceId voice) const {
  const Voice* v = FindVoice(voice);
  return v ? static_cast<float>(v->position) : 0.0f;
}

float NullAudioDevice::Gain(VoiceId voice) const {
  const Voice* v = FindVoice(voice);
  return v ? v->settings.gain : -1.0f;
}

void NullAudioDevice::Update(double seconds) {
  // The negated test also turns away NaN, which would otherwise spoil every position.
  if (!(seconds > 0)) return;
  for (Voice& v : voices_) {
    double length = v.clip->length();
    v.position += seconds * v.settings.pitch;
    // A position of 2.5 s in a 1 s loop becomes 0.5. The length test keeps fmod from dividing by
    // zero and giving NaN.
    if (v.settings.loop && length > 0) v.position = std::fmod(v.position, length);
  }
  // The tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0, yet must
  // end a 1 s clip.
  voices_.erase(
      std::remove_if(voices_.begin(), voices_.end(),
                     [](const Voice& v) { return !v.settings.loop && v.position >= v.clip->length() - 1e-6; }),
      voices_.end());
}

const NullAudioDevice::Voice* NullAudioDevice::FindVoice(VoiceId id) const {
  if (id == 0) return nullptr;
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

}  // namespace engine
