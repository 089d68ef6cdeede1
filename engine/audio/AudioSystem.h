#pragma once
// The sound of a Runtime: clips by name, a music channel and a sound channel with volumes and
// mute switches, voices on the device, the vibration switch, and a record of what was played
// (tests and the driver read it). The device is the null device until a backend sets another.
//
// A voice's gain is its own volume x its channel's volume x the master volume, and 0 while its
// channel is muted: a muted voice keeps running, so music comes back where it would be. Pitch is
// kept within [kMinPitch, kMaxPitch] (the web's audio rejects 0). When every voice of the device
// is busy, the oldest one-shot of the sound channel gives way; music is never cut for a sound.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Runtime.h"

namespace engine {

/// The two mixer channels.
enum class AudioChannel { Music = 0, Sound = 1 };
/// "music" or "sound".
const char* AudioChannelName(AudioChannel channel);

/// The last records of a kind, oldest first. Once full, a new record takes the oldest one's
/// slot, so the texts in the slots keep their room and a warm record allocates nothing.
template <class T>
class RecordRing {
 public:
  explicit RecordRing(size_t capacity) : slots_(capacity) {}
  /// Every slot, used or not (to give texts their room up front).
  template <class F>
  void ForEachSlot(F&& f) {
    for (T& t : slots_) f(t);
  }
  /// The slot of a new record (holding an old record's values until the caller sets them).
  T& Push() {
    T& slot = slots_[(start_ + size_) % slots_.size()];
    if (size_ < slots_.size())
      ++size_;
    else
      start_ = (start_ + 1) % slots_.size();
    return slot;
  }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() { start_ = size_ = 0; }
  const T& operator[](size_t i) const { return slots_[(start_ + i) % slots_.size()]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size_ - 1]; }

  class const_iterator {
   public:
    const_iterator(const RecordRing* ring, size_t i) : ring_(ring), i_(i) {}
    const T& operator*() const { return (*ring_)[i_]; }
    const T* operator->() const { return &(*ring_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }
    bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

   private:
    const RecordRing* ring_;
    size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

 private:
  std::vector<T> slots_;
  size_t start_ = 0, size_ = 0;
};

/// One accepted play request, kept in the record.
struct PlayRecord {
  uint64_t sequence = 0;  // counts up from 1 over the life of the system
  std::string clip;
  AudioChannel channel = AudioChannel::Sound;
  float volume = 1;  // as asked
  float pitch = 1;   // as played (clamped)
  float gain = 0;    // what reached the device
  bool loop = false;
  VoiceId voice = 0;  // 0 when the device had no voice for it
  int64_t frame = 0;
  double time = 0;  // unscaled seconds of the Runtime
};

/// One accepted vibration request.
struct VibrationRecord {
  uint64_t sequence = 0;
  int milliseconds = 0;
  int64_t frame = 0;
  double time = 0;
};

/// A voice that is playing now.
struct VoiceInfo {
  VoiceId id = 0;
  std::string clip;
  AudioChannel channel = AudioChannel::Sound;
  float volume = 1, pitch = 1, gain = 0;
  bool loop = false;
  float position = 0;  // seconds into the clip
};

/// The one audio system of a Runtime (rt.Service<AudioSystem>() or AudioSystem::Get()).
class AudioSystem : public RuntimeService {
 public:
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 8.0f;
  /// How many play and vibration records are kept (older ones are dropped).
  static constexpr size_t kRecordLimit = 512;

  explicit AudioSystem(Runtime& rt);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The system of the current Runtime.
  static AudioSystem& Get();

  // --- Device ----------------------------------------------------------------------------------
  /// Replaces the device (nullptr: the null device). Every voice of the old device stops.
  void SetDevice(std::unique_ptr<AudioDevice> device);
  AudioDevice& device() const { return *device_; }

  // --- Clips -----------------------------------------------------------------------------------
  /// Adds a folder searched for clip files before the others (content/sounds, then the build's
  /// generated sounds folder).
  void AddClipFolder(const std::string& folder);
  /// The folders searched, in order.
  std::vector<std::string> ClipFolders() const;
  /// The clip of that name ("coin" finds coin.wav or coin.ogg; "sfx/coin.wav" a file by its
  /// path under a folder), loaded once and kept. nullptr with one error line per name when it is
  /// missing, damaged, or the name leaves the sound folders.
  std::shared_ptr<const AudioClip> GetClip(const std::string& name);
  /// Adds a clip made in code under its name (replacing a loaded one of that name).
  void AddClip(std::shared_ptr<const AudioClip> clip);
  /// Clips that come after the start (the browser fetches the music once the game shows its
  /// first frame). Until one arrives, asking for it is no error: GetClip answers nullptr
  /// quietly, and a track asked for with PlayMusic waits and starts as soon as it is there.
  void ExpectClips(const std::vector<std::string>& names);
  /// An expected clip is now in one of the sound folders: the track waiting for it starts.
  void ClipArrived(const std::string& name);
  /// An expected clip will not come: one warning line; the game goes on without it (a track
  /// waiting for it leaves the music silent).
  void ClipFailed(const std::string& name, const std::string& why);
  /// True while the clip is expected and has not arrived.
  bool IsClipExpected(const std::string& name) const { return expected_.count(name) != 0; }

