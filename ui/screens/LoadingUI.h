#pragma once
// The loading screen: covers the game scene while the game starts. It starts the SDK bridge,
// which logs the player in; when the login is reported ("LoginPass", a message to this object),
// the bar fills for loadTime - 0.5 s, the images fade out, the game enters its start stage and
// the camera runs its opening.

#include <string>

#include "ui/core/UIBase.h"

namespace game {
class Timer;
}

namespace ui {

/// The loading screen (single instance).
class LoadingUI : public UIBase<LoadingUI> {
 public:
  const char* TypeName() const override { return "LoadingUI"; }

  /// Accepts the "LoginPass" message and reads the access-token setting.
  void Awake() override;
  /// Base start (Init), then starts the SDK bridge, which logs in.
  void Start() override;
  /// Base set-up, then shows the panel.
  void Init() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  /// The login has finished: starts the bar (once; a repeated report is ignored).
  void LoginPass();
  /// Advances the bar by the frame time.
  void Loading();
  /// Ends the loading once the bar has run loadTime - 0.5 s.
  void CheckIsLoad();
  /// Stores the state; when true: start stage, images faded out, camera opening.
  void LoadingEvent(bool value);
  /// Fades the five images (and their texts) to alpha 0 over 0.5 s.
  void HideLoadingInterface();

  bool IsLoad() const { return isLoad; }
  void SetIsLoad(bool value) { LoadingEvent(value); }
  float LoadingProgress() const { return loadingProgress; }
  /// Whether the access-token setting holds a value (the token itself is never shown).
  bool HasAccessToken() const { return !accessToken.empty(); }

  float loadTime = 1.5f;
  std::string bGImage = "BGImage_N";
  std::string titleImage = "TitleImage_N";
  std::string loadingBarImage = "LoadingBarImage_N";
  std::string loadingImage = "LoadingImage_N";
  std::string tipsImage = "TipsImage_N";

 private:
  bool isLoad = false;
  bool loginPassed_ = false;
  float loadingProgress = 0;
  game::Timer* loadingTimer = nullptr;
  // The app store's access token: a setting (project.json "platform"."accessToken", or the
  // environment's PARKING_ACCESS_TOKEN), kept out of logs and out of the serialised fields.
  std::string accessToken;
};

}  // namespace ui
