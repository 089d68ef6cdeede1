/*
 * Plays named states, which are bundles of tweens, and moves between them. Play stops the running
 * state, starts a tween per track under one shared id and schedules a call after the state's
 * length; that call reaches Ended, which sends the end message and plays the next state.
 * SetTrigger follows a matching transition at once or keeps the trigger for a later Play. A
 * generation counter, raised by Play and OnDisable, tells a current end call from an outdated one.
 */
#include "engine/ui/TweenAnimator.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

REGISTER_COMPONENT(TweenAnimator);

void AnimTrack::Serialize(Archive& ar) {
  ar("property", property)("target", target)("from", from)("to", to)("duration", duration)("delay", delay);
  if (ar.IsWriting()) {
    ar.json()["ease"] = EaseName(ease);
    return;
  }
  if (ar.json().contains("ease")) {
    const Json& e = ar.json()["ease"];
    Ease v = ease;
    // An ease may be a name or an integer index. The comma expression assigns v after the range
    // checks have passed, so the cast sees a valid index; on failure ease keeps its value.
    bool ok = e.is_string() ? EaseFromName(e.get<std::string>(), v)
                            : (e.is_number_integer() && e.get<int>() >= 0 && e.get<int>() < kEaseCount &&
                               (v = static_cast<Ease>(e.get<int>()), true));
    if (ok)
      ease = v;
    else
      ar.Fail("ease", "unknown ease " + e.dump());
  }
}

// The state lasts until its latest track ends: delay 0.5 with duration 1 outlasts delay 0 with
// duration 1.2, giving 1.5. Without tracks the length is 0.
float AnimState::Length() const {
  float l = 0;
  for (auto& t : tracks) l = std::max(l, t.delay + t.duration);
  return l;
}

void AnimState::Serialize(Archive& ar) { ar("name", name)("tracks", tracks)("onEnd", onEnd)("next", next); }

void AnimTransition::Serialize(Archive& ar) { ar("trigger", trigger)("from", from)("to", to); }

