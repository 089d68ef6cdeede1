#pragma once
// Handle of one running tween, delayed call or sequence of the tween service. Handles are small
// values; once the tween has completed or was killed (or its target was destroyed) the handle
// goes inert: every call on it is ignored and IsActive() answers false, even after the service
// has reused the record for another tween.
//
//   auto& tweens = TweenService::Get();
//   tweens.DOScale(transform(), 0.5f, 0.15f).OnComplete([this] { Grow(); });
//   tweens.DOLocalMoveY(text, 100, 1).SetEase(Ease::Linear);
//   tweens.DelayedCall(0.1f, [this] { PlayHorn(); });

#include <cstdint>
#include <string_view>

#include "engine/core/InlineFunction.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
struct TweenRecord;

/// When a tween advances: once per frame after Update (game clock, or the real clock when it
/// ignores the time scale), or on every 0.02 s physics step before the physics simulation.
enum class TweenUpdate { Frame, Physics };

/// How a looping tween starts its next round: from the start again, or back and forth.
enum class LoopType { Restart, Yoyo };

/// A handle of a tween (or a sequence, seen as a tween). Setters return the handle for chaining;
/// they belong right after the tween is made, before it starts.
class Tween {
 public:
  Tween() = default;

  /// True while the tween runs or waits (not completed, not killed, target alive).
  bool IsActive() const;
  /// True while active and not paused.
  bool IsPlaying() const;
  /// Seconds of one round, without delay and loops.
  float Duration() const;
  /// Seconds the tween has advanced so far, delay included (0 once inert).
  float Elapsed() const;

  /// The ease curve (the default is kDefaultEase for tweens, Linear for sequences).
  Tween SetEase(Ease ease);
  /// Waits this long before starting; the start value is read when the delay ends.
  Tween SetDelay(float seconds);
  /// Plays `loops` rounds (-1: forever). Sequences loop with Restart only.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart);
  /// A text id for Kill(id) and IsTweening(id).
  Tween SetId(std::string_view id);
  /// The object the tween belongs to: the tween dies silently with it.
  Tween SetTarget(Object* target);
  /// Per frame or per physics step; ignoreTimeScale makes a per-frame tween use the real clock.
  Tween SetUpdate(TweenUpdate mode, bool ignoreTimeScale = false);
  /// Called once when the tween reaches its end (not when killed without completing).
  Tween OnComplete(Action callback);
  /// Called after every step that changed the tween's value.
  Tween OnUpdate(Action callback);

  /// Stops the tween. With complete, it first jumps to its end as if the time had run out: end
  /// values are set and every callback still due is called, OnComplete last.
  void Kill(bool complete = false);
  /// Same as Kill(true).
  void Complete();
  /// Holds the tween where it is, or lets it run again.
  void Pause();
  void Play();

  bool operator==(const Tween& o) const { return rec_ == o.rec_ && gen_ == o.gen_; }
  bool operator!=(const Tween& o) const { return !(*this == o); }

  // Engine internals: the record while the handle is valid.
  Tween(TweenRecord* rec, uint32_t gen) : rec_(rec), gen_(gen) {}
  TweenRecord* Record() const;

 protected:
  TweenRecord* rec_ = nullptr;
  uint32_t gen_ = 0;
};

}  // namespace engine
