// The start panel's layout for a lot, its fades, the pulse of its tap line and its intro.

#include "game/flow/EnvironmentStartPanel.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/camera/CameraHooks.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameUIController.h"
#include "game/flow/LevelController.h"
#include "game/level/Level.h"
#include "game/parking/UITouchHandler.h"

namespace game {

// Lays out and animates a world-space panel holding a title and a tap line. The Init overloads
// either size it from a lot or copy another panel's state, while the fades act only on the canvas
// group's alpha. ShowStartPanel runs the Intro coroutine, which enables touch input partway
// through and ends by handing the tap line to the looping pulse. Intro and pulse both scale that
// line, so ShowStartPanel stops both before starting over. The pulse ends by itself once the panel
// is no longer active in the hierarchy.
REGISTER_COMPONENT(EnvironmentStartPanel);

namespace {

// Stores an ease by name. On reading, a missing key keeps the value the field already has, and an
// unknown name or a non-string reports a failure and also leaves it unchanged.
void EaseField(engine::Archive& ar, const char* name, engine::Ease& ease) {
  if (ar.IsWriting()) {
    ar.json()[name] = engine::EaseName(ease);
    return;
  }
  if (!ar.json().is_object() || !ar.json().contains(name)) return;
  const engine::Json& j = ar.json()[name];
  engine::Ease parsed;
  if (j.is_string() && engine::EaseFromName(j.get<std::string>(), parsed))
    ease = parsed;
  else
    ar.Fail(name, "unknown ease " + j.dump());
}

// Gives null both for a null component and for one whose transform is not a RectTransform, so
// callers test the result instead of the component.
engine::ui::RectTransform* RectOf(engine::Component* c) {
  return c ? dynamic_cast<engine::ui::RectTransform*>(c->transform()) : nullptr;
}

}  // namespace

void EnvironmentStartPanel::Serialize(engine::Archive& ar) {
  ar("startCanvas", startCanvas)("startCanvasGroup", startCanvasGroup)("startCanvasRect", startCanvasRect);
  ar("titleImage", titleImage)("tapToPlayText", tapToPlayText);
  ar("growthDuration", growthDuration)("shrinkageDuration", shrinkageDuration)("growthScale", growthScale)(
      "shrinkageScale", shrinkageScale);
  EaseField(ar, "growthEasing", growthEasing);
  EaseField(ar, "shrinkageEasing", shrinkageEasing);
}

void EnvironmentStartPanel::Awake() {
  // A skin change replaces the environment, so the camera asks for the current one's panel.
  CameraHooks::showStartPanel = [] {
    EnvironmentController* env = LevelController::Environment;
    if (env && env->EnvironmentStartPanel) env->EnvironmentStartPanel->ShowStartPanel();
  };
}

void EnvironmentStartPanel::Init(const Level& level, bool flag) { Init(level.Size(), flag); }

void EnvironmentStartPanel::Init(engine::Vector2 size, bool flag) {
  if (!flag && startCanvasGroup) startCanvasGroup->alpha = 1;
  const float S = size.x, D = size.y;
  // One lot unit is 100 canvas units: a 6 x 8 lot gives a 600 x 800 canvas.
  if (startCanvasRect) startCanvasRect->SetSizeDelta({S * 100, D * 100});
  // The title and the line scale with the lot's shorter side.
  const float side = S > D ? D : S;
  // For a 6 x 8 lot side is 6, so the title box is 480 x 240 and the line box 480 x 96, placed at
  // y 72 and -96.
  const engine::Vector2 title{80 * side, 40 * side}, line{80 * side, 16 * side};
  if (auto* r = RectOf(titleImage)) {
    r->SetSizeDelta(title);
    r->SetAnchoredPosition({0, 12 * side});
  }
  // The title may be a picture, and only a Text has a font size. A height of 240 gives 76.8, cut
  // to 76.
  if (auto* text = dynamic_cast<engine::ui::Text*>(titleImage)) text->fontSize = static_cast<int>(title.y * 0.32f);
  if (auto* r = RectOf(tapToPlayText)) {
    r->SetSizeDelta(line);
    r->SetAnchoredPosition({0, -16 * side});
  }
  // A line height of 96 gives 60.48, cut to 60.
  if (tapToPlayText) tapToPlayText->fontSize = static_cast<int>(line.y / 200 * 126);
}

void EnvironmentStartPanel::Init(const EnvironmentStartPanel* refference) {
  if (!refference) return;
  // The active state is copied first because the check at the end, which decides whether to pulse,
  // depends on it.
  if (startCanvas && refference->startCanvas) startCanvas->SetActive(refference->startCanvas->activeSelf());
  if (startCanvasRect && refference->startCanvasRect)
    startCanvasRect->SetSizeDelta(refference->startCanvasRect->sizeDelta());
  if (startCanvasGroup && refference->startCanvasGroup) startCanvasGroup->alpha = refference->startCanvasGroup->alpha;
  auto copy = [](engine::Component* to, engine::Component* from) {
    auto* a = RectOf(to);
    auto* b = RectOf(from);
    if (!a || !b) return;
    a->SetSizeDelta(b->sizeDelta());
    a->SetAnchoredPosition(b->anchoredPosition());
  };
  copy(titleImage, refference->titleImage);
  copy(tapToPlayText, refference->tapToPlayText);
  auto* titleText = dynamic_cast<engine::ui::Text*>(titleImage);
  auto* otherTitle = dynamic_cast<engine::ui::Text*>(refference->titleImage);
  if (titleText && otherTitle) titleText->fontSize = otherTitle->fontSize;
  if (tapToPlayText && refference->tapToPlayText) tapToPlayText->fontSize = refference->tapToPlayText->fontSize;
  // The pulse restarts from its growth phase; the other panel's position within its cycle is not
  // carried over, and the intro is not replayed.
  if (startCanvas && startCanvas->activeInHierarchy()) StartPulse();
}

void EnvironmentStartPanel::FadeOut(float blendDuration) {
  if (!startCanvasGroup) return;
  // Also removes a delayed fade-in that has not begun yet, which would otherwise bring the alpha
  // back to 1 later.
  engine::TweenService::Get().KillTarget(startCanvasGroup);
  engine::ui::DOFade(startCanvasGroup, 0, blendDuration);
}

engine::Routine EnvironmentStartPanel::FadeInlate(float blendDuration, float delayTime) {
  if (!startCanvasGroup) co_return;
  // The wait is the tween's own delay: a fade-out meanwhile (a game started during the wait)
  // kills it, so the panel cannot come back over the level.
  engine::TweenService::Get().KillTarget(startCanvasGroup);
  engine::ui::DOFade(startCanvasGroup, 1, blendDuration).SetDelay(delayTime);
  // Keeps the routine running until the fade should be over, so a caller awaiting it resumes with
  // the panel shown.
  co_await engine::WaitForSeconds(delayTime + blendDuration);
}

bool EnvironmentStartPanel::PanelActive() const { return startCanvas && startCanvas->activeInHierarchy(); }

engine::ui::RectTransform* EnvironmentStartPanel::LineRect() const { return RectOf(tapToPlayText); }

void EnvironmentStartPanel::StartPulse() {
  // Two pulse loops at once would tween the same line's scale against each other.
  if (pulse_) StopCoroutine(pulse_);
  pulse_ = StartCoroutine(TapTextScale());
}

engine::Routine EnvironmentStartPanel::TapTextScale() {
  while (PanelActive()) {
    engine::ui::RectTransform* line = LineRect();
    if (!line) co_return;
    engine::ui::DOScale(line, growthScale, growthDuration).SetEase(growthEasing);
    co_await engine::WaitForSeconds(growthDuration);
    // The panel may have been hidden during the wait, so it is tested again before another tween
    // starts. With the defaults a full cycle takes 3 s, between scales 0.9 and 0.6.
    if (!PanelActive()) co_return;
    engine::ui::DOScale(line, shrinkageScale, shrinkageDuration).SetEase(shrinkageEasing);
    co_await engine::WaitForSeconds(shrinkageDuration);
  }
}

void EnvironmentStartPanel::ShowStartPanel() {
  if (!startCanvas) {
    engine::Debug::LogWarning("没有开始面板");
    return;
  }
  startCanvas->SetActive(true);
  // The coroutine runs on this component's own object, which is separate from the canvas activated
  // above; when that object is inactive, the intro and its enabling of touches are skipped.
  if (!gameObject()->activeInHierarchy()) return;
  if (intro_) StopCoroutine(intro_);
  if (pulse_) StopCoroutine(pulse_);
  intro_ = StartCoroutine(Intro());
}

engine::Routine EnvironmentStartPanel::Intro() {
  engine::ui::RectTransform* line = LineRect();
  if (titleImage) {
    engine::Color c = titleImage->color;
    // Only the alpha is cleared, so the title keeps its tint while it fades in from nothing.
    c.a = 0;
    titleImage->color = c;
  }
  if (line) line->SetLocalScale({0, 0, 0});
  if (titleImage) engine::ui::DOFade(titleImage, 1, 0.5f);
  co_await engine::WaitForSeconds(0.5f);

  // From here on the menu takes touches: a tap on the lot starts, the shop may open.
  UITouchHandler::SetEnabled(true);
  if (GameUIController* menu = UIController::GameUI()) menu->SetIsActive(true);

  // Tested only after touches are enabled, so a panel without a tap line still leaves the menu
  // usable.
  if (!line) co_return;
  // With the default growthScale of 0.9 the target is 0.63; OutBack overshoots it before settling.
  engine::ui::DOScale(line, 0.7f * growthScale, 2.5f).SetEase(engine::Ease::OutBack);
  co_await engine::WaitForSeconds(2.5f);
  if (!PanelActive()) co_return;
  engine::ui::DOScale(line, 1.05f * shrinkageScale, shrinkageDuration / 6).SetEase(engine::Ease::OutSine);
  co_await engine::WaitForSeconds(shrinkageDuration / 6);
  if (!PanelActive()) co_return;
  // The pulse has its own handle, so starting it does not stop this routine, which simply finishes
  // here.
  StartPulse();
}

}  // namespace game
