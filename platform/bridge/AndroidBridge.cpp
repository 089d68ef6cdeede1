/*
 * Keeps one activity slot and one factory for the whole process. A lookup of "currentActivity"
 * that finds the slot empty asks the factory for an object and stores it, so later lookups share
 * that object until another is installed. Both holders are function-local statics, constructed on
 * first use, so another module may register its factory during static initialisation.
 */
#include "platform/bridge/AndroidBridge.h"

#include "engine/core/Log.h"

namespace platform {
namespace {
std::shared_ptr<AndroidJavaObject>& InstalledActivity() {
  static std::shared_ptr<AndroidJavaObject> activity;
  return activity;
}
std::function<std::shared_ptr<AndroidJavaObject>()>& Factory() {
  static std::function<std::shared_ptr<AndroidJavaObject>()> factory;
  return factory;
}
}  // namespace

std::shared_ptr<AndroidJavaObject> AndroidJavaClass::GetStatic(const std::string& fieldName) const {
  if (fieldName != "currentActivity") {
    engine::Debug::LogError("安卓类 " + className_ + " 没有静态字段 " + fieldName);
    return nullptr;
  }
  std::shared_ptr<AndroidJavaObject>& a = InstalledActivity();
  if (!a && Factory()) a = Factory()();
  if (!a) engine::Debug::LogError("没有安卓活动（手机端未接入）");
  return a;
}

void AndroidJavaClass::SetActivityFactory(std::function<std::shared_ptr<AndroidJavaObject>()> factory) {
  Factory() = std::move(factory);
}

void AndroidJavaClass::SetCurrentActivity(std::shared_ptr<AndroidJavaObject> activity) {
  InstalledActivity() = std::move(activity);
}

}  // namespace platform
