/*
 * Runs tweens, delayed calls and sequences from pooled records. Making one puts a record into
 * active_, and two Runtime hooks run Pass over that list, per frame and per physics step. Pass
 * hands the records that are due to StepTop, whose Goto applies the new local time and descends
 * through StepChild into a sequence's items. Ending a record only marks it: Finish sets killed and
 * dirty_, and Compact releases it once walking_ shows that no loop is still on the list. Callbacks
 * can therefore start and kill tweens in the middle of a pass.
 */
#include "engine/tween/TweenService.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenRecord.h"

namespace engine {
namespace {

// Clocks add up frame times in doubles; a call due at 0.1 s must not slip a frame because six
// frames of 1/60 s add up to 0.09999999.
constexpr double kEps = 1e-6;

// Per-step tweens run before the physics simulation (which hooks in at order 0 or later).
constexpr int kPhysicsOrder = -100;

// A component counts as its game object, which lets a tween on a transform be found by the object
// that carries it.
GameObject* OwnerObject(Object* o) {
  if (!o) return nullptr;
  if (auto* g = dynamic_cast<GameObject*>(o)) return g;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  return nullptr;
}

// A sequence's timeline length of a child: a child looping forever counts one round.
double LayoutLength(const TweenRecord* r) {
  int loops = r->loops < 0 ? 1 : r->loops;
  double round = r->kind == TweenKind::Sequence ? r->end : r->duration;
  // The delay counts once, not per round: a delay of 0.5 with three rounds of 1 s gives 3.5.
  return r->delay + round * loops;
}

double TotalLength(const TweenRecord* r) {
  if (r->loops < 0) return std::numeric_limits<double>::infinity();
  return LayoutLength(r);
}

// Rewinds the completion marks of a child tree for the next round of a looping sequence.
void ResetRound(TweenRecord* r) {
  // started and from are left as they are, so each round replays from the start value read in the
  // first one. A killed child stays killed.
  r->completed = false;
  r->round = 0;
  for (TweenItem& it : r->items) ResetRound(it.child);
}

// Keeps a pass (or a kill) from releasing records that an outer loop still walks over.
struct WalkGuard {
  // A count, not a flag: a callback inside Pass may call Kill, which walks the list itself, and
  // the inner guard's end must not allow releasing for the outer loop.
  int& depth;
  explicit WalkGuard(int& d) : depth(d) { ++depth; }
  ~WalkGuard() { --depth; }
};

}  // namespace

TweenService::TweenService(Runtime& rt) : rt_(rt) {
  hooks_.push_back(rt.AddHook(FramePhase::AfterUpdate, 0, [this] { Pass(TweenUpdate::Frame); }));
  hooks_.push_back(rt.AddHook(FramePhase::PhysicsStep, kPhysicsOrder, [this] { Pass(TweenUpdate::Physics); }));
  hooks_.push_back(rt.AddHook(FramePhase::SceneUnload, 0, [this] { OnSceneUnload(); }));
}

TweenService::~TweenService() {
  // The hooks capture this, so they must not outlive the service.
  for (int id : hooks_) rt_.RemoveHook(id);
}

TweenService& TweenService::Get() { return Runtime::Current().Service<TweenService>(); }

// --- Making records -----------------------------------------------------------------------------

TweenRecord* TweenService::Allocate(TweenKind kind) {
  TweenRecord* r = pool_.Take();
  r->service = this;
  r->kind = kind;
  // A sequence's ease bends its whole timeline; Linear keeps items at the seconds they were placed
  // at.
  r->ease = kind == TweenKind::Sequence ? Ease::Linear : kDefaultEase;
  // These birth marks let Pass leave out the frame or physics step in which the tween was made.
  r->bornFrame = rt_.frameCount;
  r->bornFixedTime = rt_.fixedTime;
  r->bornInStep = rt_.inFixedStep;
  // May reallocate the vector in the middle of a pass, which is why loops that run callbacks use
  // an index and not iterators.
  active_.push_back(r);
  return r;
}

void TweenService::Release(TweenRecord* r) {
  // A sequence owns its items, so they go back to the pool with it, nested ones first.
  for (TweenItem& it : r->items) Release(it.child);
  ++r->generation;
  r->kind = TweenKind::Call;
  r->property = TweenProperty::Custom;
  r->axes = 7;
  r->ease = kDefaultEase;
  r->loopType = LoopType::Restart;
  r->update = TweenUpdate::Frame;
  r->ignoreTimeScale = r->paused = r->started = r->completed = r->killed = r->busy = r->completeRequested = false;
  r->loops = 1;
  r->round = 0;
  r->delay = r->duration = r->elapsed = 0;
  r->target.Reset();
  r->subject.Reset();
  r->hasTarget = r->hasSubject = false;
  r->id.clear();  // keeps its buffer for the next id
  r->from = r->to = TweenValue{};
  r->getter.Reset();
  r->setter.Reset();
  r->onComplete.Reset();
  r->onUpdate.Reset();
  r->parent = nullptr;
  r->items.clear();  // keeps its buffer too
  r->lastAt = r->end = 0;
  pool_.Give(r);
}

void TweenService::Warm(int records) {
  pool_.Warm(records);
  active_.reserve(static_cast<size_t>(std::max(records, 0)));
}

Tween TweenService::TransformTween(Transform* t, TweenProperty property, int axes, TweenValue to, float duration) {
  // The caller gets an inert handle, so chained setters are still fine but OnComplete is never
  // called.
  if (!t) {
    Log::Write(LogLevel::Warning, "Tween of a missing transform ignored");
    return Tween();
  }
  TweenRecord* r = Allocate(TweenKind::Value);
  r->property = property;
  r->axes = static_cast<uint8_t>(axes);
  // subject is the transform being driven and target the owner. They start out equal; SetTarget
  // later replaces only the owner, and the tween ends when either is destroyed.
  r->subject = Ref<Object>(t);
  r->target = Ref<Object>(t);
  r->hasSubject = r->hasTarget = true;
  r->to = to;
  r->duration = std::max(0.0f, duration);
  return Tween(r, r->generation);
}

Tween TweenService::DOMove(Transform* t, Vector3 to, float d) {
  return TransformTween(t, TweenProperty::Position, 7, TweenValue::From(to), d);
}
Tween TweenService::DOMoveX(Transform* t, float to, float d) {
  // The mask 1 stands for x, as 2 does for y and 4 for z. The zeros on the other axes are never
  // written, because Write copies only the masked ones.
  return TransformTween(t, TweenProperty::Position, 1, TweenValue::From(Vector3(to, 0, 0)), d);
}
Tween TweenService::DOMoveY(Transform* t, float to, float d) {
  return TransformTween(t, TweenProperty::Position, 2, TweenValue::From(Vector3(0, to, 0)), d);
}
Tween TweenService::DOMoveZ(Transform* t, float to, float d) {
  return TransformTween(t, TweenProperty::Position, 4, TweenValue::From(Vector3(0, 0, to)), d);
}
Tween TweenService::DOLocalMove(Transform* t, Vector3 to, float d) {
  return TransformTween(t, TweenProperty::LocalPosition, 7, TweenValue::From(to), d);
}
Tween TweenService::DOLocalMoveX(Transform* t, float to, float d) {
  return TransformTween(t, TweenProperty::LocalPosition, 1, TweenValue::From(Vector3(to, 0, 0)), d);
}
Tween TweenService::DOLocalMoveY(Transform* t, float to, float d) {
  return TransformTween(t, TweenProperty::LocalPosition, 2, TweenValue::From(Vector3(0, to, 0)), d);
}
Tween TweenService::DOLocalMoveZ(Transform* t, float to, float d) {
  return TransformTween(t, TweenProperty::LocalPosition, 4, TweenValue::From(Vector3(0, 0, to)), d);
}
Tween TweenService::DOScale(Transform* t, Vector3 to, float d) {
  return TransformTween(t, TweenProperty::LocalScale, 7, TweenValue::From(to), d);
}
Tween TweenService::DOScale(Transform* t, float to, float d) {
  return TransformTween(t, TweenProperty::LocalScale, 7, TweenValue::From(Vector3(to, to, to)), d);
}
Tween TweenService::DORotate(Transform* t, Vector3 toEuler, float d) {
  return TransformTween(t, TweenProperty::Euler, 7, TweenValue::From(toEuler), d);
}
Tween TweenService::DOLocalRotate(Transform* t, Vector3 toEuler, float d) {
  return TransformTween(t, TweenProperty::LocalEuler, 7, TweenValue::From(toEuler), d);
}

Tween TweenService::ToValue(Object* target, TweenGetter getter, TweenSetter setter, TweenValue to, float duration) {
  TweenRecord* r = Allocate(TweenKind::Value);
  r->getter = std::move(getter);
  r->setter = std::move(setter);
  r->target = Ref<Object>(target);
  // Without a target nothing but the end of its time, a kill or a scene unload stops the tween.
  r->hasTarget = target != nullptr;
  r->to = to;
  r->duration = std::max(0.0f, duration);
  return Tween(r, r->generation);
}

Tween TweenService::DelayedCall(float seconds, Action callback) {
  TweenRecord* r = Allocate(TweenKind::Call);
  // The wait is the duration, not the delay, so a SetDelay on the returned handle adds to it.
  r->duration = std::max(0.0f, seconds);
  r->onComplete = std::move(callback);
  return Tween(r, r->generation);
}

// Zero seconds still means the next frame: Pass skips records born in the current one.
Tween TweenService::NextFrame(Action callback) { return DelayedCall(0, std::move(callback)); }

Tween TweenService::NextPhysicsStep(Action callback) {
  // Called inside a physics step, it waits for the next step; called outside, it runs in the first
  // step that follows.
  return DelayedCall(0, std::move(callback)).SetUpdate(TweenUpdate::Physics);
}

Sequence TweenService::CreateSequence() {
  TweenRecord* r = Allocate(TweenKind::Sequence);
  return Sequence(r, r->generation);
}

bool TweenService::Place(TweenRecord* seq, TweenRecord* child, double at) {
  // A started timeline is fixed, and a child can sit on one timeline only.
  if (seq->kind != TweenKind::Sequence || seq->started || child->parent || child == seq) return false;
  // Refuses a child that already contains this sequence. Such a loop would make TreeAlive,
  // ResetRound and Release recurse without end.
  for (TweenRecord* p = seq->parent; p; p = p->parent)
    if (p == child) return false;
  child->parent = seq;
  child->elapsed = 0;
  seq->items.push_back({at, child});
  // An insert inside the timeline does not lengthen it: with end at 1.0, a 0.5 s tween at 0.2
  // leaves 1.0. The length is measured now, so delay, duration and loops of the child must be set
  // before it is placed; a nested sequence must be complete as well.
  seq->end = std::max(seq->end, at + LayoutLength(child));
  dirty_ = true;  // the child leaves the list of tweens that run on their own
  return true;
}

// --- Running ------------------------------------------------------------------------------------

void TweenService::Call(Action& a, const char* what) {
  // An exception from a callback ends here as a log entry, so the tweens after it in the pass
  // still run.
  if (!a) return;
  try {
    a();
  } catch (const std::exception& e) {
    Log::Write(LogLevel::Exception, std::string("Tween ") + what + ": " + e.what());
  } catch (...) {
    Log::Write(LogLevel::Exception, std::string("Tween ") + what + ": unknown exception");
  }
}

TweenValue TweenService::Read(TweenRecord* r) {
  if (r->property == TweenProperty::Custom) return r->getter();
  auto* t = static_cast<Transform*>(r->subject.Get());
  // With the transform gone the end value stands in, so no caller needs a check of its own.
  if (!t) return r->to;
  switch (r->property) {
    case TweenProperty::Position:
      return TweenValue::From(t->position());
    case TweenProperty::LocalPosition:
      return TweenValue::From(t->localPosition());
    case TweenProperty::LocalScale:
      return TweenValue::From(t->localScale());
    case TweenProperty::Euler:
      return TweenValue::From(t->eulerAngles());
    case TweenProperty::LocalEuler:
      return TweenValue::From(t->localEulerAngles());
    default:
      return r->to;
  }
}

void TweenService::Write(TweenRecord* r, const TweenValue& v) {
  if (r->property == TweenProperty::Custom) {
    r->setter(v);
    return;
  }
  auto* t = static_cast<Transform*>(r->subject.Get());
  if (!t) return;
  Vector3 nv = v.AsVector3();
  if (r->axes != 7) {
    // Single-axis tweens leave the other axes to whoever else moves them.
    Vector3 cur = Read(r).AsVector3();
    if (r->axes & 1) cur.x = nv.x;
    // The other axes were read just now, not at the start of the tween, so an x tween and a y
    // tween on one transform can run side by side.
    if (r->axes & 2) cur.y = nv.y;
    if (r->axes & 4) cur.z = nv.z;
    nv = cur;
  }
  switch (r->property) {
    case TweenProperty::Position:
      t->SetPosition(nv);
      break;
    case TweenProperty::LocalPosition:
      t->SetLocalPosition(nv);
      break;
    case TweenProperty::LocalScale:
      t->SetLocalScale(nv);
      break;
    case TweenProperty::Euler:
      t->SetEulerAngles(nv);
      break;
    case TweenProperty::LocalEuler:
      t->SetLocalEulerAngles(nv);
      break;
    default:
      break;
  }
}

bool TweenService::TreeAlive(const TweenRecord* r) const {
  if (!r->Alive()) return false;
  // One item with a destroyed target ends the whole sequence, even if that item has already
  // completed; only items that were killed are passed over.
  for (const TweenItem& it : r->items)
    if (!it.child->killed && !TreeAlive(it.child)) return false;
  return true;
}

void TweenService::Finish(TweenRecord* r) {
  r->killed = true;
  // Handles go inert at once, although the record itself stays in the list until Compact.
  ++r->generation;
  dirty_ = true;
}

// Moves a record to local time t (its delay included) and applies what that time means.
// Answers true when t is at or past the record's end.
bool TweenService::Goto(TweenRecord* r, double t) {
  r->elapsed = t;
  // A call has no value to apply; reaching its time is all that counts, and the caller runs
  // onComplete.
  if (r->kind == TweenKind::Call) return t + kEps >= r->delay + r->duration;
  if (t + kEps < r->delay) return false;

  double local = std::max(0.0, t - r->delay);
  double length = r->kind == TweenKind::Sequence ? r->end : r->duration;
  bool done = false;
  int round = 0;
  double frac = 1;
  // Avoids dividing by zero. A finite tween of no length jumps to its end value and is done; an
  // endless one shows the end value on each step and never finishes.
  if (length <= 0) {
    done = r->loops >= 0;
  } else if (r->loops >= 0 && local + kEps >= length * r->loops) {
    // The last round is pinned with frac at 1, so the exact end value is written. Three rounds of
    // 2 s at local time 5 give round 2 and frac 0.5 in the branch below; at 6, floor would give a
    // fourth round.
    round = r->loops - 1;
    done = true;
  } else {
    round = static_cast<int>(std::floor(local / length));
    frac = std::clamp((local - round * length) / length, 0.0, 1.0);
  }

  if (r->kind == TweenKind::Value) {
    if (!r->started) {
      r->started = true;
      // Read at the first step after the delay, not when the tween was made, so whatever moved the
      // value meanwhile is the starting point.
      r->from = Read(r);
    }
    // Odd rounds run backwards over the same curve. With two rounds the last step has frac 1, is
    // turned to 0, and the tween ends at its start value.
    bool back = r->loopType == LoopType::Yoyo && (round & 1);
    float p = EaseEvaluate(r->ease, static_cast<float>(back ? 1 - frac : frac));
    Write(r, TweenValue::LerpUnclamped(r->from, r->to, p));
  } else {
    r->started = true;
    // A long frame can skip several rounds; each is played out in turn, so no item's callback is
    // lost.
    while (r->round < round) {
      // A round of a looping sequence ended: every item plays to its end, then they rewind.
      for (size_t i = 0; i < r->items.size() && !r->killed; ++i) StepChild(r->items[i].child, length - r->items[i].at);
      // An item's callback killed the sequence; nothing more of it may run.
      if (r->killed) return false;
      for (TweenItem& it : r->items) ResetRound(it.child);
      ++r->round;
    }
    // The ease is applied to the position on the timeline, so the items see bent time and then
    // apply their own eases to it.
    double pos = length * EaseEvaluate(r->ease, static_cast<float>(frac));
    for (size_t i = 0; i < r->items.size(); ++i) {
      double ct = pos - r->items[i].at;
      // Items whose start has not been reached are left alone, so they read their start values
      // only after the earlier ones have moved things.
      if (ct + kEps >= 0) StepChild(r->items[i].child, std::max(0.0, ct));
      if (r->killed) return false;
    }
  }
  Call(r->onUpdate, "update callback");
  return done && !r->killed;
}

void TweenService::StepChild(TweenRecord* c, double t) {
  // An item runs its completion once per round; ResetRound clears the mark for the next.
  if (c->killed || c->completed || !c->Alive()) return;
  c->busy = true;
  bool done = Goto(c, t);
  c->busy = false;
  if (c->killed || !done) return;
  c->completed = true;
  // Called in place, not moved out as in StepTop, because a looping sequence needs the callback
  // again in its next round.
  Call(c->onComplete, "completion callback");
}

void TweenService::StepTop(TweenRecord* r, double dt) {
  // The check covers the whole tree before anything moves, so a sequence does not play on half its
  // objects.
  if (!TreeAlive(r)) {
    Finish(r);  // its target is gone: it stops without a word
    return;
  }
  r->busy = true;
  bool done = Goto(r, r->elapsed + dt);
  r->busy = false;
  // A callback may have killed the tween during the step; its completion is then not called.
  if (r->killed) return;
  // Complete() was called from the tween's own callback. Goto has returned by now, so jumping to
  // the end no longer runs inside itself.
  if (r->completeRequested) {
    r->completeRequested = false;
    KillRecord(r, true);
    return;
  }
  if (!done) return;
  // The record is finished before its callback runs, so the callback sees its own handle inert,
  // and a kill by id from there does not hit this record again.
  Action cb = std::move(r->onComplete);
  Finish(r);
  Call(cb, "completion callback");
}

void TweenService::Pass(TweenUpdate mode) {
  {
    WalkGuard walk(walking_);
    size_t n = active_.size();  // tweens made during the pass first run in the next one
    for (size_t i = 0; i < n; ++i) {
      TweenRecord* r = active_[i];
      // Items of a sequence advance only through their parent, even while they still stand in this
      // list.
      if (r->killed || r->parent || r->paused || r->update != mode) continue;
      double dt;
      if (mode == TweenUpdate::Physics) {
        // Made within this very step: it starts with the next one. A tween made outside a step is
        // taken along at once.
        if (r->bornInStep && r->bornFixedTime == rt_.fixedTime) continue;
        dt = Runtime::fixedDeltaTime;
      } else {
        if (r->bornFrame == rt_.frameCount) continue;
        dt = r->ignoreTimeScale ? rt_.unscaledDeltaTime : rt_.deltaTime;
      }
      StepTop(r, dt);
    }
  }
  Compact();
}

void TweenService::Compact() {
  // Called after each kill, but it does nothing inside a walk; the outermost loop calls it again
  // when its guard is gone.
  if (!dirty_ || walking_ > 0) return;
  dirty_ = false;
  // Survivors move forward in their order, so tweens keep running in the order they were made.
  size_t w = 0;
  for (TweenRecord* r : active_) {
    if (r->parent) continue;  // now played by its sequence
    if (r->killed)
      Release(r);
    else
      active_[w++] = r;
  }
  active_.resize(w);
}

// --- Control ------------------------------------------------------------------------------------

void TweenService::KillRecord(TweenRecord* r, bool complete) {
  if (!r || r->killed) return;
  // Completing an item of a sequence is the same as killing it: its end value is not set and its
  // callback is not called.
  if (!complete || r->parent) {
    Finish(r);  // a child killed alone just drops out of its sequence
    Compact();
    return;
  }
  if (r->busy) {
    r->completeRequested = true;  // finished once its own step returns
    return;
  }
  {
    // The jump to the end runs callbacks, which may kill this record; the guard keeps it from
    // being released under the code below.
    WalkGuard walk(walking_);
    bool alive = TreeAlive(r);
    if (alive) {
      if (r->loops < 0) {
        double length = r->kind == TweenKind::Sequence ? r->end : r->duration;
        double local = std::max(0.0, r->elapsed - r->delay);
        // An endless tween completes at the end of the round it is in: with rounds of 2 s and 5 s
        // played, loops becomes 3 and the jump goes to 6 s. This also keeps TotalLength from
        // answering infinity.
        r->loops = length > 0 ? static_cast<int>(std::floor(local / length)) + 1 : 1;
      }
      r->busy = true;
      Goto(r, TotalLength(r));
      r->busy = false;
    }
    // If a callback killed the tween during the jump, its completion is dropped.
    if (!r->killed) {
      Action cb = std::move(r->onComplete);
      Finish(r);
      // With its target destroyed the tween ends silently, even when asked to complete.
      if (alive) Call(cb, "completion callback");
    }
  }
  Compact();
}

int TweenService::Kill(std::string_view id, bool complete) {
  int count = 0;
  {
    WalkGuard walk(walking_);
    // Fixed before the first kill, so a tween that a completion callback starts under the same id
    // survives.
    size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      TweenRecord* r = active_[i];
      // Items of a sequence are not found by their id; only the sequence's own id counts.
      if (r->killed || r->parent || r->id != id) continue;
      KillRecord(r, complete);
      ++count;
    }
  }
  Compact();
  return count;
}

