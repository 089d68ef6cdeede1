#pragma once
// One scheduled callback of the timer service. The TimerManager owns and recycles the records;
// a caller may keep the handle of a repeating timer to delete it later, but must not use the
// handle of a one-shot timer once it has fired (the record may carry another callback by then).

#include "engine/core/InlineFunction.h"

namespace game {

/// A delayed or repeating callback on the game clock.
class Timer {
 public:
  /// Called when the timer is due (may be empty).
  engine::Action onFinished;
  /// Called in every frame while the timer is active (may be empty).
  engine::Action onUpdate;
  /// Game-clock second at which the timer is next due.
  float finishTime = 0;
  /// The delay the timer was made with; for a repeating timer, its period.
  float delayTime = 0;
  /// The timer repeats.
  bool isLoop = false;
  /// The timer has fired for the last time (and was not reused since).
  bool isFinish = false;

  /// Whether the timer has fired for the last time.
  bool IsFinish() const { return isFinish; }
};

}  // namespace game
