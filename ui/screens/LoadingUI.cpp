/*
 * Carries the start-up from the SDK login to the camera's opening. Awake accepts the "LoginPass"
 * message before Start calls InitSDK, so the login's report finds a handler. LoginPass then hands
 * Loading and CheckIsLoad to one timer: the first adds up frame time in loadingProgress, the
 * second compares that sum with its limit. Once the limit is reached, CheckIsLoad drops the timer
 * and LoadingEvent(true) passes control to the game.
 */
#include "ui/screens/LoadingUI.h"

#include <cstdlib>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/camera/CameraController.h"
#include "game/flow/GameState.h"
#include "game/flow/TimerManager.h"
#include "platform/bridge/MiniGameBase.h"

namespace ui {

REGISTER_COMPONENT(LoadingUI);

void LoadingUI::Awake() {
  UIBase<LoadingUI>::Awake();
  RegisterMessage("LoginPass", [this](const std::string&) { LoginPass(); });
  // A non-empty environment value wins over the project setting; an empty one counts as unset. The
  // token stays empty if neither gives one.
  if (const char* env = std::getenv("PARKING_ACCESS_TOKEN"); env && *env) {
    accessToken = env;
  } else {
    const engine::Json& project = engine::Runtime::Current().project();
    auto platform = project.find("platform");
    if (platform != project.end() && platform->is_object()) accessToken = platform->value("accessToken", std::string());
  }
}

void LoadingUI::Start() {
  UIBase<LoadingUI>::Start();
  // A duplicate that is not the registered instance must not start the SDK, and with it the login,
  // a second time.
  if (Instance() != this) return;
  platform::MiniGameBase::Instance()->InitSDK(nullptr);
}

void LoadingUI::Init() {
  UIBase<LoadingUI>::Init();
  SetIsShowPanel(true);
}

void LoadingUI::OnDestroy() {
  // The timer's callbacks capture this object, so the timer has to go before the object does.
  if (loadingTimer)
    if (game::TimerManager* timers = game::TimerManager::Instance()) timers->DeleteTimer(loadingTimer);
  loadingTimer = nullptr;
  UIBase<LoadingUI>::OnDestroy();
}

void LoadingUI::LoginPass() {
  // The login reports once; a second report must not run the bar (and the start stage) again.
  if (loginPassed_) {
    engine::Debug::LogWarning("重复的LoginPass已忽略");
    return;
  }
  game::TimerManager* timers = game::TimerManager::Instance();
  if (!timers) {
    engine::Debug::LogError("没有计时器管理器，加载无法进行");
    return;
  }
  // Set only once a timer service is found, so a report that arrives without one does not use up
  // the single pass.
  loginPassed_ = true;
  engine::Debug::Log("登录完成，开始加载");
  loadingTimer = timers->AddTimer([this] { Loading(); }, 0, true, [this] { CheckIsLoad(); });
}

void LoadingUI::Loading() {
  if (isLoad) return;
  loadingProgress += engine::Time::deltaTime();
  // The fill amount is the elapsed seconds, unscaled. With the default loadTime of 1.5 the loading
  // ends at 1.5 - 0.5 = 1.0 s, just when the fill reaches 1.
  ChangeImageFillAmount(loadingImage, loadingProgress);
}

void LoadingUI::CheckIsLoad() {
  if (isLoad || loadingProgress < loadTime - 0.5f) return;
  if (game::TimerManager* timers = game::TimerManager::Instance()) timers->DeleteTimer(loadingTimer);
  // Cleared so that OnDestroy does not delete the same timer again.
  loadingTimer = nullptr;
  LoadingEvent(true);
}

void LoadingUI::LoadingEvent(bool value) {
  // Stored first: from here on Loading and CheckIsLoad return at once. Passing false does nothing
  // more than store the state.
  isLoad = value;
  if (!value) return;
  engine::Debug::Log("加载完成");
  game::GameState::IsStartStage = true;
  HideLoadingInterface();
  if (game::CameraController* camera = game::CameraController::Instance())
    camera->StartCoroutine(camera->Init());
  else
    engine::Debug::LogWarning("没有相机控制器，跳过开场镜头");
}

void LoadingUI::HideLoadingInterface() {
  for (const std::string* name : {&bGImage, &titleImage, &loadingBarImage, &loadingImage, &tipsImage}) {
    ImageDOFade(*name, 0, 0.5f);
    // Texts on the images fade with them, so nothing of the screen stays over the game.
    if (engine::GameObject* go = GetWidgetGameObject(*name))
      for (engine::ui::Text* t : go->GetComponentsInChildren<engine::ui::Text>(true)) engine::ui::DOFade(t, 0, 0.5f);
  }
  // The content stays active but transparent: it must let the player's touches through.
  if (GO)
    if (auto* group = GO->GetComponent<engine::ui::CanvasGroup>()) group->blocksRaycasts = false;
}

void LoadingUI::Serialize(engine::Archive& ar) {
  UIBase<LoadingUI>::Serialize(ar);
  ar("loadTime", loadTime)("isLoad", isLoad)("loadingProgress", loadingProgress);
}

}  // namespace ui
