#pragma once
// Canvases: the root of a tree of widgets. A screen-space canvas covers the window and scales
// its content from the 750 x 1670 portrait reference resolution; a world-space canvas is placed
// in the 3D scene by its own transform (its buttons are pressed by ray hits, see EventSystem).
//
// On a screen with a safe area smaller than the screen (a phone's notch and home bar), a screen
// canvas still covers the whole screen, so backgrounds stretched over it do too, but it scales
// the reference resolution to the safe area, and widgets placed against the screen's edges or
// centre are placed against the safe area's instead (RectTransform says which).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpace = 0, WorldSpace = 1 };
inline constexpr const char* kRenderModeNames[] = {"ScreenSpace", "WorldSpace"};
/// How a screen canvas scales the reference resolution to the screen: by a blend of the width and
/// height ratios, or so that the whole reference area fits the screen (Expand: the canvas grows
/// past it on the long side), or so that it covers the screen (Shrink).
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
inline constexpr const char* kScreenMatchModeNames[] = {"MatchWidthOrHeight", "Expand", "Shrink"};

/// A tree of widgets drawn together.
class Canvas : public Component {
 public:
  const char* TypeName() const override { return "Canvas"; }

  RenderMode renderMode = RenderMode::ScreenSpace;
  /// Screen canvases: higher orders draw later (on top) and take pointer events first.
  int sortingOrder = 0;
  /// The layout's design resolution (canvas units of a screen canvas).
  Vector2 referenceResolution{750, 1670};
  /// How the reference resolution meets the screen.
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  /// MatchWidthOrHeight: 0 scales by the width ratio, 1 by the height ratio, in between a blend
  /// (in log space).
  float matchWidthOrHeight = 0.5f;
  /// World canvases: glyph raster pixels per canvas unit (sharper text costs more atlas).
  float dynamicPixelsPerUnit = 2;

  /// Canvas units to screen pixels for a screen canvas of this size; 1 for world canvases.
  float ScaleFactorFor(int screenWidth, int screenHeight) const;
  /// The current scale factor (from the current screen's safe area).
  float scaleFactor() const;
  /// Glyph raster pixels per canvas unit.
  float rasterScale() const;
  RectTransform* rectTransform() const;
  /// The outermost canvas above this one (itself when it is a root).
  Canvas* rootCanvas() const;
  bool isRootCanvas() const;

  /// Screen canvases: sizes and places the canvas over the whole screen (pixel coordinates,
  /// origin bottom-left). The UI system calls it every frame.
  void FitToScreen();

  /// Active root canvases of a runtime in scene order.
  static std::vector<Canvas*> RootCanvases(Runtime& rt);
  /// The same into `out`, reusing its room (the per-frame walks).
  static void RootCanvases(Runtime& rt, std::vector<Canvas*>& out);

  void Awake() override;
  void Serialize(Archive& ar) override;

 private:
  Screen::Insets laidOutInsets_{};
};

}  // namespace engine::ui
