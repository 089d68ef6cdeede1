/*
 * Keeps the playing voices of one Runtime in step with its audio device. A play request turns a
 * clip name into a cached clip, works out a gain from the voice, channel and master volumes,
 * starts a device voice and writes a record of the request. The voices_ list mirrors what the
 * device was told to start, so volume, mute and pitch changes can reach running voices; a hook at
 * the end of the frame sweeps out the finished ones. Music adds one remembered voice, music_, and
 * one track that may wait for its clip to arrive.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace engine {
namespace {

float Clamp01(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

// NaN is the one value unequal to itself, and std::clamp would hand it through, so it becomes the
// normal pitch 1. Other values are limited: 0 gives 0.01 and 20 gives 8.
float ClampPitch(float p) {
  if (!(p == p)) return 1.0f;
  return std::clamp(p, AudioSystem::kMinPitch, AudioSystem::kMaxPitch);
}

// Clip names come from scene and settings files: keep them inside the sound folders.
bool SafeClipName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  std::filesystem::path p(name);
  // Whole path parts are compared, so "sfx/../coin" is refused while "a..b" passes.
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

// The comparison is case-sensitive and knows two endings. "coin.WAV" or "level.1" counts as having
// none, so LoadClip looks for "level.1.wav" and "level.1.ogg".
bool HasAudioExtension(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  return ext == ".wav" || ext == ".ogg";
}

}  // namespace

const char* AudioChannelName(AudioChannel channel) { return channel == AudioChannel::Music ? "music" : "sound"; }

// Starts with a null device, and SetDevice keeps to the same rule, so the other methods use
// device_ without a null check.
AudioSystem::AudioSystem(Runtime& rt) : rt_(rt), device_(std::make_unique<NullAudioDevice>()) {
  hook_ = rt_.AddHook(FramePhase::EndOfFrame, 100, [this] { Update(rt_.unscaledDeltaTime); });
  // Room for the clip names of the game's sounds, so that a play is recorded without the heap.
  plays_.ForEachSlot([](PlayRecord& r) { r.clip.reserve(48); });
}

// The hook's lambda holds this, so it has to go before the system does. The voices are stopped
// while device_ still exists.
AudioSystem::~AudioSystem() {
  rt_.RemoveHook(hook_);
  for (const Voice& v : voices_) device_->Stop(v.id);
}

AudioSystem& AudioSystem::Get() { return Runtime::Current().Service<AudioSystem>(); }

// Voice ids belong to the device that gave them, so the list and music_ are emptied with it. Music
// does not restart on the new device; loaded clips and a waiting track are kept. Clearing
// fullLogged_ lets the new device report its own first miss.
void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
  for (const Voice& v : voices_) device_->Stop(v.id);
  voices_.clear();
  music_ = 0;
  device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
  fullLogged_ = false;
}

// --- Clips -------------------------------------------------------------------------------------

void AudioSystem::AddClipFolder(const std::string& folder) {
  // Inserted at the front, so the folder added last is searched first.
  extraFolders_.insert(extraFolders_.begin(), folder);
  missing_.clear();  // a new folder may hold what was missing
}

std::vector<std::string> AudioSystem::ClipFolders() const {
  std::vector<std::string> folders = extraFolders_;
  folders.push_back(rt_.options().contentDir + "/sounds");
  folders.push_back(PARKING_SOUNDS_DIR);
  return folders;
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(const std::string& name, std::string& why) {
  if (!SafeClipName(name)) {
    why = "not a clip name";
    return nullptr;
  }
  std::vector<std::string> candidates;
  if (HasAudioExtension(name)) {
    candidates.push_back(name);
  } else {
    candidates.push_back(name + ".wav");
    candidates.push_back(name + ".ogg");
  }
  // Folders are the outer loop: a coin.ogg in an earlier folder wins over a coin.wav in a later
  // one.
  for (const std::string& folder : ClipFolders()) {
    for (const std::string& file : candidates) {
      std::string path = folder + "/" + file;
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) continue;
      auto clip = std::make_shared<AudioClip>();
      std::string error;
      if (!LoadAudioFile(path, *clip, error)) {
        // A file that exists but does not load ends the search; later folders are not tried.
        why = path + ": " + error;
        return nullptr;
      }
      // The clip carries the name it was asked by, which is also its key in clips_. "coin" and
      // "coin.wav" are therefore loaded and kept separately.
      clip->name = name;
      return clip;
    }
  }
  why = "no file " + candidates.front() + " in";
  for (const std::string& folder : ClipFolders()) why += " " + folder;
  return nullptr;
}

std::shared_ptr<const AudioClip> AudioSystem::GetClip(const std::string& name) {
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  // A name that failed before or is still expected is answered without touching the disk or the
  // log.
  if (missing_.count(name) || expected_.count(name)) return nullptr;
  std::string why;
  std::shared_ptr<const AudioClip> clip = LoadClip(name, why);
  if (!clip) {
    missing_.insert(name);
    Log::Write(LogLevel::Error, "sound clip \"" + name + "\" not loaded: " + why);
    return nullptr;
  }
  clips_[name] = clip;
  return clip;
}

void AudioSystem::AddClip(std::shared_ptr<const AudioClip> clip) {
  if (!clip) return;
  missing_.erase(clip->name);
  // std::move is just a cast here, so clip->name is still readable for the key; the pointer is
  // emptied in the assignment that follows.
  clips_[clip->name] = std::move(clip);
}

void AudioSystem::ExpectClips(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (clips_.count(name)) continue;
    expected_.insert(name);
    missing_.erase(name);
  }
}

void AudioSystem::ClipArrived(const std::string& name) {
  // The name must leave expected_ before PlayMusic runs below, or the track would be put back to
  // waiting. A second report of the same name ends here.
  if (!expected_.erase(name)) return;
  if (waiting_.name != name) return;
  // A copy is needed because PlayMusic takes the name by reference and clears waiting_ through
  // StopChannel.
  WaitingTrack track = waiting_;
  waiting_ = {};
  PlayMusic(track.name, track.loop);
}

void AudioSystem::ClipFailed(const std::string& name, const std::string& why) {
  if (!expected_.erase(name)) return;
  missing_.insert(name);  // said here, once: asking for it later stays quiet
  if (waiting_.name == name) waiting_ = {};
  Log::Write(LogLevel::Warning, "sound clip \"" + name + "\" did not arrive (" + why + "): playing on without it");
}

// --- Channels ----------------------------------------------------------------------------------

float AudioSystem::GainOf(AudioChannel channel, float volume) const {
  const Channel& c = channels_[Index(channel)];
  // With own volume 0.5, channel 0.8 and master 0.5 the gain is 0.2. Muting leaves the stored
  // volumes alone, so unmuting brings back the same gain.
  return c.mute ? 0.0f : volume * c.volume * master_;
}

void AudioSystem::ApplyGains() {
  for (const Voice& v : voices_) device_->SetGain(v.id, GainOf(v.channel, v.volume));
}

void AudioSystem::SetVolume(AudioChannel channel, float volume) {
  channels_[Index(channel)].volume = Clamp01(volume);
  ApplyGains();
}

void AudioSystem::SetMute(AudioChannel channel, bool mute) {
  channels_[Index(channel)].mute = mute;
  ApplyGains();
}

void AudioSystem::SetMasterVolume(float volume) {
  master_ = Clamp01(volume);
  ApplyGains();
}

// --- Voices ------------------------------------------------------------------------------------

AudioSystem::Voice* AudioSystem::FindVoice(VoiceId id) {
  // Id 0 means no voice, so FindVoice(music_) gives nullptr while no track is set.
  for (Voice& v : voices_)
    if (v.id == id && id != 0) return &v;
  return nullptr;
}

const AudioSystem::Voice* AudioSystem::FindVoice(VoiceId id) const {
  return const_cast<AudioSystem*>(this)->FindVoice(id);
}

// Gives up the oldest voice that is on the sound channel and does not loop. Returns false when
// there is none, leaving music and looping sounds running.
bool AudioSystem::FreeVoice() {
  for (auto it = voices_.begin(); it != voices_.end(); ++it) {
    if (it->channel == AudioChannel::Sound && !it->loop) {
      device_->Stop(it->id);
      voices_.erase(it);
      return true;
    }
  }
  return false;
}

VoiceId AudioSystem::Play(const std::shared_ptr<const AudioClip>& clip, AudioChannel channel, float volume, float pitch,
                          bool loop) {
  if (!clip) return 0;
  volume = Clamp01(volume);
  pitch = ClampPitch(pitch);
  VoiceSettings settings{GainOf(channel, volume), pitch, loop};
  // Room is made beforehand for sounds alone. The result is ignored because the device decides in
  // the next line whether it has a voice.
  if (static_cast<int>(voices_.size()) >= device_->MaxVoices() && channel == AudioChannel::Sound) FreeVoice();
  VoiceId id = device_->Play(clip, settings);
  // The device may refuse below its stated limit, and music skips the step above, so one more
  // one-shot is given up and the start is tried once again.
  if (id == 0 && FreeVoice()) id = device_->Play(clip, settings);
  if (id != 0) {
    voices_.push_back(Voice{id, clip, channel, volume, pitch, loop});
  } else if (!fullLogged_) {
    fullLogged_ = true;
    Log::Write(LogLevel::Warning, std::string("sound device ") + device_->Name() + " has no free voice for \"" +
                                      clip->name + "\" (further misses are not logged)");
  }
  // Reached even when no voice was free, in which case the record has voice 0 and the gain that
  // would have been used. A null clip returned earlier and leaves no record.
  PlayRecord& r = NewPlayRecord();
  r.clip.assign(clip->name);  // into the slot's own room
  r.channel = channel;
  // The clamped value: a request for 1.5 is recorded as 1.
  r.volume = volume;
  r.pitch = pitch;
  r.gain = settings.gain;
  r.loop = loop;
  r.voice = id;
  return id;
}

VoiceId AudioSystem::PlayOneShot(const std::string& clipName, float volume, float pitch) {
  return PlayOneShot(GetClip(clipName), volume, pitch);
}

VoiceId AudioSystem::PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume, float pitch) {
  return Play(clip, AudioChannel::Sound, volume, pitch, false);
}

void AudioSystem::Stop(VoiceId voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
  if (voice == 0 || it == voices_.end()) return;
  device_->Stop(voice);
  voices_.erase(it);
  if (voice == music_) music_ = 0;
}

void AudioSystem::StopChannel(AudioChannel channel) {
  if (channel == AudioChannel::Music) waiting_ = {};
  // Ids are collected first because Stop erases from voices_, which would break a loop running
  // over it.
  std::vector<VoiceId> ids;
  for (const Voice& v : voices_)
    if (v.channel == channel) ids.push_back(v.id);
  for (VoiceId id : ids) Stop(id);
}

// A finished voice stays in voices_ until the next Update, so the device is asked as well.
bool AudioSystem::IsPlaying(VoiceId voice) const { return FindVoice(voice) && device_->IsPlaying(voice); }

void AudioSystem::SetVoiceVolume(VoiceId voice, float volume) {
  if (Voice* v = FindVoice(voice)) {
    v->volume = Clamp01(volume);
    device_->SetGain(voice, GainOf(v->channel, v->volume));
  }
}

void AudioSystem::SetVoicePitch(VoiceId voice, float pitch) {
  if (Voice* v = FindVoice(voice)) {
    v->pitch = ClampPitch(pitch);
    device_->SetPitch(voice, v->pitch);
  }
}

std::vector<VoiceInfo> AudioSystem::Playing() const {
  std::vector<VoiceInfo> list;
  for (const Voice& v : voices_) {
    if (!device_->IsPlaying(v.id)) continue;
    list.push_back(VoiceInfo{v.id, v.clip->name, v.channel, v.volume, v.pitch, GainOf(v.channel, v.volume), v.loop,
                             device_->PlaybackTime(v.id)});
  }
  return list;
}

void AudioSystem::Update(double seconds) {
  device_->Update(seconds);
  // Runs after the device has moved on, so voices that ended in this step go at once. remove_if
  // keeps the order of the rest, which FreeVoice needs to find the oldest.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [this](const Voice& v) {
                                 if (device_->IsPlaying(v.id)) return false;
                                 if (v.id == music_) music_ = 0;
                                 return true;
                               }),
                voices_.end());
}

// --- Music -------------------------------------------------------------------------------------

bool AudioSystem::PlayMusic(const std::string& name, bool loop) {
  // A track already playing is left as it is, even if loop differs from the running voice.
  if (const Voice* v = FindVoice(music_); v && v->clip->name == name && device_->IsPlaying(music_)) return true;
  if (expected_.count(name)) {
    // On its way: the track asked for last starts when it arrives, in place of what plays now.
    StopChannel(AudioChannel::Music);
    waiting_ = {name, loop};
    return true;
  }
  std::shared_ptr<const AudioClip> clip = GetClip(name);
  // Returning before StopChannel is what keeps the old track playing when the new clip is missing.
  if (!clip) return false;
  StopChannel(AudioChannel::Music);
  // Own volume 1 leaves the level to the channel and master volumes. If the device has no voice,
  // music_ is 0 and the answer is still true, since the clip was found.
  music_ = Play(clip, AudioChannel::Music, 1, 1, loop);
  return true;
}

bool AudioSystem::PlayRandomMusic(const std::vector<std::string>& names) {
  if (names.empty()) return false;
  return PlayMusic(names[static_cast<size_t>(Random::Range(0, static_cast<int>(names.size())))]);
}

void AudioSystem::StopMusic() { StopChannel(AudioChannel::Music); }

std::string AudioSystem::currentMusic() const {
  const Voice* v = FindVoice(music_);
  return v && device_->IsPlaying(music_) ? v->clip->name : std::string();
}

// --- Vibration ---------------------------------------------------------------------------------

bool AudioSystem::Vibrate(int milliseconds) {
  if (!vibrationEnabled_ || milliseconds <= 0) return false;
#ifdef __EMSCRIPTEN__
  // The browser's vibration call (navigator.vibrate); phones without a motor ignore it.
  emscripten_vibrate(milliseconds);
  (void)vibrationLogged_;
#else
  if (!vibrationLogged_) {
    vibrationLogged_ = true;
    Log::Write(LogLevel::Info,
               "vibration of " + std::to_string(milliseconds) +
                   " ms asked for; this device has no vibration motor (further requests are not logged)");
  }
#endif
  VibrationRecord r;
  // Plays and vibrations draw from one counter, so a single number marks a place in both records.
  r.sequence = ++sequence_;
  r.milliseconds = milliseconds;
  r.frame = rt_.frameCount;
  r.time = rt_.unscaledTime;
  vibrations_.Push() = r;
  return true;
}

// --- Record ------------------------------------------------------------------------------------

PlayRecord& AudioSystem::NewPlayRecord() {
  // The slot may hold an old record, so Play has to set every field not set here.
  PlayRecord& record = plays_.Push();
  record.sequence = ++sequence_;
  record.frame = rt_.frameCount;
  record.time = rt_.unscaledTime;
  return record;
}

std::vector<PlayRecord> AudioSystem::PlaysSince(uint64_t after) const {
  std::vector<PlayRecord> list;
  // After 600 plays and no vibrations the ring holds numbers 89 to 600, so asking with 0 yields
  // those 512.
  for (const PlayRecord& r : plays_)
    if (r.sequence > after) list.push_back(r);
  return list;
}

std::vector<VibrationRecord> AudioSystem::VibrationsSince(uint64_t after) const {
  std::vector<VibrationRecord> list;
  for (const VibrationRecord& r : vibrations_)
    if (r.sequence > after) list.push_back(r);
  return list;
}

// The counter runs on, so a mark taken earlier stays valid for later records.
void AudioSystem::ClearRecord() {
  plays_.clear();
  vibrations_.clear();
}

}  // namespace engine
