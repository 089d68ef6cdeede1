#pragma once
// The sound output of a program: a backend linked into it (backends/openal) registers how to open
// its device; the program asks for the output once at start.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

class Runtime;

/// Sound outputs by backend.
class AudioOutput {
 public:
  /// Opens a device by name ("" = the default one); nullptr with the reason in `error`.
  using Opener = std::function<std::unique_ptr<AudioDevice>(const std::string& deviceName, std::string& error)>;
  static void Register(const std::string& backendName, Opener opener);
  /// True when some backend is linked in.
  static bool Available();
  /// The device to play through: the null device when headless or when deviceName is "none";
  /// else the backend's device. When there is no backend or its device does not open, the null
  /// device and one warning line saying that the game runs silent.
  static std::unique_ptr<AudioDevice> Create(bool headless, const std::string& deviceName = "");
  /// Gives the Runtime's audio system the device of Create; the output can be chosen with the
  /// environment variable PARKING_AUDIO_DEVICE ("none" keeps a windowed run silent).
  static void Install(Runtime& rt, bool headless);
};

struct AudioOutputRegistrar {
  AudioOutputRegistrar(const char* name, AudioOutput::Opener opener) { AudioOutput::Register(name, std::move(opener)); }
};

}  // namespace engine
