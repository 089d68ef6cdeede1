/*
 * Funnels rewarded-video requests into one bridge call: the WatchAD overloads join their labels
 * into one text, and Request records and logs it before passing the callbacks on. The gateway
 * object is created on demand and kept across scene loads.
 */
#include "platform/bridge/ADManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace platform {

REGISTER_COMPONENT(ADManager);

ADManager* ADManager::Get() {
  if (ADManager* m = Instance()) return m;
  engine::GameObject* go = engine::Runtime::Current().CreateGameObject("ADManager");
  // The new component has to register itself as the instance in Awake, because the return below
  // reads Instance() again.
  go->AddComponent<ADManager>();
  return Instance();
}

void ADManager::Awake() {
  engine::Runtime& rt = engine::Runtime::Current();
  // Tested before the base Awake registers this object, since afterwards Instance() would no
  // longer be empty. A duplicate or a child object is not marked to persist.
  if (!Instance() && !gameObject()->transform()->parent()) rt.DontDestroyOnLoad(gameObject());
  ui::Singleton<ADManager>::Awake();
}

void ADManager::Request(Callback success, Callback fail, std::string placement) {
  lastPlacement = std::move(placement);
  engine::Debug::Log("请求激励视频：" + lastPlacement);
  MiniGameBase::Instance()->ShowRewardedVideoAd(std::move(success), std::move(fail), nullptr);
}

void ADManager::WatchAD(Callback success, const std::string& loaction, const std::string& name,
                        const std::string& type) {
  // The empty fail callback makes a failed video silent. Labels are joined by spaces, as in
  // "MainPanel EnergyVideo_Start 1".
  Request(
      std::move(success), [] {}, loaction + " " + name + " " + type);
}

void ADManager::WatchAD(Callback success, const std::string& loaction, const std::string& name, const std::string& type,
                        const std::string& level, const std::string& time, const std::string& num,
                        const std::string& range) {
  Request(
      std::move(success), [] {},
      loaction + " " + name + " " + type + " " + level + " " + time + " " + num + " " + range);
}

void ADManager::WatchAD(Callback success, Callback fail, const std::string& loaction, const std::string& name,
                        const std::string& type) {
  Request(std::move(success), std::move(fail), loaction + " " + name + " " + type);
}

}  // namespace platform
