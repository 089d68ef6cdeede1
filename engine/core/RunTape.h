#pragma once
// The one place where everything that reaches a world from outside passes by: each frame and
// its length, pointer events and typed text as the event system queues them, focus changes,
// screen size changes, the phone side's answers, and the driver's direct changes. Nothing
// listens in an ordinary run; `--record FILE` listens and writes it all down, and `--replay FILE`
// listens to compare what the phone side answers with what it answered in the recorded run.

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {

/// What a recorder hears. Every call comes on the game's own thread.
class RunTapeListener {
 public:
  virtual ~RunTapeListener() = default;
  /// A frame starts: its number (the first is 1) and its unscaled length, as the clock takes it.
  virtual void OnFrame(int64_t frame, double seconds) = 0;
  /// A pointer event queued for the next input phase: kind 'd' (down), 'm' (move) or 'u' (up).
  virtual void OnPointer(char kind, Vector2 screen, int pointerId) = 0;
  virtual void OnText(const std::string& utf8) = 0;
  virtual void OnBackspace() = 0;
  /// The game lost or regained the player's attention (only real changes).
  virtual void OnFocus(bool focused) = 0;
  /// The drawing surface changed size.
  virtual void OnScreenSize(int width, int height) = 0;
  /// A world-space widget was sent a submit from outside (the driver's click).
  virtual void OnSubmit(const std::string& path) = 0;
  /// The phone side (or its stand-in) answered: a video's outcome, a login.
  virtual void OnPhoneAnswer(const std::string& method) = 0;
};

/// The process's single listener slot (none by default: every Note is then one test of a pointer).
class RunTape {
 public:
  static void SetListener(RunTapeListener* listener) { listener_ = listener; }
  static RunTapeListener* listener() { return listener_; }
  static void NoteFrame(int64_t frame, double seconds) {
    if (listener_) listener_->OnFrame(frame, seconds);
  }
  static void NotePointer(char kind, Vector2 screen, int pointerId) {
    if (listener_) listener_->OnPointer(kind, screen, pointerId);
  }
  static void NoteText(const std::string& utf8) {
    if (listener_) listener_->OnText(utf8);
  }
  static void NoteBackspace() {
    if (listener_) listener_->OnBackspace();
  }
  static void NoteFocus(bool focused) {
    if (listener_) listener_->OnFocus(focused);
  }
  static void NoteScreenSize(int width, int height) {
    if (listener_) listener_->OnScreenSize(width, height);
  }
  static void NoteSubmit(const std::string& path) {
    if (listener_) listener_->OnSubmit(path);
  }
  static void NotePhoneAnswer(const std::string& method) {
    if (listener_) listener_->OnPhoneAnswer(method);
  }

 private:
  static inline RunTapeListener* listener_ = nullptr;
};

}  // namespace engine
