/*
 * Chooses the device a Runtime's AudioSystem plays through. A backend leaves its opener in a
 * single slot, Install reads the environment, and Create turns both into a device, falling back to
 * NullAudioDevice so that its result is never null. Register has to run before Install for the
 * backend to be heard.
 */
#include "engine/audio/AudioOutput.h"

#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct Backend {
  std::string name;
  AudioOutput::Opener opener;
};

// A function-local static is built on first use, so Register works even from a static initializer
// in another file. A later registration replaces the earlier one.
Backend& Registered() {
  static Backend backend;
  return backend;
}

}  // namespace

void AudioOutput::Register(const std::string& backendName, Opener opener) {
  Registered() = Backend{backendName, std::move(opener)};
}

bool AudioOutput::Available() { return static_cast<bool>(Registered().opener); }

std::unique_ptr<AudioDevice> AudioOutput::Create(bool headless, const std::string& deviceName) {
  if (headless || deviceName == "none") return std::make_unique<NullAudioDevice>();
  const Backend& backend = Registered();
  std::string error = "this build has no sound backend";
  std::unique_ptr<AudioDevice> device = backend.opener ? backend.opener(deviceName, error) : nullptr;
  if (!device) {
    Log::Write(LogLevel::Warning, "no sound: " + error + "; the game runs silent");
    return std::make_unique<NullAudioDevice>();
  }
  Log::Write(LogLevel::Info,
             "sound through " + backend.name + " with " + std::to_string(device->MaxVoices()) + " voices");
  return device;
}

void AudioOutput::Install(Runtime& rt, bool headless) {
  const char* name = std::getenv("PARKING_AUDIO_DEVICE");
  rt.Service<AudioSystem>().SetDevice(Create(headless, name ? name : ""));
}

}  // namespace engine
