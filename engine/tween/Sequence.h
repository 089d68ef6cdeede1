#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween.
//
//   Sequence s = tweens.CreateSequence().SetId("move_" + name);
//   s.AppendInterval(0.66f).Append(tweens.DOMove(transform(), goal, 0.33f).SetEase(Ease::Linear))
//    .AppendCallback([this] { moveAction(); });
//
// Tweens put into a sequence belong to it: they play at their place on the timeline and are
// no longer run (or killed by id) on their own. A sequence is built right after it is made; it
// cannot change once it has started.

#include "engine/tween/Tween.h"

namespace engine {

/// Handle of a sequence; also usable wherever a Tween handle is.
class Sequence : public Tween {
 public:
  Sequence() = default;

  /// Adds a tween at the end of the timeline.
  Sequence Append(Tween tween);
  /// Adds a tween at the start time of the item added last (they play together).
  Sequence Join(Tween tween);
  /// Adds a tween at a time (seconds from the sequence start).
  Sequence Insert(float atSeconds, Tween tween);
  /// Adds an empty stretch at the end.
  Sequence AppendInterval(float seconds);
  /// Adds a callback at the end.
  Sequence AppendCallback(Action callback);
  /// Adds a callback at a time.
  Sequence InsertCallback(float atSeconds, Action callback);

  // The setters of Tween, returning the sequence.
  Sequence SetEase(Ease ease);
  Sequence SetDelay(float seconds);
  Sequence SetLoops(int loops, LoopType type = LoopType::Restart);
  Sequence SetId(std::string_view id);
  Sequence SetTarget(Object* target);
  Sequence SetUpdate(TweenUpdate mode, bool ignoreTimeScale = false);
  Sequence OnComplete(Action callback);
  Sequence OnUpdate(Action callback);

  // Engine internals.
  Sequence(TweenRecord* rec, uint32_t gen) : Tween(rec, gen) {}
};

}  // namespace engine
