#pragma once
// Tween shortcuts for widgets on the tween service: anchored position, size, alpha and colour.
// Each tween has the widget as its target, so it dies with it.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class RectTransform;
class Graphic;
class CanvasGroup;

/// Tweens the anchored position.
Tween DOAnchorPos(RectTransform* rt, Vector2 to, float duration);
/// Tweens the size delta (the size itself when the anchors meet).
Tween DOSizeDelta(RectTransform* rt, Vector2 to, float duration);
/// Tweens the uniform scale.
Tween DOScale(RectTransform* rt, float to, float duration);
/// Tweens a graphic's colour alpha, keeping r, g, b.
Tween DOFade(Graphic* g, float to, float duration);
/// Tweens a canvas group's alpha.
Tween DOFade(CanvasGroup* g, float to, float duration);
/// Tweens a graphic's colour.
Tween DOColor(Graphic* g, Color to, float duration);

}  // namespace engine::ui
