#pragma once
// The pointer as a mouse: which buttons are held, which went down or up this frame, and where the
// pointer is. Pointer 0 (the mouse, or the first finger) is the primary button 0. The UI event
// system reports each pointer event here as it delivers it, in the frame's input phase, so the
// state read in Update belongs to this frame.

#include "engine/core/Math.h"

namespace engine {

/// Mouse-style input state of the current frame.
class Input {
 public:
  /// Last pointer position in screen pixels, origin bottom-left; z is 0.
  static Vector3 mousePosition;
  /// True while the button is held.
  static bool GetMouseButton(int button);
  /// True in the frame the button went down.
  static bool GetMouseButtonDown(int button);
  /// True in the frame the button came up.
  static bool GetMouseButtonUp(int button);

  // The pointer source's side.
  /// Starts a frame: the down and up flags of the last frame end. Called by the Runtime.
  static void BeginFrame();
  static void NotePointerDown(Vector2 screen, int button);
  static void NotePointerMove(Vector2 screen);
  static void NotePointerUp(Vector2 screen, int button);
  /// Forgets every button and the position (a new world).
  static void Reset();

 private:
  static constexpr int kButtons = 3;
  static bool Valid(int button);
  static bool held_[kButtons], down_[kButtons], up_[kButtons];
};

}  // namespace engine
