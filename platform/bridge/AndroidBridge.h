#pragma once
// The engine's handle on the phone side: the player class, its current activity, and calls of
// activity methods by name without arguments. The phone side answers by messages to a named
// scene object. Desktop and browser builds have no phone: the current activity is the stand-in
// (platform/yinyonbao) unless a test installs its own.

#include <functional>
#include <memory>
#include <string>

namespace platform {

/// A handle on an object of the phone side whose methods are called by name.
class AndroidJavaObject {
 public:
  virtual ~AndroidJavaObject() = default;
  /// Calls the method `methodName` with no arguments; false (after an error line) when the
  /// object has no such method.
  virtual bool Call(const std::string& methodName) = 0;
};

/// A handle on a class of the phone side; the engine's player class holds the current activity
/// in its static field "currentActivity".
class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {}
  const std::string& className() const { return className_; }
  /// The object in a static field of the class; only "currentActivity" exists here. Nullptr
  /// (after an error line) for any other field.
  std::shared_ptr<AndroidJavaObject> GetStatic(const std::string& fieldName) const;

  /// Puts another object in place of the current activity (tests play the phone side with it);
  /// nullptr goes back to the stand-in.
  static void SetCurrentActivity(std::shared_ptr<AndroidJavaObject> activity);
  /// Makes the activity when none is installed; the stand-in phone side sets it.
  static void SetActivityFactory(std::function<std::shared_ptr<AndroidJavaObject>()> factory);

 private:
  std::string className_;
};

/// The name of the engine's player class on the phone.
inline constexpr const char* kUnityPlayerClass = "com.unity3d.player.UnityPlayer";

}  // namespace platform
