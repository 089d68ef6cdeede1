/*
 * Flattens the widget trees under the root canvases into lists of quads to draw. BuildUiDrawList
 * first runs RefreshLayout, because the quads come from rectangles that fitting and layout groups
 * may still move. It then sorts the canvases and has ForEachGraphic walk each one, carrying group
 * alpha and the clip rectangle down the tree. The callback lets each graphic append its quads and
 * stamps the clip on the new ones.
 */
#include "engine/ui/UiWalk.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace engine::ui {
namespace {

// The axis-aligned box around the four corners, so a rotated rectangle gets a box larger than
// itself: a 2 x 2 square turned by 45 degrees gives about 2.83 x 2.83.
Rect WorldBounds(RectTransform* rt) {
  Vector3 c[4];
  rt->GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, c[i].x);
    x1 = std::max(x1, c[i].x);
    y0 = std::min(y0, c[i].y);
    y1 = std::max(y1, c[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that do not meet give a size of 0, not a negative one: x ranges 0..10 and 20..30 give
// x0 = 20, x1 = 10 and width 0.
Rect Intersect(Rect a, Rect b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Alpha and clip are passed by value, so what one object changes reaches its own graphics and its
// children but not its siblings. An inactive or dying object ends the walk for its whole subtree.
void Walk(GameObject* go, float alpha, bool clip, Rect clipRect, bool masks,
          const std::function<void(const GraphicVisit&)>& fn) {
  if (!go->activeInHierarchy() || go->IsDestroying()) return;
  // Every widget on every frame: the components are looked at in place, no lists are made.
  for (const auto& c : go->components())
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && !g->destroying_ && g->enabled())
      alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  // Runs before the graphics below are visited, so a mask also clips graphics on its own object.
  // Nested masks narrow the rectangle to what they share.
  if (masks)
    if (RectMask* m = go->GetComponent<RectMask>(); m && m->enabled())
      if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) {
        Rect b = WorldBounds(rt);
        clipRect = clip ? Intersect(clipRect, b) : b;
        clip = true;
      }
  for (const auto& c : go->components())
    if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && !gr->destroying_ && gr->enabled())
      fn({gr, alpha, clip, clipRect});
  for (Transform* ch : go->transform()->children()) Walk(ch->gameObject(), alpha, clip, clipRect, masks, fn);
}

// An object's own groups are applied before the call goes down to its children, so an inner group
// works after the outer one has placed things.
void ApplyGroups(GameObject* go) {
  if (!go->activeInHierarchy() || go->IsDestroying()) return;
  for (const auto& c : go->components())
    if (auto* g = dynamic_cast<LayoutGroup*>(c.get()); g && !g->destroying_ && g->enabled()) g->SetLayout();
  for (Transform* ch : go->transform()->children()) ApplyGroups(ch->gameObject());
}

}  // namespace

void ForEachGraphic(Canvas& canvas, const std::function<void(const GraphicVisit&)>& fn) {
  // Clipping by masks is a screen-space feature; world canvases draw their masked content whole.
  bool masks = canvas.renderMode == RenderMode::ScreenSpace;
  Walk(canvas.gameObject(), 1, false, Rect(), masks, fn);
}

void RefreshLayout(Runtime& rt) {
  static thread_local std::vector<Canvas*> roots;
  Canvas::RootCanvases(rt, roots);
  for (Canvas* c : roots) {
    // Fitting comes first so that the groups lay out against the canvas's current size.
    c->FitToScreen();
    ApplyGroups(c->gameObject());
  }
}

size_t UiDrawList::QuadCount() const {
  size_t n = 0;
  for (auto& c : canvases) n += c.quads.size();
  return n;
}

void BuildUiDrawList(Runtime& rt, UiDrawList& out) {
  RefreshLayout(rt);
  out.screenWidth = Screen::width;
  out.screenHeight = Screen::height;
  static thread_local std::vector<Canvas*> roots;
  Canvas::RootCanvases(rt, roots);
  // World canvases come before screen canvases, and screen canvases go by rising sortingOrder.
  // Screen 5, world, screen 1 becomes world, screen 1, screen 5; ties keep the order RootCanvases
  // gave.
  auto before = [](Canvas* a, Canvas* b) {
    bool wa = a->renderMode == RenderMode::WorldSpace, wb = b->renderMode == RenderMode::WorldSpace;
    if (wa != wb) return wa;
    return !wa && a->sortingOrder < b->sortingOrder;
  };
  // A stable insertion sort: a handful of canvases, and no buffer to allocate.
  for (size_t i = 1; i < roots.size(); ++i)
    for (size_t j = i; j > 0 && before(roots[j], roots[j - 1]); --j) std::swap(roots[j], roots[j - 1]);
  // Entries left from the previous build are reused, so each field has to be written again below
  // and the old quads cleared.
  out.canvases.resize(roots.size());
  for (size_t i = 0; i < roots.size(); ++i) {
    Canvas* c = roots[i];
    UiCanvasDraw& d = out.canvases[i];
    d.name = c->name();
    d.space = c->renderMode == RenderMode::WorldSpace ? UiSpace::World : UiSpace::Screen;
    d.sortingOrder = c->sortingOrder;
    d.scaleFactor = c->renderMode == RenderMode::WorldSpace ? c->transform()->lossyScale().x : c->scaleFactor();
    d.quads.clear();
    ForEachGraphic(*c, [&](const GraphicVisit& v) {
      // Marks where this graphic's quads begin: with 10 quads in the list and 4 appended, only 10
      // to 13 get its clip rectangle.
      size_t first = d.quads.size();
      v.graphic->Populate(*c, v.groupAlpha, d.quads);
      if (v.clip)
        for (size_t k = first; k < d.quads.size(); ++k) {
          d.quads[k].clip = true;
          d.quads[k].clipRect = v.clipRect;
        }
    });
  }
}

}  // namespace engine::ui
