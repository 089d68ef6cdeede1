#pragma once
// Walking a canvas's widgets in draw order, shared by drawing and pointer hit tests, and the
// layout pass that runs before both.

#include <functional>

#include "engine/core/Math.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

class Canvas;
class Graphic;

/// What the walk knows about a widget when it reaches it.
struct GraphicVisit {
  Graphic* graphic = nullptr;
  /// Product of the canvas groups above (and on) the widget.
  float groupAlpha = 1;
  /// Set when a RectMask above clips the widget; the rect is in canvas world units (screen
  /// pixels for screen canvases).
  bool clip = false;
  Rect clipRect;
};

/// Calls `fn` for every enabled graphic of an active object under the canvas, parents before
/// children, siblings in order: the order they are drawn in.
void ForEachGraphic(Canvas& canvas, const std::function<void(const GraphicVisit&)>& fn);

/// Brings every canvas up to date: screen canvases fitted to the screen, layout groups applied
/// (outer groups first). The event system and the draw list run it before they look.
void RefreshLayout(Runtime& rt);

}  // namespace engine::ui
