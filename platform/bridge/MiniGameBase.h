#pragma once
// The single bridge between the game and the phone's app-store SDK: login, rewarded videos,
// banners, interstitials, vibration and recording shares. It keeps the callbacks of the request
// in flight; the phone side answers by messages to the scene object "MiniGameBase"
// ("SuccessCallback_RewardAd", "FailCallback_RewardAd", "ErrorCallback_RewardAd", ...), which
// arrive on the main thread. YinYonBaoPlatform is the app-store implementation.

#include <functional>
#include <mutex>
#include <string>

#include "engine/core/Component.h"

namespace platform {

/// The bridge to the phone side. Game code reaches it through MiniGameBase::Instance(). The
/// base alone is a bridge without SDK: videos never answer unless in the no-ad configuration.
class MiniGameBase : public engine::Component {
 public:
  const char* TypeName() const override { return "MiniGameBase"; }
  /// The callback type of every bridge answer: no arguments, no result.
  using Callback_Delegate = std::function<void()>;

  /// The name of the bridge's scene object: the address of the phone side's answers.
  static constexpr const char* kObjectName = "MiniGameBase";
  /// The registered component type of the platform's implementation.
  static constexpr const char* kImplementation = "YinYonBaoPlatform";

  /// The bridge; made on first use on its own scene object that survives scene loads.
  static MiniGameBase* Instance();
  /// The bridge if it exists already (never makes one).
  static MiniGameBase* Existing() { return _miniGameBase; }

  // The stored callbacks of the requests in flight.
  Callback_Delegate InitSdkCallback;
  Callback_Delegate rewardSuccessCallback;
  Callback_Delegate rewardFailCallback;
  Callback_Delegate rewardErrorCallback;
  Callback_Delegate shareRecordSuccessCallback;
  Callback_Delegate shareRecordFailCallback;
  Callback_Delegate shareRecordErrorCallback;
  /// Engine time (seconds) at which the last video or interstitial closed.
  float Timer_InterstitialAd = -50;
  /// The no-ad configuration: every rewarded request succeeds at once, without a video. Off
  /// unless the developer setting "NoAdModel" is given.
  bool NoAdModel = false;

  /// Reads the developer settings and accepts the phone side's answer messages.
  void Awake() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  /// Starts the SDK: logs "初始化sdk", runs `callback` at once if given, then clears it.
  virtual void InitSDK(Callback_Delegate callback);
  /// Whether the no-ad configuration is on.
  virtual bool IsNoAdModel();
  /// Shows or hides the banner (nothing on this platform).
  virtual void ShowBannerAd(bool show);
  /// Shows an interstitial (nothing on this platform).
  virtual void ShowInterstitialAd();
  /// Starts sharing a recording; the base reports success at once.
  virtual void ShareRecordStart();
  virtual void SuccessCallback_ShareRecord();
  virtual void FailCallback_ShareRecord();
  virtual void ErrorCallback_ShareRecord();
  /// Asks the phone side for a video (nothing in the base).
  virtual void RewardedVideoAdStart();
  /// Answer: the reward was earned. Runs the request's success callback once.
  virtual void SuccessCallback_RewardAd();
  /// Answer: the video was not completed. Runs and clears the fail callback.
  virtual void FailCallback_RewardAd();
  /// Answer: no video could be shown. Runs and clears the error callback.
  virtual void ErrorCallback_RewardAd();
  /// Vibrates (nothing on this platform).
  virtual void Vibrate(bool isLong);
  /// Logs the player in with the app store (nothing in the base).
  virtual void Login();

  /// Answer of the phone side that the SDK is up: runs and clears the init callback.
  void InitSDK_Success();
  /// Records the close time of a video or interstitial and logs "纪录插页关闭时间".
  void InterstitialAd_Closed();
  /// Requests a rewarded video; a new request replaces the callbacks of an unanswered one. In
  /// the no-ad configuration the success callback runs before this returns.
  void ShowRewardedVideoAd(Callback_Delegate success, Callback_Delegate fail = nullptr,
                           Callback_Delegate error = nullptr);
  /// Shares a recording with the three outcome callbacks.
  void ShareRecord(Callback_Delegate success, Callback_Delegate fail = nullptr, Callback_Delegate error = nullptr);

 protected:
  static inline MiniGameBase* _miniGameBase = nullptr;
  static inline std::mutex syncObject;
};

}  // namespace platform
