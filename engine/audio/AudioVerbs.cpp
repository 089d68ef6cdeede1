// The driver's `audio` verb: what plays now, and what was played and vibrated since the last call.

#include "engine/audio/AudioSystem.h"
#include "engine/core/DriverRegistry.h"

namespace engine {
namespace {

// Gives the stored channel volume, which stays at its setting while the channel is muted; the gain
// of a voice shows the 0.
Json ChannelJson(const AudioSystem& audio, AudioChannel c) {
  return Json{{"volume", audio.GetVolume(c)}, {"mute", audio.IsMuted(c)}};
}

REGISTER_DRIVER_VERB(
    "audio",
    "{all?}: the sound device, channel volumes, music track (and one waiting for its clip to arrive), voices "
    "playing, and the plays and vibrations since the last call (all: every one still on record)",
    DriverArgSpec(DriverArg::Bool("all").Default(false)), [](const DriverArgs& a, Runtime& rt) {
      AudioSystem& audio = rt.Service<AudioSystem>();
      // Numbers start at 1, so 0 selects everything on record. With a mark of 12 and a last number
      // of 15, a plain call reports 13 to 15.
      uint64_t after = a.Bool("all") ? 0 : audio.driverMark;
      Json playing = Json::array();
      for (const VoiceInfo& v : audio.Playing())
        playing.push_back({{"clip", v.clip},
                           {"channel", AudioChannelName(v.channel)},
                           {"volume", v.volume},
                           {"pitch", v.pitch},
                           {"gain", v.gain},
                           {"loop", v.loop},
                           {"position", v.position}});
      Json played = Json::array();
      // Lists requests, so a sound that got no free voice appears here though it is absent from
      // "playing".
      for (const PlayRecord& r : audio.PlaysSince(after))
        played.push_back({{"clip", r.clip},
                          {"channel", AudioChannelName(r.channel)},
                          {"volume", r.volume},
                          {"pitch", r.pitch},
                          {"gain", r.gain},
                          {"loop", r.loop},
                          {"frame", r.frame},
                          {"time", r.time}});
      Json vibrations = Json::array();
      for (const VibrationRecord& r : audio.VibrationsSince(after))
        vibrations.push_back({{"milliseconds", r.milliseconds}, {"frame", r.frame}, {"time", r.time}});
      // Moved after both lists are read, so what was just reported is left out of the next plain
      // call. A call with "all" moves the mark too.
      audio.driverMark = audio.lastSequence();
      // While a track waits for its clip, PlayMusic has already stopped the old one, so "track" is
      // normally empty and "waitingTrack" holds the name.
      return DriverOk({{"device", audio.device().Name()},
                       {"audible", audio.device().IsAudible()},
                       {"master", audio.masterVolume()},
                       {"music", ChannelJson(audio, AudioChannel::Music)},
                       {"sound", ChannelJson(audio, AudioChannel::Sound)},
                       {"track", audio.currentMusic()},
                       {"waitingTrack", audio.waitingMusic()},
                       {"vibration", audio.vibrationEnabled()},
                       {"playing", playing},
                       {"played", played},
                       {"vibrations", vibrations}});
    });

}  // namespace
}  // namespace engine
