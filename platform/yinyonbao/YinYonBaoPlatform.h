#pragma once
// The bridge for the Android app store: login and rewarded videos are calls of methods of the
// current activity by name ("yybLogin_QKZ", "showRewardedVideoAd_QKZ"); banners, interstitials
// and vibration are accepted and do nothing.

#include <memory>

#include "platform/bridge/AndroidBridge.h"
#include "platform/bridge/MiniGameBase.h"

namespace platform {

/// The app-store implementation of the bridge.
class YinYonBaoPlatform : public MiniGameBase {
 public:
  const char* TypeName() const override { return "YinYonBaoPlatform"; }

  /// The base start, then fetches the current activity and logs in.
  void InitSDK(Callback_Delegate callback) override;
  void ShowBannerAd(bool show) override;
  void ShowInterstitialAd() override;
  /// Calls the activity method "showRewardedVideoAd_QKZ".
  void RewardedVideoAdStart() override;
  void Vibrate(bool isLong) override;
  /// Logs "-------nativebridge---Login--->>00" and calls the activity method "yybLogin_QKZ".
  void Login() override;

  /// The handle of the engine's player class and of the current activity (set by InitSDK).
  std::unique_ptr<AndroidJavaClass> ajc;
  std::shared_ptr<AndroidJavaObject> currentActivity;

 private:
  /// The current activity, fetched on first need (a video may be asked for before InitSDK).
  AndroidJavaObject* Activity();
};

}  // namespace platform
