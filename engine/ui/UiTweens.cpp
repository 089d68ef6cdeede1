/*
 * Builds tweens that read and write one property of a widget through a getter and setter handed to
 * the shared tween service. The lambdas hold the raw widget pointer, so the same pointer is passed
 * as the tween's target to tie the two lifetimes together. A null widget gives back a default
 * Tween and starts nothing.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Tween DOAnchorPos(RectTransform* rt, Vector2 to, float duration) {
  if (!rt) return {};
  return TweenService::Get().To(
      rt, [rt] { return rt->anchoredPosition(); }, [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, to, duration);
}

Tween DOSizeDelta(RectTransform* rt, Vector2 to, float duration) {
  if (!rt) return {};
  return TweenService::Get().To(
      rt, [rt] { return rt->sizeDelta(); }, [rt](Vector2 v) { rt->SetSizeDelta(v); }, to, duration);
}

Tween DOScale(RectTransform* rt, float to, float duration) {
  if (!rt) return {};
  return TweenService::Get().DOScale(rt, to, duration);
}

Tween DOFade(Graphic* g, float to, float duration) {
  if (!g) return {};
  return TweenService::Get().To(
      g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, duration);
}

Tween DOFade(CanvasGroup* g, float to, float duration) {
  if (!g) return {};
  return TweenService::Get().To(
      g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration);
}

// Writes all four channels, so a DOFade running on the same graphic competes with it for alpha.
Tween DOColor(Graphic* g, Color to, float duration) {
  if (!g) return {};
  return TweenService::Get().To(
      g, [g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration);
}

}  // namespace engine::ui
