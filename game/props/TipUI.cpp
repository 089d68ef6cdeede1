// The hint banner.

#include "game/props/TipUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/audio/GameAudioController.h"

namespace game {

// Plays the hint banner in two ways, both as coroutines that show the frame, wait and hide it
// again. Init must run before ShowTips: it records where the labels rest and shifts them right,
// and ShowTips slides them back to those recorded places. ShowTips0 moves the whole frame instead
// and uses neither the labels nor the records.
REGISTER_COMPONENT(TipUI);

void TipUI::Serialize(engine::Archive& ar) {
  UIBase<TipUI>::Serialize(ar);
  ar("tipText", tipText)("tipImage", tipImage)("tipFrame", tipFrame);
}

// Looks a part up by name under the banner frame. A missing frame gives nullptr silently, a
// missing part also logs a warning, so callers must test the result.
engine::GameObject* TipUI::Child(const char* name) {
  engine::GameObject* frame = GetWidgetGameObject(tipFrame);
  if (!frame) return nullptr;
  engine::Transform* t = frame->transform()->Find(name);
  if (!t) engine::Debug::LogWarning(std::string("提示框缺少 ") + name);
  return t ? t->gameObject() : nullptr;
}

// Keeps child order, which pairs label k with iniTpos[k]; adding or reordering children after Init
// breaks that pairing.
std::vector<engine::ui::RectTransform*> TipUI::Labels() {
  std::vector<engine::ui::RectTransform*> out;
  engine::GameObject* labels = Child("labels");
  if (!labels) return out;
  for (engine::Transform* t : labels->transform()->children())
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(t)) out.push_back(rt);
  return out;
}

void TipUI::Init() {
  UIBase<TipUI>::Init();
  ShowPanelEvent(true);
  engine::Debug::Log("tip 初始化");
  iniTpos.clear();
  // The rest place is read from where the label stands now, so the labels must be at rest here.
  // One at x 40 is recorded as 40 and moved to 1240.
  for (engine::ui::RectTransform* rt : Labels()) {
    engine::Vector3 p = rt->localPosition();
    iniTpos.push_back({p.x, p.y});
    rt->SetLocalPosition({p.x + kOffscreen, p.y, p.z});
  }
  SetSelfActive(tipFrame, false);
}

engine::Routine TipUI::ShowTips() {
  SetSelfActive(tipFrame, true);
  engine::GameObject* highlight = Child("guangDI");
  // The highlight could be destroyed during the waits below, so it is held by a Ref and tested
  // again before use.
  engine::Ref<engine::GameObject> light(highlight);
  if (highlight) highlight->SetActive(false);
  auto& tweens = engine::TweenService::Get();
  std::vector<engine::ui::RectTransform*> labels = Labels();
  // Stops at the shorter of the two lists, so a label without a recorded place is left alone.
  for (size_t k = 0; k < labels.size() && k < iniTpos.size(); ++k) {
    engine::ui::RectTransform* rt = labels[k];
    const engine::Vector2 rest = iniTpos[k];
    rt->SetLocalPosition({rest.x + kOffscreen, rest.y, rt->localPosition().z});
    // Slides from where it is now to the anchored x that puts it back at rest.
    const float restAnchoredX = rt->anchoredPosition().x - kOffscreen;
    engine::Ref<engine::ui::RectTransform> ref(rt);
    // Drops a slide left from an earlier run; otherwise two tweens would write the same x.
    tweens.KillTarget(rt);
    // Label k starts after k * 0.2 s and slides for 0.3 s: the third (k = 2) moves from 0.4 to 0.7
    // s.
    tweens.CreateSequence()
        .SetTarget(rt)
        .AppendInterval(static_cast<float>(k) * kLabelStep)
        .Append(tweens.To(
            rt, [ref] { return ref ? ref->anchoredPosition().x : 0.0f; },
            [ref](float x) {
              if (ref) ref->SetAnchoredPosition({x, ref->anchoredPosition().y});
            },
            restAnchoredX, kLabelSlide));
  }
  // A fixed wait, not tied to the slides. Nine labels are done by 1.9 s; a tenth would still be
  // moving when the highlight comes on.
  co_await engine::WaitForSeconds(kHighlightAt);
  if (light) light->SetActive(true);
  co_await engine::WaitForSeconds(kHideAfterHighlight);
  SetSelfActive(tipFrame, false);
}

engine::Routine TipUI::ShowTips0() {
  SetSelfActive(tipFrame, true);
  if (engine::GameObject* frame = GetWidgetGameObject(tipFrame))
    if (auto* rt = dynamic_cast<engine::ui::RectTransform*>(frame->transform())) engine::ui::DOAnchorPos(rt, {0, 0}, 1);
  GameAudioController::PlayDifAudio();
  // The slide takes the first second, which leaves the banner standing in the middle for about one
  // more.
  co_await engine::WaitForSeconds(2);
  SetSelfActive(tipFrame, false);
  // Looks the frame up afresh after the wait and parks it off to the side, so that the next run
  // has a way to slide in from.
  if (engine::GameObject* frame = GetWidgetGameObject(tipFrame)) frame->transform()->SetPosition({2000, 0, 0});
}

}  // namespace game
