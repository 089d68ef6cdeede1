#pragma once
// Size of the game's drawing surface in pixels. The front end sets it; headless runs keep the
// default portrait 450 x 1000 unless told otherwise. Screen points have their origin at the
// bottom-left corner, y up.
//
// The safe area is the part of the screen the player sees whole and can touch: on a phone the
// notch, the rounded corners and the home bar lie outside it. The front end (the browser page)
// or the driver gives it as insets from the four edges; everywhere else it is the whole screen.

#include "engine/core/Math.h"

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

  /// Insets of the safe area from each edge, in pixels (0 or more).
  struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Insets&) const = default;
  };
  /// Sets the insets; negative or not-a-number values count as 0.
  static void SetSafeInsets(Insets insets);
  static Insets safeInsets() { return insets_; }
  /// Whether some edge of the screen lies outside the safe area.
  static bool HasSafeInsets() { return insets_.left > 0 || insets_.top > 0 || insets_.right > 0 || insets_.bottom > 0; }
  /// The safe area in pixels, origin bottom-left. Insets larger than the screen leave at least
  /// half of it on each axis (they are shrunk in proportion), so the layout always has room.
  static Rect SafeArea();

 private:
  static Insets insets_;
};

}  // namespace engine
