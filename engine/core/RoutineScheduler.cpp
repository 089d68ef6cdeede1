/*
 * Keeps suspended coroutines in records and resumes them when a frame phase, a clock, a condition
 * or another routine's end allows it. Start() gives a routine a record and runs it to its first
 * wait; the awaiters note in that record what it waits for, and the passes resume the records that
 * are due. Resume() hands a finished or stopped routine to Finish(), which frees it and wakes its
 * waiters. Records are reused, so ids and not pointers are kept where routines may end meanwhile.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>
#include <iterator>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// --- Routine --------------------------------------------------------------------------------

namespace {

// Freed routine frames by size, in steps of 64 bytes up to 4 KiB (larger ones go to the heap).
constexpr size_t kFrameStep = 64, kFrameSizes = 64;
struct FramePool {
  std::vector<void*> free[kFrameSizes];
  ~FramePool();
};
// Set once the thread's pool is gone: frames freed after that (routines of a world destroyed at
// exit) go straight back to the heap.
thread_local bool framePoolGone = false;
thread_local FramePool framePool;
FramePool::~FramePool() {
  framePoolGone = true;
  for (auto& list : free)
    for (void* p : list) ::operator delete(p);
}
// Rounds up to whole steps: 1 to 64 bytes give class 1, 100 bytes class 2, 4096 bytes class 64;
// 4097 gives 65, which is not pooled.
size_t FrameClass(size_t size) { return (size + kFrameStep - 1) / kFrameStep; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const size_t c = FrameClass(size);
  if (c == 0 || c > kFrameSizes || framePoolGone) return ::operator new(size);
  std::vector<void*>& list = framePool.free[c - 1];
  // Takes the full class size, 128 bytes for a 100-byte frame, because the block may later serve
  // any frame of that class.
  if (list.empty()) return ::operator new(c* kFrameStep);
  void* p = list.back();
  list.pop_back();
  return p;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const size_t c = FrameClass(size);
  if (c == 0 || c > kFrameSizes || framePoolGone) return ::operator delete(frame);
  try {
    framePool.free[c - 1].push_back(frame);
  } catch (...) {
    ::operator delete(frame);
  }
}

// Logs the exception and returns, so the coroutine goes on to its final suspend point. Resume()
// then sees it as done and wakes its waiters as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Write(LogLevel::Exception, std::string("routine: ") + e.what());
  } catch (...) {
    Log::Write(LogLevel::Exception, "routine: unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool Routine::await_suspend(Handle parent) {
  RoutineRecord* r = parent.promise().record;
  // Ownership moves to the scheduler here; otherwise the awaited Routine's destructor would
  // destroy the frame as well.
  Handle child = Release();
  return r->scheduler->StartChild(child, r);
}

bool RoutineHandle::IsRunning() const { return scheduler_ && id_ && scheduler_->IsRunning(id_); }

void RoutineHandle::await_suspend(Routine::Handle h) const {
  RoutineRecord* r = h.promise().record;
  r->scheduler->SuspendOn(r, id_);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineRecord* r = h.promise().record;
  r->scheduler->Suspend(r, RoutineWait::Seconds, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineRecord* r = h.promise().record;
  r->scheduler->Suspend(r, RoutineWait::Frame);
}
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  RoutineRecord* r = h.promise().record;
  r->scheduler->Suspend(r, RoutineWait::FixedStep);
}
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  RoutineRecord* r = h.promise().record;
  r->scheduler->Suspend(r, RoutineWait::EndOfFrame);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineRecord* r = h.promise().record;
  r->scheduler->SuspendUntil(r, condition);
}

// --- Scheduler ------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { StopEverything(); }

RoutineRecord* RoutineScheduler::Allocate(Routine::Handle h, Component* owner) {
  RoutineRecord* r;
  if (!free_.empty()) {
    r = free_.back();
    free_.pop_back();
    // The slot must survive the reset, because it is the record's fixed index in pool_ and part of
    // the next id.
    const uint32_t slot = r->slot;
    *r = RoutineRecord{};
    r->slot = slot;
  } else {
    pool_.push_back(std::make_unique<RoutineRecord>());
    r = pool_.back().get();
    r->slot = static_cast<uint32_t>(pool_.size() - 1);
  }
  // Serial 5 in slot 3 gives 5 * 16777216 + 3 = 83886083. A reused slot gets a new serial, so
  // Find() answers null for ids of its former routines.
  r->id = (nextSerial_++ << kSlotBits) | r->slot;
  r->scheduler = this;
  r->handle = h;
  r->owner = owner;
  h.promise().record = r;
  ++live_;
  order_.push_back(r);
  return r;
}

RoutineRecord* RoutineScheduler::Find(uint64_t id) const {
  const uint64_t slot = id & ((uint64_t{1} << kSlotBits) - 1);
  if (id == 0 || slot >= pool_.size()) return nullptr;
  RoutineRecord* r = pool_[slot].get();
  return r->id == id ? r : nullptr;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  RoutineRecord* r = Allocate(h, owner);
  // Read before Resume(), which may run the routine to its end and set the record's id to 0.
  uint64_t id = r->id;
  Resume(r);
  return RoutineHandle(this, id);
}

// The parent's wait is set before the child runs, and the returned bool goes back through
// await_suspend: false lets the parent continue at once.
bool RoutineScheduler::StartChild(Routine::Handle child, RoutineRecord* parent) {
  if (!child) return false;
  RoutineRecord* r = Allocate(child, parent->owner);
  uint64_t id = r->id;
  parent->wait = RoutineWait::Routine;
  parent->awaited = id;
  Resume(r);
  if (IsRunning(id)) return true;  // the parent stays suspended until the child ends
  parent->wait = RoutineWait::None;
  return false;  // the child ended at once: the parent goes on without suspending
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  const RoutineRecord* r = Find(id);
  return r && !r->stopRequested;
}

void RoutineScheduler::Suspend(RoutineRecord* r, RoutineWait wait, double seconds) {
  r->wait = wait;
  r->frame = rt_.frameCount;
  r->wakeTime = rt_.time + seconds;
}

void RoutineScheduler::SuspendOn(RoutineRecord* r, uint64_t awaitedId) {
  r->wait = RoutineWait::Routine;
  r->awaited = awaitedId;
}

void RoutineScheduler::SuspendUntil(RoutineRecord* r, std::function<bool()> cond) {
  r->wait = RoutineWait::Until;
  r->frame = rt_.frameCount;
  r->until = std::move(cond);
}

void RoutineScheduler::Resume(RoutineRecord* r) {
  r->wait = RoutineWait::None;
  r->running = true;
  r->handle.resume();
  r->running = false;
  // A routine stopped while it runs cannot have its frame destroyed at that moment; the request is
  // honoured here, once it has suspended.
  if (r->stopRequested || r->handle.done()) Finish(r);
}

void RoutineScheduler::Finish(RoutineRecord* r) {
  uint64_t id = r->id;
  Release(r);
  // A routine waiting for this one goes on now, whether it ended or was stopped.
  if (wakeDepth_ == wakeLists_.size()) wakeLists_.push_back(std::make_unique<std::vector<uint64_t>>());
  // The reference stays good when a nested Finish() grows wakeLists_, since each list is held by
  // pointer.
  std::vector<uint64_t>& wake = *wakeLists_[wakeDepth_];
  wake.clear();
  for (RoutineRecord* o : order_)
    if (o && o->wait == RoutineWait::Routine && o->awaited == id && !o->stopRequested) wake.push_back(o->id);
  ++wakeDepth_;
  for (uint64_t w : wake) {
    // Looked up anew, since waking an earlier one may have ended this one. A parent still inside
    // StartChild() is running and is not resumed here; it continues through the false returned
    // there.
    RoutineRecord* o = Find(w);
    if (o && o->wait == RoutineWait::Routine && !o->running && !o->stopRequested) Resume(o);
  }
  --wakeDepth_;
}

void RoutineScheduler::Release(RoutineRecord* r) {
  if (r->handle) r->handle.destroy();
  r->handle = nullptr;
  r->id = 0;
  --live_;
  // Blanked rather than erased, so that the indexes of a Pass() in progress keep their meaning;
  // the pass closes the gaps at its end.
  for (auto& o : order_)
    if (o == r) o = nullptr;
  r->until = nullptr;
  free_.push_back(r);
}

void RoutineScheduler::StopIds(std::span<const uint64_t> ids) {
  // Mark first, so that stopping one does not wake another that is being stopped too.
  for (uint64_t id : ids)
    if (RoutineRecord* r = Find(id)) r->stopRequested = true;
  for (uint64_t id : ids)
    if (RoutineRecord* r = Find(id); r && !r->running) Finish(r);  // running ones end when they suspend
}

void RoutineScheduler::Stop(uint64_t id) { StopIds({&id, 1}); }

void RoutineScheduler::StopAll(Component* owner) {
  // An object switched off stops its component's routines: a few ids, kept on the stack.
  uint64_t few[16];
  size_t n = 0;
  std::vector<uint64_t> many;
  // Only collects ids; stopping inside this loop could start routines and grow order_.
  for (RoutineRecord* r : order_) {
    if (!r || r->owner != owner) continue;
    if (n < std::size(few)) {
      few[n++] = r->id;
      continue;
    }
    // The seventeenth id moves the first sixteen over to the heap list.
    if (many.empty()) many.assign(few, few + n);
    many.push_back(r->id);
  }
  if (!many.empty())
    StopIds(many);
  else if (n)
    StopIds({few, n});
}

void RoutineScheduler::StopEverything() {
  std::vector<uint64_t> ids;
  for (RoutineRecord* r : order_)
    if (r) ids.push_back(r->id);
  StopIds(ids);
}

bool RoutineScheduler::Due(const RoutineRecord* r, RoutineWait pass) const {
  if (r->running || r->stopRequested) return false;
  switch (pass) {
    case RoutineWait::Frame:
      if (r->wait == RoutineWait::Frame) return rt_.frameCount > r->frame;
      // WaitForSeconds(0.5f) begun at time 2 in frame 100 has wakeTime 2.5 and is due from frame
      // 101 on, once time reaches 2.5 less a microsecond. The frame test makes even a zero wait
      // last one frame.
      if (r->wait == RoutineWait::Seconds) return rt_.frameCount > r->frame && rt_.time + 1e-6 >= r->wakeTime;
      if (r->wait == RoutineWait::Until) return rt_.frameCount > r->frame && r->until && r->until();
      return false;
    case RoutineWait::FixedStep:
      return r->wait == RoutineWait::FixedStep;
    case RoutineWait::EndOfFrame:
      return r->wait == RoutineWait::EndOfFrame;
    default:
      return false;
  }
}

void RoutineScheduler::Pass(RoutineWait pass) {
  // Routines started during the pass wait for the next one: walk the ones present now.
  size_t n = order_.size();
  for (size_t i = 0; i < n && i < order_.size(); ++i) {
    RoutineRecord* r = order_[i];
    if (r && Due(r, pass)) Resume(r);
  }
  // Drop released slots.
  size_t w = 0;
  for (size_t i = 0; i < order_.size(); ++i)
    if (order_[i]) order_[w++] = order_[i];
  order_.resize(w);
}

void RoutineScheduler::ResumeFramePass() { Pass(RoutineWait::Frame); }
void RoutineScheduler::ResumeFixedPass() { Pass(RoutineWait::FixedStep); }
void RoutineScheduler::ResumeEndOfFramePass() { Pass(RoutineWait::EndOfFrame); }

}  // namespace engine
