#pragma once
// A small anti-aliased painter for the UI sprites: shapes are signed distance functions in
// pixels (negative inside), filled with flat colours or vertical gradients and composited over
// what is already there.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace spritegen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};
/// "#rrggbb" or "#rrggbbaa".
Rgba Hex(const char* html);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Shade(Rgba c, float k);  // k < 1 darker, > 1 lighter
Rgba WithAlpha(Rgba c, float a);

struct P {
  float x = 0, y = 0;
};

/// Signed distance to a shape at a point (pixels, y down).
using Sdf = std::function<float(P)>;

Sdf Circle(P c, float r);
Sdf RoundBox(P c, P half, float radius);
Sdf Capsule(P a, P b, float r);
/// A convex or concave polygon (points in order).
Sdf Polygon(std::vector<P> pts);
Sdf Ring(P c, float r, float width);
Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Grow(Sdf a, float by);
Sdf Moved(Sdf a, P by);

/// An RGBA image being painted, premultiplied while painting.
class Canvas {
 public:
  Canvas(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  /// Fills the shape with a colour; `soft` widens the edge (pixels) for glows and shadows.
  void Fill(const Sdf& shape, Rgba c, float soft = 0);
  /// Fills with a vertical gradient from `top` at y0 to `bottom` at y1.
  void FillGradient(const Sdf& shape, Rgba top, Rgba bottom, float y0, float y1);
  /// Straight-alpha 8-bit pixels, row 0 at the top.
  std::vector<uint8_t> Pixels() const;
  bool WritePng(const std::string& path) const;

 private:
  void Blend(int x, int y, Rgba c, float coverage);
  int w_, h_;
  std::vector<float> px_;  // premultiplied r, g, b, a
};

}  // namespace spritegen
