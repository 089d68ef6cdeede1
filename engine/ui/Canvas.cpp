/*
 * Works out how many screen pixels one canvas unit covers and keeps a root screen-space canvas
 * spread over the whole screen. FitToScreen takes its scale from scaleFactor, which feeds the safe
 * area's size, or the full screen's when there are no insets, to ScaleFactorFor. Nested canvases
 * are found by walking up the parents; they are neither fitted nor listed by RootCanvases.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

REGISTER_COMPONENT(Canvas);

float Canvas::ScaleFactorFor(int w, int h) const {
  if (renderMode == RenderMode::WorldSpace) return 1;
  // The ratios and their logarithms need positive sizes, and FitToScreen divides by the result, so
  // an empty screen or reference falls back to 1.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
  float sw = static_cast<float>(w) / referenceResolution.x;
  float sh = static_cast<float>(h) / referenceResolution.y;
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(sw, sh);
  if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(sw, sh);
  float lw = std::log2(sw);
  float lh = std::log2(sh);
  float m = Mathf::Clamp01(matchWidthOrHeight);
  // Blending exponents makes opposite ratios cancel: with sw 2, sh 0.5 and m 0.5 the logs are 1
  // and -1, giving 2^0 = 1, where a plain average would give 1.25.
  return std::pow(2.0f, lw + (lh - lw) * m);
}

float Canvas::scaleFactor() const {
  // The reference layout is made for the part of the screen the player sees whole.
  if (!Screen::HasSafeInsets()) return ScaleFactorFor(Screen::width, Screen::height);
  Rect safe = Screen::SafeArea();
  return ScaleFactorFor(static_cast<int>(std::lround(safe.width)), static_cast<int>(std::lround(safe.height)));
}

float Canvas::rasterScale() const {
  // The floor keeps the raster scale positive even when the field is zero or negative.
  return renderMode == RenderMode::WorldSpace ? std::max(0.1f, dynamicPixelsPerUnit) : scaleFactor();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Canvas::rootCanvas() const {
  // Each canvas found higher up replaces the last, so the topmost one wins.
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

void Canvas::FitToScreen() {
  if (renderMode != RenderMode::ScreenSpace || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float s = scaleFactor();
  float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
  // Dividing by the scale makes size times scale equal the screen: 1500 x 3340 without insets at
  // the default reference gives s = 2 and a 750 x 1670 rect.
  Vector2 size{w / s, h / s};
  if (rt->localScale() != Vector3{s, s, s}) rt->SetLocalScale({s, s, s});
  if (rt->localRotation() != Quaternion::identity()) rt->SetLocalRotation(Quaternion::identity());
  if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->SetPivot({0.5f, 0.5f});
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);
  // With the pivot at the centre, half the screen size puts the rect's bottom-left corner at the
  // origin.
  Vector3 p{w / 2, h / 2, 0};
  if (rt->anchoredPosition3D() != p) rt->SetAnchoredPosition3D(p);
  // New insets move what is placed against the screen's edges, though the canvas kept its size.
  if (Screen::safeInsets() != laidOutInsets_) {
    laidOutInsets_ = Screen::safeInsets();
    rt->ApplyLayout();
  }
}

std::vector<Canvas*> Canvas::RootCanvases(Runtime& rt) {
  std::vector<Canvas*> out;
  RootCanvases(rt, out);
  return out;
}

void Canvas::RootCanvases(Runtime& rt, std::vector<Canvas*>& out) {
  out.clear();
  static thread_local std::vector<GameObject*> objects;
  rt.AllObjects(objects);
  for (GameObject* go : objects) {
    if (!go->activeInHierarchy() || go->IsDestroying()) continue;
    for (const auto& comp : go->components())
      if (auto* c = dynamic_cast<Canvas*>(comp.get()); c && !c->destroying_ && c->enabled() && c->isRootCanvas())
        out.push_back(c);
  }
}

void Canvas::Awake() {
  // A canvas lays its widgets out in a rect.
  if (!dynamic_cast<RectTransform*>(transform())) gameObject()->AddComponent<RectTransform>();
}

void Canvas::Serialize(Archive& ar) {
  EnumField(ar, "renderMode", renderMode, kRenderModeNames);
  EnumField(ar, "screenMatchMode", screenMatchMode, kScreenMatchModeNames);
  ar("sortingOrder", sortingOrder)("referenceResolution", referenceResolution)(
      "matchWidthOrHeight", matchWidthOrHeight)("dynamicPixelsPerUnit", dynamicPixelsPerUnit);
}

}  // namespace engine::ui
