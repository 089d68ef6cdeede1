#pragma once
// The phone side as desktop and browser builds play it: answers the activity methods of the
// app store by name, the way the phone's SDK does, through messages to named scene objects.
//   yybLogin_QKZ             -> "LoginPass" to the loading screen ("LoadingUI") after a short delay
//   showRewardedVideoAd_QKZ  -> a stand-in video panel; "SuccessCallback_RewardAd" when watched,
//                               "FailCallback_RewardAd" when closed early, "ErrorCallback_RewardAd"
//                               at once when videos are switched off (developer setting NoVideos)
//   getPremissions_QKZ       -> granted at once (a log line)

#include <string>

#include "platform/bridge/AndroidBridge.h"

namespace platform {

/// The stand-in for the phone's current activity.
class StandInActivity : public AndroidJavaObject {
 public:
  bool Call(const std::string& methodName) override;

  /// The scene object that receives the end of the login.
  static constexpr const char* kLoginReceiver = "LoadingUI";
  /// Seconds until the login answers (developer setting LoginDelay, default 0.5).
  static float LoginDelay();
};

}  // namespace platform
