#pragma once
// The tween service of a Runtime: tweens of transforms and of any value through a getter and a
// setter, delayed and next-frame calls, sequences, kills by id and by target. Per-frame tweens
// advance after Update (FramePhase::AfterUpdate); per-step tweens on every physics step, before
// the simulation. Records are pooled: once warm, starting and running tweens allocates nothing.
//
// A tween created during a frame (or physics step) first advances in the next one, so a call
// delayed by s seconds runs in the first frame whose game clock has moved s past the call.
// Tweens die silently with their target; on a scene load every tween whose target does not
// survive the load is killed, and so is every tween without a target (their callbacks would
// reach into the old scene).

#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Object;
class Transform;

/// Reads the current value of a generic tween (called once, when the tween starts).
using TweenGetter = InlineFunction<TweenValue()>;
/// Writes the value of a generic tween on every step.
using TweenSetter = InlineFunction<void(const TweenValue&)>;

/// The one tween service of a Runtime (rt.Service<TweenService>() or TweenService::Get()).
class TweenService : public RuntimeService {
 public:
  explicit TweenService(Runtime& rt);
  ~TweenService() override;
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  /// The service of the current Runtime.
  static TweenService& Get();

  // --- Transform tweens (the transform is the target) -----------------------------------------
  /// World position.
  Tween DOMove(Transform* t, Vector3 to, float duration);
  Tween DOMoveX(Transform* t, float to, float duration);
  Tween DOMoveY(Transform* t, float to, float duration);
  Tween DOMoveZ(Transform* t, float to, float duration);
  /// Local position.
  Tween DOLocalMove(Transform* t, Vector3 to, float duration);
  Tween DOLocalMoveX(Transform* t, float to, float duration);
  Tween DOLocalMoveY(Transform* t, float to, float duration);
  Tween DOLocalMoveZ(Transform* t, float to, float duration);
  /// Local scale, per axis or uniform.
  Tween DOScale(Transform* t, Vector3 to, float duration);
  Tween DOScale(Transform* t, float to, float duration);
  /// World euler angles in degrees. The euler vector itself is interpolated from the current
  /// angles (read back in [0, 360)), so (0, 360, 0) from (0, 0, 0) is a full turn.
  Tween DORotate(Transform* t, Vector3 toEuler, float duration);
  /// Local euler angles, interpolated the same way.
  Tween DOLocalRotate(Transform* t, Vector3 toEuler, float duration);

  // --- Any value through a getter and a setter -------------------------------------------------
  /// Tweens a float, Vector2, Vector3 or Color from what `getter` reads when the tween starts to
  /// `to`, writing through `setter`. The target (may be null) owns the value: once it is
  /// destroyed the setter is never called again.
  template <class G, class S>
  Tween To(Object* target, G&& getter, S&& setter, float to, float duration) {
    return Typed<float>(target, std::forward<G>(getter), std::forward<S>(setter), to, duration);
  }
  template <class G, class S>
  Tween To(Object* target, G&& getter, S&& setter, Vector2 to, float duration) {
    return Typed<Vector2>(target, std::forward<G>(getter), std::forward<S>(setter), to, duration);
  }
  template <class G, class S>
  Tween To(Object* target, G&& getter, S&& setter, Vector3 to, float duration) {
    return Typed<Vector3>(target, std::forward<G>(getter), std::forward<S>(setter), to, duration);
  }
  template <class G, class S>
  Tween To(Object* target, G&& getter, S&& setter, Color to, float duration) {
    return Typed<Color>(target, std::forward<G>(getter), std::forward<S>(setter), to, duration);
  }
  /// The untyped form behind To: the four floats of the value are interpolated together.
  Tween ToValue(Object* target, TweenGetter getter, TweenSetter setter, TweenValue to, float duration);

  // --- Calls and sequences -----------------------------------------------------------------
  /// Calls `callback` once `seconds` of game clock have passed (per frame; chain
  /// SetUpdate(TweenUpdate::Physics) to count physics steps instead, or SetTarget to tie it to
  /// an object).
  Tween DelayedCall(float seconds, Action callback);
  /// Calls `callback` in the next frame.
  Tween NextFrame(Action callback);
  /// Calls `callback` on the next physics step, before the simulation.
  Tween NextPhysicsStep(Action callback);
  /// A new empty sequence.
  Sequence CreateSequence();

  // --- Control -------------------------------------------------------------------------------
  /// Kills every tween (sequences included) with this id; answers how many.
  int Kill(std::string_view id, bool complete = false);
  /// Kills every tween whose target is this object; answers how many.
  int KillTarget(const Object* target, bool complete = false);
  /// Kills everything.
  int KillAll(bool complete = false);
  /// Whether a tween with this id, or with this target, is active.
  bool IsTweening(std::string_view id) const;
  bool IsTweeningTarget(const Object* target) const;
  /// Active tweens (sequences count once, with what they hold).
  int ActiveCount() const;
  /// Records made so far (active, pooled or waiting to be pooled).
  int RecordCount() const { return pool_.Size(); }
  /// Makes records ahead of time so that the first frames allocate nothing either.
  void Warm(int records);

  // Engine internals (used by the handles and sequences).
  TweenRecord* Allocate(TweenKind kind);
  void KillRecord(TweenRecord* r, bool complete);
  /// Puts `child` on the timeline of `seq` at `at` seconds; false when it cannot go there.
  bool Place(TweenRecord* seq, TweenRecord* child, double at);

 private:
  template <class T, class G, class S>
  Tween Typed(Object* target, G&& getter, S&& setter, T to, float duration) {
    static_assert(std::is_invocable_v<G&>, "a tween getter takes no arguments");
    TweenGetter get = [g = std::forward<G>(getter)]() mutable { return TweenValue::From(static_cast<T>(g())); };
    TweenSetter set = [s = std::forward<S>(setter)](const TweenValue& v) mutable {
      if constexpr (std::is_same_v<T, float>)
        s(v.AsFloat());
      else if constexpr (std::is_same_v<T, Vector2>)
        s(v.AsVector2());
      else if constexpr (std::is_same_v<T, Vector3>)
        s(v.AsVector3());
      else
        s(v.AsColor());
    };
    return ToValue(target, std::move(get), std::move(set), TweenValue::From(to), duration);
  }
  Tween TransformTween(Transform* t, TweenProperty property, int axes, TweenValue to, float duration);
  void Pass(TweenUpdate mode);
  void StepTop(TweenRecord* r, double dt);
  bool Goto(TweenRecord* r, double t);
  void StepChild(TweenRecord* child, double t);
  TweenValue Read(TweenRecord* r);
  void Write(TweenRecord* r, const TweenValue& v);
  bool TreeAlive(const TweenRecord* r) const;
  void Finish(TweenRecord* r);
  void Call(Action& a, const char* what);
  void Compact();
  void Release(TweenRecord* r);
  void OnSceneUnload();

  Runtime& rt_;
  ObjectPool<TweenRecord> pool_;
  std::vector<TweenRecord*> active_;  // top-level records in order of creation
  std::vector<int> hooks_;
  bool dirty_ = false;
  int walking_ = 0;
};

}  // namespace engine
