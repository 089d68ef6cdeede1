#pragma once
// The sound device on OpenAL: a small pool of sources for overlapping voices, clips uploaded
// whole into buffers on first use and freed once nobody holds the clip, gain and pitch per voice.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace backends {

/// An open OpenAL output. Made by Open; one context, made current while the device is used.
class OpenALDevice : public engine::AudioDevice {
 public:
  /// Opens an output ("" = the default one) with up to `voices` sources. nullptr with the reason
  /// in `error` when no output opens.
  static std::unique_ptr<OpenALDevice> Open(const std::string& deviceName, int voices, std::string& error);
  ~OpenALDevice() override;
  OpenALDevice(const OpenALDevice&) = delete;
  OpenALDevice& operator=(const OpenALDevice&) = delete;

  const char* Name() const override { return "openal"; }
  bool IsAudible() const override { return true; }
  int MaxVoices() const override { return static_cast<int>(sources_.size()); }
  engine::VoiceId Play(const std::shared_ptr<const engine::AudioClip>& clip,
                       const engine::VoiceSettings& settings) override;
  void Stop(engine::VoiceId voice) override;
  void SetGain(engine::VoiceId voice, float gain) override;
  void SetPitch(engine::VoiceId voice, float pitch) override;
  bool IsPlaying(engine::VoiceId voice) const override;
  float PlaybackTime(engine::VoiceId voice) const override;
  void Update(double seconds) override;
  /// The output's own name as OpenAL reports it.
  const std::string& outputName() const { return outputName_; }
  /// Clips that have a buffer now.
  size_t bufferCount() const { return buffers_.size(); }

 private:
  struct Buffer {
    std::weak_ptr<const engine::AudioClip> clip;
    unsigned int id = 0;
  };
  struct Voice {
    engine::VoiceId id = 0;  // 0 = the source is free
    std::shared_ptr<const engine::AudioClip> clip;
  };
  OpenALDevice() = default;
  void Use() const;
  int SourceOf(engine::VoiceId voice) const;
  unsigned int BufferFor(const std::shared_ptr<const engine::AudioClip>& clip);
  void Release(int index);
  void ReportOnce(const std::string& what);

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  std::string outputName_;
  std::vector<unsigned int> sources_;
  std::vector<Voice> voices_;  // one per source
  std::map<const engine::AudioClip*, Buffer> buffers_;
  engine::VoiceId next_ = 1;
  bool reported_ = false;
};

}  // namespace backends
