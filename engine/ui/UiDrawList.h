#pragma once
// What the user interface asks the renderer to draw in one frame: for every visible canvas, in
// draw order, a list of textured quads in painter's order (later quads cover earlier ones).
// Plain data, rebuilt by BuildUiDrawList once per frame; the renderer never walks widgets.
//
// Coordinates: each quad has four corners (bottom-left, top-left, top-right, bottom-right).
//   Screen-space canvases: screen pixels, origin at the bottom-left of the window, y up, z = 0.
//   World-space canvases: world units, drawn with the 3D camera after the opaque scene (depth
//   test on, depth write off, back faces visible).
// Texture coordinates: uv rects in [0, 1] over the sprite's image or the glyph's bitmap, with
// v = 0 at the bottom edge of the image (for a glyph bitmap, whose rows run top-down, v = 1 is
// its first row).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Font.h"

namespace engine {
class Runtime;
}

namespace engine::ui {

/// What a quad samples.
enum class UiQuadKind {
  Solid,   // no texture: the colour alone (an image without a sprite)
  Sprite,  // the named sprite's image
  Glyph,   // a glyph bitmap of a font (coverage in the red channel, multiplied by the colour)
};

/// A radial fill the renderer must cut in its fragment stage. Horizontal and vertical fills are
/// already cut into the quad's corners and uv rect, so they arrive as None.
enum class UiRadialFill { None, Radial360 };

/// One textured quad.
struct UiQuad {
  UiQuadKind kind = UiQuadKind::Solid;
  /// Sprite name (Sprite quads), as the Image names it in the data files.
  std::string sprite;
  /// Glyph quads: the glyph's key for the atlas and its bitmap (valid until fonts are cleared).
  GlyphKey glyph;
  const Glyph* glyphData = nullptr;
  /// Bottom-left, top-left, top-right, bottom-right.
  Vector3 corners[4];
  /// uMin, vMin, width, height over the texture, see above.
  Rect uv{0, 0, 1, 1};
  /// Straight (not premultiplied) colour; alpha already includes every canvas group above.
  Color color = Color::white();
  /// Radial fill: keep the part of the quad swept from `fillOrigin` (0 bottom, 1 right, 2 top,
  /// 3 left), clockwise or not, by fillAmount * 360 degrees around the quad's centre.
  UiRadialFill radial = UiRadialFill::None;
  float fillAmount = 1;
  int fillOrigin = 0;
  bool fillClockwise = true;
  /// Screen-space canvases: draw only inside clipRect (screen pixels) when `clip` is set.
  bool clip = false;
  Rect clipRect;
};

/// How a canvas is placed.
enum class UiSpace { Screen, World };

/// One canvas's share of the frame.
struct UiCanvasDraw {
  std::string name;
  UiSpace space = UiSpace::Screen;
  /// Screen canvases are drawn in ascending sorting order, after the 3D scene.
  int sortingOrder = 0;
  /// Canvas units to pixels (screen canvases) or to world units (world canvases).
  float scaleFactor = 1;
  std::vector<UiQuad> quads;
};

/// The whole user interface of one frame.
struct UiDrawList {
  int screenWidth = 0;
  int screenHeight = 0;
  /// World canvases first (in scene order), then screen canvases by sorting order.
  std::vector<UiCanvasDraw> canvases;
  /// Total quads of every canvas.
  size_t QuadCount() const;
};

/// Fills `out` with every active canvas of the runtime (reusing its capacity).
void BuildUiDrawList(Runtime& rt, UiDrawList& out);

}  // namespace engine::ui
