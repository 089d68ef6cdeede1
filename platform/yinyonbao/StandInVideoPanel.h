#pragma once
// The stand-in for a rewarded video on desktop and in the browser: a full-screen panel that
// says plainly that it stands in for a video, counts down a few seconds and can be closed
// early. Watched to the end it answers the bridge "SuccessCallback_RewardAd"; closed early,
// "FailCallback_RewardAd" (both as messages to the object "MiniGameBase", as the phone does).

#include "engine/core/Component.h"

namespace platform {

/// The stand-in video panel (template "StandInVideo").
class StandInVideoPanel : public engine::Component {
 public:
  const char* TypeName() const override { return "StandInVideoPanel"; }
  static constexpr float kDefaultSeconds = 3;

  /// Opens the panel for a video of `seconds` (an open one is replaced without an answer).
  static StandInVideoPanel* Open(float seconds);
  /// The open panel, or nullptr.
  static StandInVideoPanel* Current() { return current_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  /// Closes the panel before the end: the video counts as not watched.
  void CloseEarly();
  /// Seconds left.
  float RemainingSeconds() const { return remaining; }

  /// Length of the video in seconds.
  float videoSeconds = kDefaultSeconds;
  /// Name of the countdown text and of the close button below the panel.
  std::string countdownText = "Countdown_N";
  std::string closeButton = "Close_N";

 private:
  void Finish(const char* answer);
  void ShowCountdown();
  float remaining = kDefaultSeconds;
  bool answered_ = false;
  static inline StandInVideoPanel* current_ = nullptr;
};

}  // namespace platform
