/*
 * Plays clips by pairing a voice id with an OpenAL source. Open makes the sources, Play puts a
 * clip on a free one and returns the id, and the other voice calls look that id up again, so the
 * id of an ended voice is quietly ignored. Voices of the same clip object share a buffer, and a
 * voice holds its clip so that the buffer outlives the playback. Update takes sources back from
 * finished voices, then drops buffers whose clips are gone. OpenAL works on the current context,
 * so Use must run before calls that touch sources or buffers.
 */
#include "backends/openal/OpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Log.h"

namespace backends {
namespace {

using engine::AudioClip;
using engine::VoiceId;
using engine::VoiceSettings;

// The device whose context is current; OpenAL calls go to the current context.
const OpenALDevice* g_current = nullptr;

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

}  // namespace

// Until the object exists, failures are undone by hand; after that its destructor does it. Fewer
// sources than asked is no failure: if 24 are asked and the 17th fails, the device has 16 voices.
std::unique_ptr<OpenALDevice> OpenALDevice::Open(const std::string& deviceName, int voices, std::string& error) {
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    error = deviceName.empty() ? "the default sound output does not open" : "no sound output \"" + deviceName + "\"";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    error = "the sound output opens but gives no context";
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<OpenALDevice> d(new OpenALDevice());
  d->device_ = device;
  d->context_ = context;
  g_current = d.get();
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  d->outputName_ = name ? name : "";
  // Drops any older error, so the check in the loop speaks of alGenSources alone.
  alGetError();
  for (int i = 0; i < voices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;          // the output has fewer sources than asked
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // flat sound: no position, no distance
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    d->sources_.push_back(source);
  }
  if (d->sources_.empty()) {
    error = "the sound output gives no sources";
    return nullptr;  // the destructor closes it
  }
  // Index i means the same slot in voices_ and sources_, so both keep this size.
  d->voices_.resize(d->sources_.size());
  return d;
}

// Sources let go of their buffers first, because OpenAL refuses to delete an attached buffer. The
// context must also stop being current before it is destroyed.
OpenALDevice::~OpenALDevice() {
  if (!context_) return;
  Use();
  for (ALuint s : sources_) {
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
  }
  if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  for (auto& entry : buffers_) alDeleteBuffers(1, &entry.second.id);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(context_));
  alcCloseDevice(Dev(device_));
  if (g_current == this) g_current = nullptr;
}

void OpenALDevice::Use() const {
  if (g_current == this) return;
  alcMakeContextCurrent(Ctx(context_));
  g_current = this;
}

// One flag serves the whole device: after a failed buffer, a later failed start is not logged
// either.
void OpenALDevice::ReportOnce(const std::string& what) {
  if (reported_) return;
  reported_ = true;
  engine::Log::Write(engine::LogLevel::Warning, "OpenAL: " + what + " (further failures are not logged)");
}

// Id 0 is turned away first, since it marks free slots and would otherwise match one.
int OpenALDevice::SourceOf(VoiceId voice) const {
  if (voice == 0) return -1;
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id == voice) return static_cast<int>(i);
  return -1;
}

// Returns 0 when the clip cannot be used. The map key is a bare address, so the weak pointer
// decides whether an entry still belongs to a living clip.
unsigned int OpenALDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    if (!it->second.clip.expired()) return it->second.id;
    // A clip died and another took its address: the old buffer is free (no source holds it).
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  if (clip->samples.empty() || (clip->channels != 1 && clip->channels != 2) || clip->sampleRate <= 0) return 0;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) {
    ReportOnce("no buffer for the clip \"" + clip->name + "\"");
    return 0;
  }
  alBufferData(buffer, clip->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip->samples.data(),
               static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    ReportOnce("the clip \"" + clip->name + "\" does not load into a buffer");
    return 0;
  }
  buffers_[clip.get()] = Buffer{clip, buffer};
  return buffer;
}

// Returns 0 when nothing starts. With all sources busy the new sound is dropped; a running voice
// is not cut off for it.
VoiceId OpenALDevice::Play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) {
  if (!clip) return 0;
  Use();
  Update(0);  // finished sources become free
  int index = -1;
  for (size_t i = 0; i < voices_.size(); ++i) {
    if (voices_[i].id == 0) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (index < 0) return 0;
  ALuint buffer = BufferFor(clip);
  if (buffer == 0) return 0;
  ALuint source = sources_[static_cast<size_t>(index)];
  // Clears older errors so that the check after alSourcePlay covers just these calls.
  alGetError();
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, settings.gain);
  alSourcef(source, AL_PITCH, settings.pitch);
  alSourcePlay(source);
  if (alGetError() != AL_NO_ERROR) {
    alSourcei(source, AL_BUFFER, 0);
    ReportOnce("the clip \"" + clip->name + "\" does not start");
    return 0;
  }
  // Ids count upwards, so an old id does not reach the slot's next voice. On wrap-around 0 is
  // skipped, as it means "no voice".
  VoiceId id = next_++;
  if (next_ == 0) next_ = 1;
  voices_[static_cast<size_t>(index)] = Voice{id, clip};
  return id;
}

// Detaching the buffer lets it be deleted later, and the empty Voice drops this hold on the clip.
void OpenALDevice::Release(int index) {
  ALuint source = sources_[static_cast<size_t>(index)];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
  voices_[static_cast<size_t>(index)] = Voice{};
}

void OpenALDevice::Stop(VoiceId voice) {
  int index = SourceOf(voice);
  if (index < 0) return;
  Use();
  Release(index);
}

void OpenALDevice::SetGain(VoiceId voice, float gain) {
  int index = SourceOf(voice);
  if (index < 0) return;
  Use();
  alSourcef(sources_[static_cast<size_t>(index)], AL_GAIN, gain);
}

void OpenALDevice::SetPitch(VoiceId voice, float pitch) {
  int index = SourceOf(voice);
  if (index < 0) return;
  Use();
  alSourcef(sources_[static_cast<size_t>(index)], AL_PITCH, pitch);
}

bool OpenALDevice::IsPlaying(VoiceId voice) const {
  int index = SourceOf(voice);
  if (index < 0) return false;
  Use();
  ALint state = AL_STOPPED;
  alGetSourcei(sources_[static_cast<size_t>(index)], AL_SOURCE_STATE, &state);
  // Paused and not yet started sources count as playing, or Update would release them.
  return state == AL_PLAYING || state == AL_PAUSED || state == AL_INITIAL;
}

float OpenALDevice::PlaybackTime(VoiceId voice) const {
  int index = SourceOf(voice);
  if (index < 0) return 0;
  Use();
  ALfloat seconds = 0;
  alGetSourcef(sources_[static_cast<size_t>(index)], AL_SEC_OFFSET, &seconds);
  return seconds;
}

// Releasing voices comes first: it can drop the last hold on a clip, whose buffer the second loop
// then frees in the same call.
void OpenALDevice::Update(double) {
  Use();
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id != 0 && !IsPlaying(voices_[i].id)) Release(static_cast<int>(i));
  // Buffers of clips nobody holds any more (no source plays them: a voice holds its clip).
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

// Programs that link this backend play through OpenAL (engine::AudioOutput).
const engine::AudioOutputRegistrar g_registrar("OpenAL", [](const std::string& deviceName, std::string& error) {
  return std::unique_ptr<engine::AudioDevice>(OpenALDevice::Open(deviceName, 24, error));
});

}  // namespace backends
