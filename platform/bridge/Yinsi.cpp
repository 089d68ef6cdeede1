/*
 * Decides at Awake whether the consent screen is needed. With a stored consent it loads the game
 * scene and binds no buttons; otherwise it looks up three buttons by name and ties each to one
 * method. The flag leaving_ marks that the game scene has been requested, so later presses of
 * agree or decline do nothing.
 */
#include "platform/bridge/Yinsi.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"

namespace platform {

REGISTER_COMPONENT(Yinsi);

namespace {
engine::ui::Button* FindButton(engine::Transform* t, const std::string& name) {
  for (engine::Transform* c : t->children()) {
    // Depth-first search. An object with the right name but no Button component does not end it:
    // its children and the remaining siblings are still tried.
    if (c->gameObject()->name == name)
      if (auto* b = c->gameObject()->GetComponent<engine::ui::Button>()) return b;
    if (engine::ui::Button* b = FindButton(c, name)) return b;
  }
  return nullptr;
}
}  // namespace

void Yinsi::Awake() {
  if (engine::PlayerPrefs::GetInt(kAgreeKey, 0) == 1) {
    leaving_ = true;
    engine::Runtime::Current().LoadScene(gameScene);
    return;
  }
  struct Binding {
    const std::string& name;
    void (Yinsi::*action)();
  };
  for (const Binding& b : {Binding{agreeButtonName, &Yinsi::GoToGame}, Binding{permissionsButtonName, &Yinsi::GotoGame},
                           Binding{declineButtonName, &Yinsi::closeButton}}) {
    if (engine::ui::Button* button = FindButton(transform(), b.name))
      button->AddListener([this, action = b.action] { (this->*action)(); });
    else
      engine::Debug::LogWarning("隐私界面缺少按钮" + b.name);
  }
}

void Yinsi::GoToGame() {
  if (leaving_) return;
  leaving_ = true;
  engine::Debug::Log("同意隐私协议");
  engine::Runtime::Current().LoadScene(gameScene);
  engine::PlayerPrefs::SetInt(kAgreeKey, 1);
}

void Yinsi::GotoGame() {
  if (!ajc) ajc = std::make_unique<AndroidJavaClass>(kUnityPlayerClass);
  // The activity is fetched again on each press, so one installed since the last press is the one
  // called.
  currentActivity = ajc->GetStatic("currentActivity");
  if (currentActivity) currentActivity->Call("getPremissions_QKZ");
}

void Yinsi::closeButton() {
  // Once consent has started the scene load, a late press on decline must not quit the game.
  if (leaving_) return;
  engine::Debug::Log("不同意隐私协议，退出游戏");
  engine::Application::Quit();
}

void Yinsi::Serialize(engine::Archive& ar) {
  ar("gameScene", gameScene)("agreeButtonName", agreeButtonName)("permissionsButtonName", permissionsButtonName)(
      "declineButtonName", declineButtonName);
}

}  // namespace platform