namespace {
bool OwnedBy(const TweenRecord* r, const Object* target) {
  if (!target) return false;
  Object* t = r->target.Get();
  Object* s = r->subject.Get();
  if (t == target || s == target) return true;
  // Asking for a game object also finds tweens on its components; asking for a component finds
  // only its own.
  if (!dynamic_cast<const GameObject*>(target)) return false;
  return OwnerObject(t) == target || OwnerObject(s) == target;
}
}  // namespace

int TweenService::KillTarget(const Object* target, bool complete) {
  int count = 0;
  {
    WalkGuard walk(walking_);
    size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      TweenRecord* r = active_[i];
      // A sequence is matched by its own target, not by the objects its items drive.
      if (r->killed || r->parent || !OwnedBy(r, target)) continue;
      KillRecord(r, complete);
      ++count;
    }
  }
  Compact();
  return count;
}

int TweenService::KillAll(bool complete) {
  int count = 0;
  {
    WalkGuard walk(walking_);
    size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      // Counts sequences as one; their items end with them.
      TweenRecord* r = active_[i];
      if (r->killed || r->parent) continue;
      KillRecord(r, complete);
      ++count;
    }
  }
  Compact();
  return count;
}

bool TweenService::IsTweening(std::string_view id) const {
  for (const TweenRecord* r : active_)
    if (!r->killed && !r->parent && r->id == id && r->Alive()) return true;
  return false;
}

