#pragma once
// Runs the resumable routines of one Runtime: who waits for what, and resuming them in the
// frame phase they wait for.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Runtime;

/// One running routine.
struct RoutineRecord {
  uint64_t id = 0;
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

  size_t count() const { return byId_.size(); }

 private:
  RoutineRecord* Allocate(Routine::Handle h, Component* owner);
  void Resume(RoutineRecord* r);
  void Finish(RoutineRecord* r);
  void Release(RoutineRecord* r);
  void StopIds(const std::vector<uint64_t>& ids);
  bool Due(const RoutineRecord* r, RoutineWait pass) const;
  void Pass(RoutineWait pass);

  Runtime& rt_;
  uint64_t nextId_ = 1;
  std::unordered_map<uint64_t, RoutineRecord*> byId_;
  std::vector<RoutineRecord*> order_;  // in order of start
  std::vector<std::unique_ptr<RoutineRecord>> pool_;
  std::vector<RoutineRecord*> free_;
  std::vector<uint64_t> scratch_;
};

}  // namespace engine
