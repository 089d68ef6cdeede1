/*
 * Turns bridge requests into calls on the current activity by method name. The activity handle is
 * cached, and Activity() fetches it when the cache is empty; if there is none, the request is
 * dropped after the lookup's error line.
 */
#include "platform/yinyonbao/YinYonBaoPlatform.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace platform {

REGISTER_COMPONENT(YinYonBaoPlatform);

void YinYonBaoPlatform::InitSDK(Callback_Delegate callback) {
  // The base runs the callback before the activity is fetched here, so a video requested inside
  // the callback relies on Activity() to fetch it.
  MiniGameBase::InitSDK(std::move(callback));
  ajc = std::make_unique<AndroidJavaClass>(kUnityPlayerClass);
  currentActivity = ajc->GetStatic("currentActivity");
  Login();
}

void YinYonBaoPlatform::ShowBannerAd(bool) {}
void YinYonBaoPlatform::ShowInterstitialAd() {}
void YinYonBaoPlatform::Vibrate(bool) {}

AndroidJavaObject* YinYonBaoPlatform::Activity() {
  if (!currentActivity) {
    if (!ajc) ajc = std::make_unique<AndroidJavaClass>(kUnityPlayerClass);
    currentActivity = ajc->GetStatic("currentActivity");
  }
  // The pointer is borrowed: currentActivity keeps the object alive, so callers use it at once and
  // do not store it.
  return currentActivity.get();
}

void YinYonBaoPlatform::RewardedVideoAdStart() {
  if (AndroidJavaObject* a = Activity()) a->Call("showRewardedVideoAd_QKZ");
}

void YinYonBaoPlatform::Login() {
  engine::Debug::Log("-------nativebridge---Login--->>00");
  if (AndroidJavaObject* a = Activity()) a->Call("yybLogin_QKZ");
}

}  // namespace platform
