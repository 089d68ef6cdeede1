#pragma once
// Size of the game's drawing surface in pixels. The front end sets it; headless runs keep the
// default portrait 450 x 1000 unless told otherwise. Screen points have their origin at the
// bottom-left corner, y up.

#include "engine/core/RunTape.h"

namespace engine {

/// The screen (window or offscreen surface) the game draws into.
struct Screen {
  static int width;
  static int height;
  /// Dots per inch, 0 when unknown.
  static float dpi;
  static void SetSize(int w, int h) {
    w = w > 0 ? w : 1;
    h = h > 0 ? h : 1;
    if (w == width && h == height) return;
    width = w;
    height = h;
    RunTape::NoteScreenSize(w, h);
  }
};

}  // namespace engine
