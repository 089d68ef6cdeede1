/*
 * Holds the single bridge object and carries requests and answers through it. A request stores its
 * callbacks first and then starts the platform call through a virtual method; the phone's answer
 * comes back as a named message, which a handler registered in Awake turns into a method call that
 * empties the slot and runs the callback. The static pointer to the bridge is set in Awake and
 * cleared in OnDestroy.
 */
#include "platform/bridge/MiniGameBase.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace platform {

using engine::Debug;

MiniGameBase* MiniGameBase::Instance() {
  if (_miniGameBase) return _miniGameBase;
  std::lock_guard<std::mutex> lock(syncObject);
  if (!_miniGameBase) {
    engine::Runtime& rt = engine::Runtime::Current();
    engine::GameObject* go = rt.CreateGameObject(kObjectName);
    rt.DontDestroyOnLoad(go);
    // The implementation is made by its registered name (its module links into the program);
    // its Awake registers it as the bridge.
    if (std::unique_ptr<engine::Component> impl = engine::ComponentRegistry::Create(kImplementation)) {
      go->AddComponent(std::move(impl));
    } else {
      Debug::LogError(std::string("平台实现未链接：") + kImplementation + "，使用无SDK的桥");
      go->AddComponent<MiniGameBase>();
    }
  }
  // Nothing in this method assigns the pointer: Awake does, so the result depends on AddComponent
  // having run Awake by now.
  return _miniGameBase;
}

void MiniGameBase::Awake() {
  if (_miniGameBase && _miniGameBase != this) {
    // The phone side addresses one object by name: a second bridge would split the answers.
    Debug::LogWarning("平台桥已存在，多余的桥被移除");
    engine::Runtime::Current().Destroy(gameObject());
    // Leaves before any message is registered, so the rejected copy never handles an answer.
    return;
  }
  _miniGameBase = this;
  NoAdModel = engine::Application::DeveloperSwitch("NoAdModel");
  // The handlers drop the message's text. Those for rewards and shares call virtual methods, so an
  // override in the implementation gets the answer.
  RegisterMessage("SuccessCallback_RewardAd", [this](const std::string&) { SuccessCallback_RewardAd(); });
  RegisterMessage("FailCallback_RewardAd", [this](const std::string&) { FailCallback_RewardAd(); });
  RegisterMessage("ErrorCallback_RewardAd", [this](const std::string&) { ErrorCallback_RewardAd(); });
  RegisterMessage("InitSDK_Success", [this](const std::string&) { InitSDK_Success(); });
  RegisterMessage("SuccessCallback_ShareRecord", [this](const std::string&) { SuccessCallback_ShareRecord(); });
  RegisterMessage("FailCallback_ShareRecord", [this](const std::string&) { FailCallback_ShareRecord(); });
  RegisterMessage("ErrorCallback_ShareRecord", [this](const std::string&) { ErrorCallback_ShareRecord(); });
}

void MiniGameBase::OnDestroy() {
  // A copy rejected by Awake comes through here too; the check keeps it from clearing the pointer
  // to the live bridge.
  if (_miniGameBase == this) _miniGameBase = nullptr;
}

void MiniGameBase::Serialize(engine::Archive& ar) {
  ar("Timer_InterstitialAd", Timer_InterstitialAd)("NoAdModel", NoAdModel);
}

// Runs the callback inside this call, without waiting for the phone. A later InitSDK_Success
// message finds the slot empty and does nothing, unless a new callback was stored meanwhile.
void MiniGameBase::InitSDK(Callback_Delegate callback) {
  Debug::Log("初始化sdk");
  InitSdkCallback = std::move(callback);
  if (InitSdkCallback) {
    Callback_Delegate run = std::move(InitSdkCallback);
    InitSdkCallback = nullptr;
    run();
  }
}

bool MiniGameBase::IsNoAdModel() { return NoAdModel; }
void MiniGameBase::ShowBannerAd(bool) {}
void MiniGameBase::ShowInterstitialAd() {}
void MiniGameBase::ShareRecordStart() { SuccessCallback_ShareRecord(); }

namespace {
// Runs a stored one-shot callback: cleared before it runs, so a callback that starts a new
// request keeps the new one.
void RunOnce(MiniGameBase::Callback_Delegate& slot) {
  if (!slot) return;
  MiniGameBase::Callback_Delegate run = std::move(slot);
  slot = nullptr;
  run();
}
}  // namespace

void MiniGameBase::SuccessCallback_ShareRecord() { RunOnce(shareRecordSuccessCallback); }
void MiniGameBase::FailCallback_ShareRecord() { RunOnce(shareRecordFailCallback); }
void MiniGameBase::ErrorCallback_ShareRecord() { RunOnce(shareRecordErrorCallback); }
void MiniGameBase::RewardedVideoAdStart() {}

void MiniGameBase::SuccessCallback_RewardAd() {
  Debug::Log("-------nativebridge--------->>Callback_RewardAd");
  // The close time is taken before the callback check, so a success message without a waiting
  // request still moves the timer.
  InterstitialAd_Closed();
  if (!rewardSuccessCallback) {
    Debug::Log("-------nativebridge--------->>Callback_IsNull");
    return;
  }
  // One reward per request: a repeated or late success message finds nothing to pay. The
  // request is over, so its other callbacks go too.
  Callback_Delegate run = std::move(rewardSuccessCallback);
  // The slots are emptied before run(): a callback that asks for the next video fills them again,
  // and clearing afterwards would erase that new request.
  rewardSuccessCallback = nullptr;
  rewardFailCallback = nullptr;
  rewardErrorCallback = nullptr;
  run();
}

void MiniGameBase::FailCallback_RewardAd() {
  InterstitialAd_Closed();
  RunOnce(rewardFailCallback);
}

void MiniGameBase::ErrorCallback_RewardAd() {
  InterstitialAd_Closed();
  RunOnce(rewardErrorCallback);
}

void MiniGameBase::Vibrate(bool) {}
void MiniGameBase::Login() {}

void MiniGameBase::InitSDK_Success() { RunOnce(InitSdkCallback); }

void MiniGameBase::InterstitialAd_Closed() {
  Timer_InterstitialAd = engine::Time::time();
  Debug::Log("纪录插页关闭时间" + std::to_string(Timer_InterstitialAd));
}

void MiniGameBase::ShowRewardedVideoAd(Callback_Delegate success, Callback_Delegate fail, Callback_Delegate error) {
  // All three slots are filled before the request starts, because in the no-ad branch the answer
  // runs inside this call.
  rewardSuccessCallback = std::move(success);
  rewardFailCallback = std::move(fail);
  rewardErrorCallback = std::move(error);
  if (rewardSuccessCallback) Debug::Log("-------nativebridge--------->>Callback_IsLoad");
  if (IsNoAdModel())
    SuccessCallback_RewardAd();
  else
    RewardedVideoAdStart();
}

// The base ShareRecordStart reports success synchronously, so the callbacks must be stored before
// it is called.
void MiniGameBase::ShareRecord(Callback_Delegate success, Callback_Delegate fail, Callback_Delegate error) {
  shareRecordSuccessCallback = std::move(success);
  shareRecordFailCallback = std::move(fail);
  shareRecordErrorCallback = std::move(error);
  ShareRecordStart();
}

}  // namespace platform
