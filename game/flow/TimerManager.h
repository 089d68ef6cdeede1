#pragma once
// The game's timer service: delayed and repeating callbacks on the game clock, walked once per
// frame in the order they were added. One instance, on a scene object that survives scene loads.
//
//   TimerManager::Instance()->AddTimer([this] { NextStep(); }, 0.6f);
//   countdown = TimerManager::Instance()->AddTimer([this] { Tick(); }, 1, true);
//   TimerManager::Instance()->DeleteTimer(countdown);

#include <memory>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/pool/RingQueue.h"
#include "game/flow/Timer.h"
#include "ui/core/Singleton.h"

namespace game {

/// Runs every Timer. Finished timers go back to a first-in first-out pool and are reused, so
/// once warm, scheduling allocates nothing.
class TimerManager : public ui::Singleton<TimerManager> {
 public:
  TimerManager();
  ~TimerManager() override;
  const char* TypeName() const override { return "TimerManager"; }

  /// Keeps the object across scene loads, then registers the single instance.
  void Awake() override;
  /// The walk: pools timers that have finished, gives every other timer its frame step.
  void Update() override;

  /// Schedules `onFinished` `delayTime` seconds of game clock from now (0: in the next walk, or
  /// in the current one when called from a callback of it); `isLoop` repeats it with that
  /// period; `onUpdate` runs in every frame while the timer is active.
  Timer* AddTimer(engine::Action onFinished, float delayTime, bool isLoop = false, engine::Action onUpdate = nullptr);
  /// Cancels an active timer (the first list entry that is it); a null timer logs "计时器为空".
  void DeleteTimer(Timer* timer);

  /// The active timers, in order of addition.
  const std::vector<Timer*>& UpdateList() const { return updateList; }
  /// Number of finished timers waiting for reuse.
  size_t AvailableCount() const { return availableQuene.size(); }
  /// Finished timer i from the front of the reuse queue (the next to be reused first).
  Timer* Available(size_t i) const { return availableQuene[i]; }
  /// Makes `count` timers ahead of time, so that the first uses allocate nothing either.
  void Warm(int count);

 private:
  void Step(Timer* timer, float now);

  std::vector<Timer*> updateList;
  engine::RingQueue<Timer*> availableQuene;
  std::vector<std::unique_ptr<Timer>> records_;  // every timer ever made (deleted ones stay valid)

  // During the walk, [0, kept_) holds the timers already walked and kept, [next_, size) those
  // still to walk; the gap between them is being compacted away.
  bool walking_ = false;
  size_t kept_ = 0, next_ = 0;
};

}  // namespace game
