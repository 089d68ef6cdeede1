/*
 * Runs a countdown panel in place of a video and sends the bridge one answer for it. Open creates
 * the panel from its template and sets the length, Update counts down, and either the end of the
 * count or the close button leads to Finish. The static current_ points to the open panel, and
 * answered_ blocks any further answer from a panel that has finished or been replaced.
 */
#include "platform/yinyonbao/StandInVideoPanel.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunTape.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/bridge/MiniGameBase.h"

namespace platform {

REGISTER_COMPONENT(StandInVideoPanel);

namespace {
engine::GameObject* FindBelow(engine::Transform* t, const std::string& name) {
  for (engine::Transform* c : t->children()) {
    if (c->gameObject()->name == name) return c->gameObject();
    if (engine::GameObject* g = FindBelow(c, name)) return g;
  }
  return nullptr;
}
}  // namespace

StandInVideoPanel* StandInVideoPanel::Open(float seconds) {
  engine::Runtime& rt = engine::Runtime::Current();
  if (current_) {
    // A new request replaces the old one; the old one gets no answer, as on the phone.
    current_->answered_ = true;
    // With answered_ set, neither Update nor the close button can send an answer for the replaced
    // panel, even if it lives on for a while after Destroy.
    rt.Destroy(current_->gameObject());
    current_ = nullptr;
  }
  engine::GameObject* go = rt.Instantiate("StandInVideo");
  StandInVideoPanel* panel = go ? go->GetComponent<StandInVideoPanel>() : nullptr;
  if (!panel) {
    engine::Debug::LogError("替身视频界面缺失（模板StandInVideo）");
    if (go) rt.Destroy(go);
    // Without a usable panel the request is answered as an error, so that the bridge is not left
    // waiting.
    engine::RunTape::NotePhoneAnswer("ErrorCallback_RewardAd");
    if (engine::GameObject* bridge = engine::GameObject::Find(MiniGameBase::kObjectName))
      bridge->SendMessage("ErrorCallback_RewardAd");
    return nullptr;
  }
  // The video plays over scene loads too, like the phone's own screen.
  rt.DontDestroyOnLoad(go);
  panel->videoSeconds = seconds;
  // Awake copies videoSeconds into remaining, but a length set after Awake would not reach the
  // countdown, so both are set here.
  panel->remaining = seconds;
  panel->ShowCountdown();
  engine::Debug::Log("替身视频开始：" + std::to_string(static_cast<int>(std::ceil(seconds))) + "秒");
  return panel;
}

void StandInVideoPanel::Awake() {
  current_ = this;
  remaining = videoSeconds;
  if (engine::GameObject* b = FindBelow(transform(), closeButton)) {
    if (auto* button = b->GetComponent<engine::ui::Button>()) button->AddListener([this] { CloseEarly(); });
  } else {
    engine::Debug::LogWarning("替身视频界面没有关闭按钮" + closeButton);
  }
}

void StandInVideoPanel::OnDestroy() {
  // A replaced panel may be destroyed after its successor has registered itself; the check keeps
  // the successor's pointer.
  if (current_ == this) current_ = nullptr;
}

void StandInVideoPanel::Update() {
  if (answered_) return;
  remaining -= engine::Time::unscaledDeltaTime();
  // A length of 0 therefore counts as watched at the first update.
  if (remaining <= 0) {
    remaining = 0;
    Finish("SuccessCallback_RewardAd");
    return;
  }
  ShowCountdown();
}

void StandInVideoPanel::CloseEarly() {
  if (answered_) return;
  engine::Debug::Log("替身视频提前关闭");
  Finish("FailCallback_RewardAd");
}

void StandInVideoPanel::ShowCountdown() {
  if (engine::GameObject* g = FindBelow(transform(), countdownText))
    if (auto* t = g->GetComponent<engine::ui::Text>())
      t->SetText(std::to_string(static_cast<int>(std::ceil(remaining))) + " 秒");
}

void StandInVideoPanel::Finish(const char* answer) {
  // The order matters: the flag is set first so that no second answer can start, and current_ is
  // cleared before the message goes out, so a reward callback that opens the next video does not
  // find this finished panel.
  answered_ = true;
  engine::Runtime::Current().Destroy(gameObject());
  if (current_ == this) current_ = nullptr;
  engine::RunTape::NotePhoneAnswer(answer);
  if (engine::GameObject* bridge = engine::GameObject::Find(MiniGameBase::kObjectName))
    bridge->SendMessage(answer);
  else
    engine::Debug::LogError(std::string("没有平台桥接收") + answer);
}

void StandInVideoPanel::Serialize(engine::Archive& ar) {
  ar("videoSeconds", videoSeconds)("countdownText", countdownText)("closeButton", closeButton);
}

}  // namespace platform
