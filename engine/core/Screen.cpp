/*
 * Holds the screen size and insets as static state; insets are filtered when stored but fitted on
 * each query, so they follow later size changes.
 */
#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

int Screen::width = 450;
int Screen::height = 1000;
float Screen::dpi = 0;
Screen::Insets Screen::insets_{};

void Screen::SetSafeInsets(Insets in) {
  // NaN, infinite and negative insets become 0.
  auto clean = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
  insets_ = {clean(in.left), clean(in.top), clean(in.right), clean(in.bottom)};
}

Rect Screen::SafeArea() {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Two insets of one axis may take at most half of it between them.
  auto fit = [](float lo, float hi, float size, float& a, float& b) {
    float sum = lo + hi, room = size * 0.5f;
    // Insets 300 and 100 on width 450 share 225: k = 0.5625 gives 168.75 and 56.25.
    float k = sum > room ? room / sum : 1.0f;
    a = lo * k;
    b = hi * k;
  };
  float l, r, b, t;
  fit(insets_.left, insets_.right, w, l, r);
  fit(insets_.bottom, insets_.top, h, b, t);
  return {l, b, w - l - r, h - b - t};
}

}  // namespace engine
