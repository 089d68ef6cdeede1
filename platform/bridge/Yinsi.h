#pragma once
// The privacy-consent screen, the first scene of the game. A player who has agreed ("isAgree"
// holds 1) passes straight on to the game scene; agreeing loads it and remembers the answer;
// the permissions button asks the phone for the app's permissions and stays; declining quits
// without storing anything.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "platform/bridge/AndroidBridge.h"

namespace platform {

/// The consent screen's component.
class Yinsi : public engine::Component {
 public:
  const char* TypeName() const override { return "Yinsi"; }
  static constexpr const char* kAgreeKey = "isAgree";

  /// Skips the screen for a player who agreed; binds the buttons named in the data.
  void Awake() override;
  void Serialize(engine::Archive& ar) override;

  /// Agree: loads the game scene, then stores "isAgree" = 1.
  void GoToGame();
  /// Permissions: calls the activity method "getPremissions_QKZ"; the screen stays.
  void GotoGame();
  /// Decline: quits the program.
  void closeButton();

  /// The scene the consent leads to.
  std::string gameScene = "SceneTest";
  /// Names of the three buttons below this object.
  std::string agreeButtonName = "AgreeButton";
  std::string permissionsButtonName = "PermissionsButton";
  std::string declineButtonName = "DeclineButton";

  std::unique_ptr<AndroidJavaClass> ajc;
  std::shared_ptr<AndroidJavaObject> currentActivity;

 private:
  bool leaving_ = false;
};

}  // namespace platform
