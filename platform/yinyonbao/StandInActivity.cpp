/*
 * Plays the phone's side of the bridge by matching method names and sending the answers as
 * messages to scene objects. Static initialisation registers a factory for it, login answers after
 * a delay, and a video request opens a panel that answers later by itself. Each answer sent from
 * here is also noted on the RunTape before delivery.
 */
#include "platform/yinyonbao/StandInActivity.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunTape.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenService.h"
#include "platform/bridge/MiniGameBase.h"
#include "platform/yinyonbao/StandInVideoPanel.h"

namespace platform {

using engine::Debug;

namespace {
float SettingSeconds(const char* name, float fallback) {
  std::string v = engine::Application::DeveloperSetting(name);
  if (v.empty()) return fallback;
  char* end = nullptr;
  float s = std::strtof(v.c_str(), &end);
  // The whole text must be a number from 0 to 600: "2.5" passes, while "3s" stops the parse at the
  // s and falls back. Written as !(s >= 0), the test also rejects NaN, which s < 0 would let
  // through.
  if (*end || !(s >= 0) || s > 600) {
    Debug::LogWarning(std::string("开发设置 ") + name + " 不是秒数：" + v);
    return fallback;
  }
  return s;
}

void DeliverLoginPass() {
  engine::RunTape::NotePhoneAnswer("LoginPass");
  // The receiver is looked up when the delay ends, so a loading screen created after the login
  // call is found too.
  engine::GameObject* receiver = engine::GameObject::Find(StandInActivity::kLoginReceiver);
  if (!receiver || !receiver->SendMessage("LoginPass", "", false))
    Debug::LogWarning("登录完成，但没有加载界面接收LoginPass");
}

void AnswerBridge(const char* method) {
  engine::RunTape::NotePhoneAnswer(method);
  if (engine::GameObject* bridge = engine::GameObject::Find(MiniGameBase::kObjectName))
    bridge->SendMessage(method);
  else
    Debug::LogError(std::string("没有平台桥接收") + method);
}
}  // namespace

// Desktop and browser builds have no phone: this module answers in its place.
const bool registered = [] {
  // Only stores the factory; the activity is made when a lookup finds none installed.
  AndroidJavaClass::SetActivityFactory([] { return std::make_shared<StandInActivity>(); });
  return true;
}();

float StandInActivity::LoginDelay() { return SettingSeconds("LoginDelay", 0.5f); }

bool StandInActivity::Call(const std::string& methodName) {
  if (methodName == "yybLogin_QKZ") {
    Debug::Log("替身登录：" + std::to_string(LoginDelay()) + "秒后完成");
    // Tied to the bridge, which survives scene loads, on the real clock.
    engine::TweenService::Get()
        .DelayedCall(LoginDelay(), [] { DeliverLoginPass(); })
        .SetTarget(MiniGameBase::Instance())
        .SetUpdate(engine::TweenUpdate::Frame, true);
    return true;
  }
  if (methodName == "showRewardedVideoAd_QKZ") {
    if (engine::Application::DeveloperSwitch("NoVideos")) {
      Debug::Log("替身视频：没有可播放的视频");
      AnswerBridge("ErrorCallback_RewardAd");
      // True means that the method exists; that no video could be shown is told by the message
      // alone.
      return true;
    }
    StandInVideoPanel::Open(SettingSeconds("VideoSeconds", StandInVideoPanel::kDefaultSeconds));
    return true;
  }
  if (methodName == "getPremissions_QKZ") {
    Debug::Log("替身权限申请：已授予");
    return true;
  }
  Debug::LogError("安卓活动没有方法 " + methodName);
  return false;
}

}  // namespace platform
