#pragma once
// The game's one entry point for sound effects and vibration: one call per game event on the
// engine's audio player, a throttle for sounds that come in bursts, a short delay before horns
// and jingles, and silence when the player has turned the volume to 0.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

/// The game's clips by event (names of the audio player's clips).
struct Sounds {
  std::string buttonSound = "buttonSound";
  std::string finishAudioClip = "finishAudioClip";
  std::string obstacleHitAudioClip = "obstacleHitAudioClip";
  std::string drivingAwayAudioClip = "drivingAwayAudioClip";
  std::string finalCoinCollectClip = "finalCoinCollectClip";
  std::string bounceSpawnAudioClip = "bounceSpawnAudioClip";
  std::string bounceHideAudioClip = "bounceHideAudioClip";
  std::string hornShort = "hornShort";
  std::string hornLong = "hornLong";
  std::string win = "win";
  std::string lose = "lose";
  std::string dif = "dif";
  std::string StrikeFly = "StrikeFly";
  std::string BlockClick = "BlockClick";
  std::string boatShort = "boatShort";
  std::string boatLong = "boatLong";
  std::string boatDrivingAway = "boatDrivingAway";
  void Serialize(engine::Archive& ar);
};

/// Vibration lengths in milliseconds.
struct Vibrations {
  int shortVibration = 30;
  int longVibration = 200;
  void Serialize(engine::Archive& ar);
};

/// The audio player's settings: clips, vibration lengths and music tracks.
struct AudioPlayerSettings {
  Sounds sounds;
  Vibrations vibrations;
  std::vector<std::string> musicTracks{"music1", "music2"};
  void Serialize(engine::Archive& ar);
};

/// Keys of the typed settings store that the audio reads.
enum class AudioSettingsKey : int { Volume = 1 };

/// The game audio component (one in the game scene); every operation is class-wide.
class GameAudioController : public engine::Component {
 public:
  const char* TypeName() const override { return "GameAudioController"; }
  void Serialize(engine::Archive& ar) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  AudioPlayerSettings settings;

  static GameAudioController* instance;
  static float lastVibrationTime;
  static float lastCoinCollectedSound;
  static float lastBounceSpawnSound;
  static float lastBounceHideSound;

  /// Shortest time between two accepted coin, spawn or hide sounds, or short vibrations.
  static constexpr float kThrottle = 0.07f;
  /// Delay of horns and jingles.
  static constexpr float kDelay = 0.1f;

  static void PlayButtonAudio();
  static void PlayFinalCoinCollect(float pitch);
  static void PlayBounceSpawn(float pitch);
  static void PlayBounceHide(float pitch);
  static void PlayFinishAudio();
  static void PlayObstacleHitAudio();
  static void PlayDrivingAwayAudio();
  static void PlayDrivingBoatAwary();
  /// The hit thud now, the short horn 0.1 s later.
  static void PlayHornShortAudio();
  /// The hit thud now, the boat's short horn 0.1 s later.
  static void PlayBoatShortAudio();
  static void PlayStrikeFlyAudio();
  static void PlayBlockClickAudio();
  static void PlayWinAudio();
  static void PlayLoseAudio();
  static void PlayDifAudio();
  /// A short vibration (at most one per 0.07 s) when the vibration switch is on.
  static void VibrateShort();

  /// True when the stored volume is not 0 (read at every call).
  static bool IsSoundOn();
  /// The settings in use: the component's, or the defaults when there is none.
  static const AudioPlayerSettings& Settings();

 private:
  static void Play(const std::string& clip, float pitch = 1.0f);
  static void PlayLater(const std::string& clip);
  static bool Throttle(float& last);
};

}  // namespace game
