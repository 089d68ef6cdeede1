/*
 * Keeps pointer position and button flags in static storage, written by the Note calls and read by
 * the Get calls. BeginFrame has to run before a frame's Note calls, or it would wipe that frame's
 * presses.
 */
#include "engine/core/Input.h"

#include "engine/core/StaticState.h"

namespace engine {

Vector3 Input::mousePosition;
bool Input::held_[Input::kButtons];
bool Input::down_[Input::kButtons];
bool Input::up_[Input::kButtons];

namespace {
StaticReset reset([] { Input::Reset(); });
}  // namespace

bool Input::Valid(int b) { return b >= 0 && b < kButtons; }

bool Input::GetMouseButton(int b) { return Valid(b) && held_[b]; }
bool Input::GetMouseButtonDown(int b) { return Valid(b) && down_[b]; }
bool Input::GetMouseButtonUp(int b) { return Valid(b) && up_[b]; }

void Input::BeginFrame() {
  // held_ is left alone: a button stays held across frames until its release.
  for (int i = 0; i < kButtons; ++i) down_[i] = up_[i] = false;
}

void Input::NotePointerDown(Vector2 p, int b) {
  mousePosition = {p.x, p.y, 0};
  if (!Valid(b)) return;
  held_[b] = true;
  down_[b] = true;
}

void Input::NotePointerMove(Vector2 p) { mousePosition = {p.x, p.y, 0}; }

void Input::NotePointerUp(Vector2 p, int b) {
  mousePosition = {p.x, p.y, 0};
  // A release without a recorded press sets no up flag, though the position still moves.
  if (!Valid(b) || !held_[b]) return;
  held_[b] = false;
  up_[b] = true;
}

void Input::Reset() {
  mousePosition = Vector3();
  for (int i = 0; i < kButtons; ++i) held_[i] = down_[i] = up_[i] = false;
}

}  // namespace engine
