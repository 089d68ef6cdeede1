#pragma once
// Runs the resumable routines of one Runtime: who waits for what, and resuming them in the
// frame phase they wait for.

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Runtime;

/// One running routine.
struct RoutineRecord {
  uint64_t id = 0;  // 0 while the record is free; its low bits are the record's slot
  RoutineScheduler* scheduler = nullptr;
  Routine::Handle handle;
  Component* owner = nullptr;
  RoutineWait wait = RoutineWait::None;
  double wakeTime = 0;
  int64_t frame = 0;
  uint64_t awaited = 0;
  std::function<bool()> until;
  bool running = false;
  bool stopRequested = false;
  uint32_t slot = 0;  // index in the scheduler's pool, for ever
};

/// The routine scheduler of a Runtime.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(Runtime& rt) : rt_(rt) {}
  ~RoutineScheduler();

  /// Starts a routine on an owner and runs it to its first wait.
  RoutineHandle Start(Component* owner, Routine routine);
  /// Starts `child` for the routine `parent`; false when the child already ended (no wait).
  bool StartChild(Routine::Handle child, RoutineRecord* parent);
  bool IsRunning(uint64_t id) const;
  void Stop(uint64_t id);
  void StopAll(Component* owner);
  /// Stops every routine (scene unload, shutdown).
  void StopEverything();

  /// Resumes the routines due in a phase: Frame covers frame, seconds and condition waits.
  void ResumeFramePass();
  void ResumeFixedPass();
  void ResumeEndOfFramePass();

  // Called by the awaiters.
  void Suspend(RoutineRecord* r, RoutineWait wait, double seconds = 0);
  void SuspendOn(RoutineRecord* r, uint64_t awaitedId);
  void SuspendUntil(RoutineRecord* r, std::function<bool()> cond);

  size_t count() const { return live_; }

 private:
  RoutineRecord* Allocate(Routine::Handle h, Component* owner);
  /// The live record of an id, or null: ids carry their record's slot, so no map is needed.
  RoutineRecord* Find(uint64_t id) const;
  void Resume(RoutineRecord* r);
  void Finish(RoutineRecord* r);
  void Release(RoutineRecord* r);
  void StopIds(std::span<const uint64_t> ids);
  bool Due(const RoutineRecord* r, RoutineWait pass) const;
  void Pass(RoutineWait pass);

  Runtime& rt_;
  static constexpr int kSlotBits = 24;
  uint64_t nextSerial_ = 1;
  size_t live_ = 0;
  std::vector<RoutineRecord*> order_;  // in order of start
  std::vector<std::unique_ptr<RoutineRecord>> pool_;
  std::vector<RoutineRecord*> free_;
  // The routines to wake when one ends, one list per nesting of Finish (waking one can end more).
  std::vector<std::unique_ptr<std::vector<uint64_t>>> wakeLists_;
  size_t wakeDepth_ = 0;
};

}  // namespace engine
