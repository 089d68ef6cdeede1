/*
 * Draws anti-aliased shapes given as signed distance functions, negative inside and positive
 * outside, measured in pixels. The shape functions return closures that hold their arguments by
 * value, so shapes nest freely and outlive their inputs. Canvas evaluates a shape at every pixel
 * centre, turns the distance into coverage and blends the colour over what is there, so the order
 * of fills matters. The buffer holds colours premultiplied by alpha until Pixels divides it out
 * for WritePng.
 */
#include "apps/spritegen/Canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace spritegen {

Rgba Hex(const char* html) {
  // Pairs left out keep these values, so "#ff8000" is opaque. A trailing single digit and pairs
  // after the fourth are ignored.
  unsigned v[4] = {0, 0, 0, 255};
  const char* s = html[0] == '#' ? html + 1 : html;
  size_t n = std::char_traits<char>::length(s) / 2;
  for (size_t i = 0; i < n && i < 4; ++i) {
    char buf[3] = {s[i * 2], s[i * 2 + 1], 0};
    v[i] = static_cast<unsigned>(std::strtoul(buf, nullptr, 16));
  }
  return {v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Shade(Rgba c, float k) {
  if (k < 1) return {c.r * k, c.g * k, c.b * k, c.a};
  // Above 1 the colour moves towards white: 1.25 goes a quarter of the way, 2 or more all the way.
  float t = std::min(k - 1.0f, 1.0f);
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Sdf Circle(P c, float r) {
  return [=](P p) { return std::hypot(p.x - c.x, p.y - c.y) - r; };
}

Sdf RoundBox(P c, P half, float radius) {
  return [=](P p) {
    // The box is shrunk by the radius and grown back at the end, so half is the outer size with
    // the rounding included.
    float qx = std::fabs(p.x - c.x) - half.x + radius, qy = std::fabs(p.y - c.y) - half.y + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Sdf Capsule(P a, P b, float r) {
  return [=](P p) {
    float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float len = bx * bx + by * by;
    // Clamping the projection to the segment makes the round ends; when both points coincide the
    // shape is a circle.
    float h = len > 0 ? std::clamp((px * bx + py * by) / len, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - bx * h, py - by * h) - r;
  };
}

Sdf Polygon(std::vector<P> v) {
  return [v](P p) {
    float d = 1e9f, s = 1;
    size_t n = v.size();
    // j trails i and starts at the last point, which closes the outline. Without points the
    // distance stays huge, so nothing is filled.
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y, wx = p.x - v[i].x, wy = p.y - v[i].y;
      float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
      d = std::min(d, std::hypot(wx - ex * h, wy - ey * h));
      // Each edge crossed by a ray from p flips the sign. One end counts with >= and the other
      // with <, so a corner shared by two edges is not counted twice.
      bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = ex * wy> ey * wx;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * d;
  };
}

Sdf Ring(P c, float r, float width) {
  // The width straddles the radius: r = 10 and width = 4 cover 8 to 12.
  return [=](P p) { return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r) - width * 0.5f; };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](P p) { return std::min(a(p), b(p)); };
}
Sdf Subtract(Sdf a, Sdf b) {
  return [=](P p) { return std::max(a(p), -b(p)); };
}
Sdf Intersect(Sdf a, Sdf b) {
  return [=](P p) { return std::max(a(p), b(p)); };
}
Sdf Grow(Sdf a, float by) {
  return [=](P p) { return a(p) - by; };
}
Sdf Moved(Sdf a, P by) {
  // Moving the sample point back moves the shape forward.
  return [=](P p) { return a({p.x - by.x, p.y - by.y}); };
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

// Takes a colour that is not premultiplied. The position is not checked, so x and y must lie on
// the canvas.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
  float a = c.a * coverage;
  if (a <= 0) return;
  float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  d[0] = c.r * a + d[0] * (1 - a);
  d[1] = c.g * a + d[1] * (1 - a);
  d[2] = c.b * a + d[2] * (1 - a);
  d[3] = a + d[3] * (1 - a);
}

void Canvas::Fill(const Sdf& shape, Rgba c, float soft) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      float d = shape({x + 0.5f, y + 0.5f});
      // A hard edge ramps over one pixel. With soft = 4 coverage runs from 1 at distance -4
      // through 0.5 on the outline to 0 at 4, and is then smoothed.
      float cov = soft > 0 ? std::clamp(0.5f - d / (soft * 2), 0.0f, 1.0f) : std::clamp(0.5f - d, 0.0f, 1.0f);
      if (soft > 0) cov = cov * cov * (3 - 2 * cov);
      Blend(x, y, c, cov);
    }
}

void Canvas::FillGradient(const Sdf& shape, Rgba top, Rgba bottom, float y0, float y1) {
  for (int y = 0; y < h_; ++y) {
    // The lower limit on the height avoids a division by zero when y0 equals y1.
    float t = std::clamp((y + 0.5f - y0) / std::max(y1 - y0, 1e-3f), 0.0f, 1.0f);
    Rgba c = Mix(top, bottom, t);
    for (int x = 0; x < w_; ++x) {
      float cov = std::clamp(0.5f - shape({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
      Blend(x, y, c, cov);
    }
  }
}

std::vector<uint8_t> Canvas::Pixels() const {
  std::vector<uint8_t> out(px_.size());
  for (size_t i = 0; i < px_.size(); i += 4) {
    float a = px_[i + 3];
    for (int k = 0; k < 3; ++k) {
      // Nearly transparent pixels become black, since dividing by such a small alpha would give
      // meaningless colours.
      float v = a > 1e-6f ? px_[i + k] / a : 0.0f;
      out[i + k] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    out[i + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
  }
  return out;
}

bool Canvas::WritePng(const std::string& path) const {
  std::vector<uint8_t> p = Pixels();
  return stbi_write_png(path.c_str(), w_, h_, 4, p.data(), w_ * 4) != 0;
}

}  // namespace spritegen