// The first of several equal names wins. The pointer refers into states, so it must not be kept
// across changes to that vector.
const AnimState* TweenAnimator::FindState(const std::string& name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

bool TweenAnimator::IsPlaying() const { return playing_; }

void TweenAnimator::Stop() {
  // The tracks and the end call share this id, so the kill is aimed at both. Without a current
  // Runtime just the flag changes.
  if (!tweenId_.empty() && Runtime::HasCurrent()) TweenService::Get().Kill(tweenId_);
  playing_ = false;
}

namespace {

// Lets a track give fewer numbers than the property has: a "to" of {50} for a position moves x to
// 50 and keeps y.
float At(const std::vector<float>& v, size_t i, float fallback) { return i < v.size() ? v[i] : fallback; }

// Starts one track's tween; false when the property or the target is unknown.
bool StartTrack(GameObject* root, const AnimTrack& t, const std::string& id) {
  GameObject* go = root;
  if (!t.target.empty()) {
    Transform* tr = root->transform()->Find(t.target);
    go = tr ? tr->gameObject() : nullptr;
  }
  if (!go) return false;
  auto& tweens = TweenService::Get();
  auto* rt = dynamic_cast<RectTransform*>(go->transform());
  Tween tw;
  const std::string& p = t.property;
  if ((p == "anchoredPosition" || p == "anchoredPositionX" || p == "anchoredPositionY") && rt) {
    // Read before "from" is applied, so a missing "to" leads back to where the object was. At (10,
    // 20), a "from" of {0} with no "to" starts at (0, 20) and returns to (10, 20).
    Vector2 cur = rt->anchoredPosition();
    Vector2 from = cur, to = cur;
    if (p == "anchoredPosition") {
      from = {At(t.from, 0, cur.x), At(t.from, 1, cur.y)};
      to = {At(t.to, 0, cur.x), At(t.to, 1, cur.y)};
    } else if (p == "anchoredPositionX") {
      from.x = At(t.from, 0, cur.x);
      to.x = At(t.to, 0, cur.x);
    } else {
      from.y = At(t.from, 0, cur.y);
      to.y = At(t.to, 0, cur.y);
    }
    // The start value is set at once, so the object waits out the track's delay there.
    if (!t.from.empty()) rt->SetAnchoredPosition(from);
    tw = tweens.To(
        rt, [rt] { return rt->anchoredPosition(); }, [rt](Vector2 v) { rt->SetAnchoredPosition(v); }, to, t.duration);
  } else if (p == "sizeDelta" && rt) {
    Vector2 cur = rt->sizeDelta();
    if (!t.from.empty()) rt->SetSizeDelta({At(t.from, 0, cur.x), At(t.from, 1, cur.y)});
    tw = tweens.To(
        rt, [rt] { return rt->sizeDelta(); }, [rt](Vector2 v) { rt->SetSizeDelta(v); },
        Vector2{At(t.to, 0, cur.x), At(t.to, 1, cur.y)}, t.duration);
  } else if (p == "scale") {
    Transform* tr = go->transform();
    // One number serves all three axes: a "from" of {2} sets (2, 2, 2), and the current x is the
    // fallback for the end value.
    float cur = tr->localScale().x;
    if (!t.from.empty()) tr->SetLocalScale(Vector3::one() * t.from[0]);
    tw = tweens.DOScale(tr, At(t.to, 0, cur), t.duration);
  } else if (p == "alpha") {
    // A CanvasGroup takes precedence; a Graphic on the same object then keeps its own alpha.
    if (CanvasGroup* g = go->GetComponent<CanvasGroup>()) {
      if (!t.from.empty()) g->alpha = t.from[0];
      tw = tweens.To(
          g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, At(t.to, 0, g->alpha), t.duration);
    } else if (Graphic* gr = go->GetComponent<Graphic>()) {
      if (!t.from.empty()) gr->color.a = t.from[0];
      tw = tweens.To(
          gr, [gr] { return gr->color.a; }, [gr](float a) { gr->color.a = a; }, At(t.to, 0, gr->color.a), t.duration);
    } else {
      return false;
    }
  } else if (p == "color") {
    Graphic* gr = go->GetComponent<Graphic>();
    if (!gr) return false;
    Color c = gr->color;
    if (!t.from.empty()) gr->color = {At(t.from, 0, c.r), At(t.from, 1, c.g), At(t.from, 2, c.b), At(t.from, 3, c.a)};
    tw = tweens.To(
        gr, [gr] { return gr->color; }, [gr](Color v) { gr->color = v; },
        Color{At(t.to, 0, c.r), At(t.to, 1, c.g), At(t.to, 2, c.b), At(t.to, 3, c.a)}, t.duration);
  } else {
    return false;
  }
  tw.SetId(id).SetDelay(t.delay);
  // Unset leaves the tween with the ease it was created with.
  if (t.ease != Ease::Unset) tw.SetEase(t.ease);
  return true;
}

}  // namespace

void TweenAnimator::Play(const std::string& state) {
  const AnimState* s = FindState(state);
  // An unknown name returns before Stop, so the running state carries on.
  if (!s) {
    Log::Write(LogLevel::Error, "animator of '" + name() + "': no state \"" + state + "\"");
    return;
  }
  // Must precede the new tweens: they reuse the same id and would be killed with the old ones.
  Stop();
  if (tweenId_.empty()) tweenId_ = "animator#" + std::to_string(GetInstanceID());
  current_ = state;
  playing_ = true;
  uint64_t gen = ++generation_;
  for (const AnimTrack& t : s->tracks)
    if (!StartTrack(gameObject(), t, tweenId_))
      Log::Write(LogLevel::Warning, "animator of '" + name() + "', state \"" + state + "\": track \"" + t.property +
                                        "\" has nothing to move" + (t.target.empty() ? "" : " at " + t.target));
  // The callback tests self before it uses this, as the component may be gone when the delay ends.
  Ref<Component> self(this);
  TweenService::Get()
      .DelayedCall(s->Length(),
                   [self, this, gen] {
                     if (self) Ended(gen);
                   })
      .SetId(tweenId_)
      .SetTarget(this);
  // A trigger set earlier may lead on from the new state.
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    std::string trig = *it;
    for (auto& tr : transitions)
      if (tr.trigger == trig && tr.from == state && tr.to != state) {
        pending_.erase(it);
        Play(tr.to);
        return;
      }
  }
}

void TweenAnimator::Ended(uint64_t generation) {
  if (generation != generation_) return;
  playing_ = false;
  const AnimState* s = FindState(current_);
  if (!s) return;
  // Copied because the message handler may change states and leave s dangling. If the handler
  // plays another state, disables the animator or destroys it, the checks below skip next.
  std::string onEnd = s->onEnd, next = s->next;
  if (!onEnd.empty()) gameObject()->SendMessage(onEnd, "", false);
  // The message may have played another state already.
  if (!next.empty() && generation == generation_ && IsAlive()) Play(next);
}

bool TweenAnimator::TakeTransition(const std::string& trigger) {
  // The first match in list order wins, and an empty source matches whatever state is current.
  for (auto& tr : transitions)
    if (tr.trigger == trigger && (tr.from.empty() || tr.from == current_)) {
      Play(tr.to);
      return true;
    }
  return false;
}

void TweenAnimator::SetTrigger(const std::string& trigger) {
  // An unused trigger waits until a later Play consumes it or ResetTrigger removes it.
  if (!TakeTransition(trigger)) pending_.insert(trigger);
}

void TweenAnimator::ResetTrigger(const std::string& trigger) { pending_.erase(trigger); }

void TweenAnimator::OnEnable() {
  if (!defaultState.empty()) Play(defaultState);
}

void TweenAnimator::OnDisable() {
  // Raising the generation keeps Ended from playing the next state when its own message disabled
  // the animator. Pending triggers are kept.
  ++generation_;
  Stop();
}

void TweenAnimator::OnDestroy() { Stop(); }

void TweenAnimator::Serialize(Archive& ar) {
  ar("states", states)("transitions", transitions)("defaultState", defaultState);
}

}  // namespace engine::ui
