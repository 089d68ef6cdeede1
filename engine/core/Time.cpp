/*
 * Answers the engine's static clock, pacing and application queries from the current Runtime, so
 * game code needs no Runtime reference of its own. Clock values are read afresh on each call and
 * narrowed to float. Setting the time scale or asking to quit writes back to that same Runtime,
 * while the two pacing wishes are plain process-wide variables that outlive it.
 */
#include "engine/core/Time.h"

#include <cstdlib>
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

float Time::time() { return static_cast<float>(Runtime::Current().time); }
// Inside a physics step this is the fixed step times the time scale: with a step of 0.02 s and a
// scale of 0.5 it gives 0.01, whereas fixedDeltaTime() still gives 0.02.
float Time::deltaTime() {
  Runtime& rt = Runtime::Current();
  return static_cast<float>(rt.inFixedStep ? Runtime::fixedDeltaTime * rt.timeScale : rt.deltaTime);
}
float Time::unscaledTime() { return static_cast<float>(Runtime::Current().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(Runtime::Current().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(Runtime::fixedDeltaTime); }
float Time::fixedTime() { return static_cast<float>(Runtime::Current().fixedTime); }
int64_t Time::frameCount() { return Runtime::Current().frameCount; }
float Time::timeScale() { return Runtime::Current().timeScale; }
// Negative scales are stored as 0, so game time can be stopped but not run backwards.
void Time::SetTimeScale(float scale) { Runtime::Current().timeScale = scale < 0 ? 0 : scale; }
bool Time::inFixedTimeStep() { return Runtime::Current().inFixedStep; }

int QualitySettings::vSyncCount = 1;
int Application::targetFrameRate = -1;

const char* Application::streamingAssetsPath() {
  // The static string keeps the characters alive after the return. The next call assigns it again,
  // so callers that hold on to the path should copy it.
  static std::string p;
  const RuntimeOptions& o = Runtime::Current().options();
  p = o.streamingAssetsDir.empty() ? o.contentDir + "/StreamingAssets" : o.streamingAssetsDir;
  return p.c_str();
}

// The first source that is not empty wins: the data directory option, XDG_DATA_HOME, HOME, then a
// folder relative to the working directory. A variable set to an empty string counts as unset.
const char* Application::persistentDataPath() {
  static std::string p;
  const std::string& d = Runtime::Current().options().dataDir;
  if (!d.empty()) {
    p = d;
  } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    p = std::string(x) + "/parking";
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    p = std::string(h) + "/.local/share/parking";
  } else {
    p = "./parking-data";
  }
  return p.c_str();
}

void Application::Quit() { Runtime::Current().quitRequested = true; }
bool Application::IsQuitRequested() { return Runtime::Current().quitRequested; }

std::string Application::DeveloperSetting(const std::string& name, const std::string& fallback) {
  const auto& settings = Runtime::Current().options().developerSettings;
  auto it = settings.find(name);
  // The fallback stands in only for a name that is absent; a setting stored as an empty string
  // comes back empty.
  return it == settings.end() ? fallback : it->second;
}

bool Application::DeveloperSwitch(const std::string& name) {
  std::string v = DeveloperSetting(name, "0");
  return !(v.empty() || v == "0" || v == "false" || v == "off");
}

}  // namespace engine
