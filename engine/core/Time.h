#pragma once
// The game clock of the current Runtime, with the names game code expects.

#include <cstdint>
#include <string>

namespace engine {

/// Read-only view of the current Runtime's clock (the value read at the start of the frame).
struct Time {
  /// Game seconds since start (scaled by timeScale), read at the start of the frame.
  static float time();
  /// Seconds of the current frame (scaled); inside a physics step, the step length.
  static float deltaTime();
  /// Unscaled seconds since start and of the current frame.
  static float unscaledTime();
  static float unscaledDeltaTime();
  /// Length of one physics step: 0.02 s.
  static float fixedDeltaTime();
  /// Game time at the current physics step.
  static float fixedTime();
  /// Frames since start (the first frame is 1).
  static int64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
  /// True while physics-step callbacks run.
  static bool inFixedTimeStep();
};

/// Frame pacing wishes read by the windowed front end.
struct QualitySettings {
  /// Frames per screen refresh: 0 = no vertical sync, 1 = every refresh, 2 = every second one.
  static int vSyncCount;
};

/// Application-wide settings read by the front end.
struct Application {
  /// Wished frame rate when vSyncCount is 0; -1 means the platform default.
  static int targetFrameRate;
  /// The folder of read-only data shipped with the game (the "streaming assets").
  static const char* streamingAssetsPath();
  /// The folder for the player's own files (preferences).
  static const char* persistentDataPath();
  /// Asks the front end to end the program once the current frame is over.
  static void Quit();
  static bool IsQuitRequested();
  /// A developer setting of the current world (`--dev NAME[=VALUE]`), or `fallback`.
  static std::string DeveloperSetting(const std::string& name, const std::string& fallback = "");
  /// Whether a developer setting is switched on (given, and not "0", "false" or "off").
  static bool DeveloperSwitch(const std::string& name);
};

}  // namespace engine