  // --- Channels --------------------------------------------------------------------------------
  /// Channel volume, 0..1 (clamped); playing voices follow at once.
  void SetVolume(AudioChannel channel, float volume);
  float GetVolume(AudioChannel channel) const { return channels_[Index(channel)].volume; }
  void SetMute(AudioChannel channel, bool mute);
  bool IsMuted(AudioChannel channel) const { return channels_[Index(channel)].mute; }
  /// Volume over both channels, 0..1.
  void SetMasterVolume(float volume);
  float masterVolume() const { return master_; }

  // --- Voices ----------------------------------------------------------------------------------
  /// Plays a clip on a channel; answers the voice, 0 when nothing plays (no clip, no voice free).
  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, AudioChannel channel, float volume = 1, float pitch = 1,
               bool loop = false);
  /// Plays a clip once on the sound channel at this volume and pitch.
  VoiceId PlayOneShot(const std::string& clipName, float volume = 1, float pitch = 1);
  VoiceId PlayOneShot(const std::shared_ptr<const AudioClip>& clip, float volume = 1, float pitch = 1);
  void Stop(VoiceId voice);
  /// Stops every voice of a channel.
  void StopChannel(AudioChannel channel);
  bool IsPlaying(VoiceId voice) const;
  /// Changes the own volume or the pitch of a playing voice.
  void SetVoiceVolume(VoiceId voice, float volume);
  void SetVoicePitch(VoiceId voice, float pitch);
  /// The voices that play now, oldest first.
  std::vector<VoiceInfo> Playing() const;

  // --- Music -----------------------------------------------------------------------------------
  /// Plays a track on the music channel in place of the current one (the same track keeps
  /// playing). False when the clip is missing; the old track then keeps playing. A track that
  /// is expected but not there yet (ExpectClips) stops the old one and starts once it arrives.
  bool PlayMusic(const std::string& name, bool loop = true);
  /// Plays one of the tracks, picked with the engine's random source. False for an empty list
  /// or a missing clip.
  bool PlayRandomMusic(const std::vector<std::string>& names);
  void StopMusic();
  /// Name of the track that plays, or "".
  std::string currentMusic() const;
  /// Name of the track that waits for its clip to arrive, or "".
  const std::string& waitingMusic() const { return waiting_.name; }

  // --- Vibration -------------------------------------------------------------------------------
  /// The vibration switch (on at start).
  void SetVibrationEnabled(bool on) { vibrationEnabled_ = on; }
  bool vibrationEnabled() const { return vibrationEnabled_; }
  /// Asks for a vibration of this length. The desktop has no motor: the request is recorded and
  /// the first one logged. False when the switch is off or the length is not positive.
  bool Vibrate(int milliseconds);

  // --- Record ----------------------------------------------------------------------------------
  /// Accepted play requests, oldest first (the last kRecordLimit).
  const RecordRing<PlayRecord>& plays() const { return plays_; }
  const RecordRing<VibrationRecord>& vibrations() const { return vibrations_; }
  /// Records with a sequence number above `after`.
  std::vector<PlayRecord> PlaysSince(uint64_t after) const;
  std::vector<VibrationRecord> VibrationsSince(uint64_t after) const;
  /// Sequence number of the last record (plays and vibrations share the count).
  uint64_t lastSequence() const { return sequence_; }
  void ClearRecord();
  /// Where the driver's `audio` verb stopped reading the record.
  uint64_t driverMark = 0;

  /// Moves the device on and forgets finished voices (a frame hook calls it at the end of
  /// every frame with the frame's unscaled time).
  void Update(double seconds);

 private:
  struct Channel {
    float volume = 1;
    bool mute = false;
  };
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    AudioChannel channel = AudioChannel::Sound;
    float volume = 1, pitch = 1;
    bool loop = false;
  };
  static int Index(AudioChannel c) { return c == AudioChannel::Music ? 0 : 1; }
  float GainOf(AudioChannel channel, float volume) const;
  void ApplyGains();
  Voice* FindVoice(VoiceId id);
  const Voice* FindVoice(VoiceId id) const;
  bool FreeVoice();
  std::shared_ptr<const AudioClip> LoadClip(const std::string& name, std::string& why);
  /// The record of a new play, its sequence, frame and time set; the caller fills the rest.
  PlayRecord& NewPlayRecord();

  Runtime& rt_;
  int hook_ = 0;
  std::unique_ptr<AudioDevice> device_;
  std::vector<std::string> extraFolders_;
  std::map<std::string, std::shared_ptr<const AudioClip>> clips_;
  std::set<std::string> missing_;   // names already reported
  std::set<std::string> expected_;  // clips still to come (ExpectClips)
  struct WaitingTrack {
    std::string name;
    bool loop = true;
  } waiting_;
  Channel channels_[2];
  float master_ = 1;
  std::vector<Voice> voices_;  // oldest first
  VoiceId music_ = 0;
  bool vibrationEnabled_ = true;
  bool vibrationLogged_ = false;
  bool fullLogged_ = false;
  uint64_t sequence_ = 0;
  RecordRing<PlayRecord> plays_{kRecordLimit};
  RecordRing<VibrationRecord> vibrations_{kRecordLimit};
};

}  // namespace engine