bool TweenService::IsTweeningTarget(const Object* target) const {
  // Alive() is asked because a record whose target is gone stays in the list until the next pass
  // ends it.
  for (const TweenRecord* r : active_)
    if (!r->killed && !r->parent && r->Alive() && OwnedBy(r, target)) return true;
  return false;
}

int TweenService::ActiveCount() const {
  int n = 0;
  for (const TweenRecord* r : active_)
    if (!r->killed && !r->parent && r->Alive()) ++n;
  return n;
}

void TweenService::OnSceneUnload() {
  {
    WalkGuard walk(walking_);
    for (TweenRecord* r : active_) {
      if (r->killed || r->parent) continue;
      // The object that owns the tween: its target, else its transform, else (a sequence) the
      // first item that has one. Tweens owned by nothing would call into the old scene.
      const TweenRecord* probe = r;
      Object* owner = nullptr;
      while (probe && !owner) {
        owner = probe->hasTarget ? probe->target.Get() : (probe->hasSubject ? probe->subject.Get() : nullptr);
        // A target that was set but is destroyed ends the search without an owner. So does a first
        // item without target or items, such as a callback: that sequence is stopped even if later
        // items belong to a persistent object. First means first added, not earliest in time.
        if (owner || probe->hasTarget || probe->hasSubject || probe->items.empty()) break;
        probe = probe->items.front().child;
      }
      GameObject* go = OwnerObject(owner);
      // Persistence is asked of the root, so a tween on a child of a persistent object lives on.
      bool keep = go && rt_.IsPersistent(go->transform()->root()->gameObject());
      // Ends without completing, so no callback runs while the scene is being unloaded.
      if (!keep) Finish(r);
    }
  }
  Compact();
}

}  // namespace engine
