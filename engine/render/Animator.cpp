/*
 * Runs a state machine whose states each play a keyframe clip on the transforms below the
 * component's object. Tick drives it: it advances the state and fade clocks, may let a transition
 * call Enter, then has Pose write the current clip's curves. Enter notes the values the transforms
 * hold at the change, and Pose blends from them while the fade runs. The current state is kept by
 * name and looked up on use, so no pointer into the states list is held between calls.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

REGISTER_COMPONENT(Animator);

void AnimatorState::Serialize(Archive& ar) { ar("name", name)("clip", clip)("speed", speed); }

void AnimatorTransition::Serialize(Archive& ar) {
  ar("from", from)("to", to)("trigger", trigger)("bool", boolName)("value", value)("exitTime", exitTime)("duration",
                                                                                                         duration);
}

void AnimatorParameter::Serialize(Archive& ar) {
  ar("name", name)("type", type)("default", defaultBool);
  if (ar.IsReading() && type != "Trigger" && type != "Bool") {
    ar.Fail("type", "unknown parameter type '" + type + "' (Trigger, Bool)");
    type = "Trigger";
  }
}

void Animator::Serialize(Archive& ar) {
  ar("defaultState", defaultState)("parameters", parameters)("states", states)("transitions", transitions)("speed",
                                                                                                           speed);
  if (ar.IsReading()) {
    // Defaults fill only names that bools_ does not hold yet, so reading again keeps a value set
    // through SetBool.
    for (const AnimatorParameter& p : parameters)
      if (p.type == "Bool" && !bools_.count(p.name)) bools_[p.name] = p.defaultBool;
    for (const AnimatorTransition& t : transitions)
      if (!t.to.empty() && !FindState(t.to))
        ar.Fail("transitions", "a transition goes to the unknown state '" + t.to + "'");
    if (!defaultState.empty() && !FindState(defaultState))
      ar.Fail("defaultState", "no state named '" + defaultState + "'");
  }
}

void Animator::OnEnable() {
  // Every (re)start of the object plays the default state from its beginning.
  if (!entered_ || current_.empty()) {
    entered_ = true;
    // Without a defaultState the first listed state starts. With no states nothing is entered and
    // current_ stays empty, so the next OnEnable tries again.
    std::string first = defaultState.empty() && !states.empty() ? states[0].name : defaultState;
    if (FindState(first)) Enter(first, 0);
  }
}

void Animator::Update() { Tick(Time::deltaTime()); }

const AnimatorState* Animator::FindState(const std::string& name) const {
  for (const AnimatorState& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

bool Animator::HasParameter(const std::string& name, const char* type) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == name && p.type == type) return true;
  // Parameters named only by transitions count as declared too.
  for (const AnimatorTransition& t : transitions)
    if ((std::string(type) == "Trigger" && t.trigger == name) || (std::string(type) == "Bool" && t.boolName == name))
      return true;
  return false;
}

void Animator::SetTrigger(const std::string& name) {
  if (!HasParameter(name, "Trigger")) {
    // insert reports true only the first time, so an unknown name warns once per Animator. SetBool
    // shares this set.
    if (warned_.insert(name).second)
      Log::Write(LogLevel::Warning, "Animator on " + this->name() + ": parameter '" + name + "' does not exist.");
    return;
  }
  triggers_.insert(name);
}

void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

void Animator::SetBool(const std::string& name, bool v) {
  if (!HasParameter(name, "Bool")) {
    if (warned_.insert(name).second)
      Log::Write(LogLevel::Warning, "Animator on " + this->name() + ": parameter '" + name + "' does not exist.");
    return;
  }
  bools_[name] = v;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Play(const std::string& stateName) {
  if (!FindState(stateName)) {
    Log::Write(LogLevel::Error, "Animator on " + name() + ": no state named '" + stateName + "'");
    return;
  }
  Enter(stateName, 0);
  Pose(1);
}

float Animator::normalizedTime() const {
  const AnimatorState* s = FindState(current_);
  float len = s ? s->clip.Length() : 0;
  // Not wrapped for loops: at 5 s, a 2 s clip gives 2.5. A clip of length 0 goes from 0 to 1 once
  // time has passed, so an exitTime of up to 1 is still reached.
  return len > 0 ? stateTime_ / len : (stateTime_ > 0 ? 1.0f : 0.0f);
}

Transform* Animator::Resolve(const std::string& path) const {
  Transform* t = transform();
  if (path.empty() || path == ".") return t;
  std::string_view rest(path);
  // Every frame, for every curve: the path's parts are compared in place, not copied.
  while (t) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    Transform* next = nullptr;
    for (int i = 0; i < t->childCount(); ++i)
      if (t->GetChild(i)->gameObject()->name == part) {
        next = t->GetChild(i);
        break;
      }
    t = next;
    // Must stop after the last part: npos + 1 wraps to 0, so rest would keep the same name and be
    // searched for again one level deeper.
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return t;
}

Vector3 Animator::Read(const std::string& path, AnimatedProperty property) const {
  Transform* t = Resolve(path);
  if (!t) return {};
  switch (property) {
    case AnimatedProperty::Position:
      return t->localPosition();
    case AnimatedProperty::Scale:
      return t->localScale();
    default:
      return t->localEulerAngles();
  }
}

void Animator::Write(const std::string& path, AnimatedProperty property, Vector3 v, const Vector3* from, float w) {
  Transform* t = Resolve(path);
  if (!t) return;
  switch (property) {
    case AnimatedProperty::Position:
      t->SetLocalPosition(from ? Vector3::LerpUnclamped(*from, v, w) : v);
      break;
    case AnimatedProperty::Scale:
      t->SetLocalScale(from ? Vector3::LerpUnclamped(*from, v, w) : v);
      break;
    default:
      // Angles blend as rotations, so 350 -> 10 turns 20 degrees, not 340.
      t->SetLocalRotation(from ? Quaternion::Slerp(Quaternion::Euler(*from), Quaternion::Euler(v), w)
                               : Quaternion::Euler(v));
      break;
  }
}

// Restarts both clocks but writes nothing of the new clip; Tick and Play call Pose afterwards. An
// unknown name changes nothing. Entering the current state again restores no slot and starts its
// clip over.
void Animator::Enter(const std::string& state, float fade) {
  const AnimatorState* next = FindState(state);
  if (!next) return;
  auto inNext = [next](const AnimationCurve& c) {
    for (const AnimationCurve& n : next->clip.curves)
      if (n.property == c.property && n.path == c.path) return true;
    return false;
  };
  // Values of the old state that the new one leaves alone go back to how they were before any clip.
  if (const AnimatorState* old = FindState(current_)) {
    for (const AnimationCurve& c : old->clip.curves) {
      if (inNext(c)) continue;
      // Restored at once, without a fade: if the old clip drove Body's scale and the new one only
      // its position, the scale jumps back here.
      auto bind = bindPose_.find(SlotRef{c.path, c.property});
      if (bind != bindPose_.end()) Write(c.path, c.property, bind->second, nullptr, 1);
    }
  }
  for (const AnimationCurve& c : next->clip.curves) {
    // Read before the new clip writes anything. If an earlier fade is still running this is the
    // half-blended value, so the new fade continues from there without a jump.
    Vector3 now = Read(c.path, c.property);
    SlotRef key{c.path, c.property};
    // Taken only the first time a slot is seen; on later entries a clip may already have changed
    // the value.
    if (bindPose_.find(key) == bindPose_.end()) bindPose_.emplace(Slot{c.path, c.property}, now);
    auto from = fadeFrom_.find(key);
    if (from == fadeFrom_.end())
      fadeFrom_.emplace(Slot{c.path, c.property}, now);
    else
      from->second = now;
  }
  current_ = state;
  stateTime_ = 0;
  fadeLength_ = std::max(0.0f, fade);
  fadeTime_ = 0;
}

void Animator::Tick(float dt) {
  // The negated test also turns away NaN, which would otherwise stay in stateTime_ until the next
  // Enter. A dt of 0 still tests transitions and poses.
  if (current_.empty() || !(dt >= 0)) return;
  const AnimatorState* st = FindState(current_);
  float rate = speed * (st ? st->speed : 1.0f);
  stateTime_ += dt * rate;
  // The fade runs on plain dt, not on rate, so a state with speed 0 still finishes its cross-fade.
  fadeTime_ += dt;
  // At most one transition per tick, the first in file order whose conditions hold.
  for (const AnimatorTransition& t : transitions) {
    if (t.from != "Any" && t.from != current_) continue;
    if (t.from == "Any" && t.to == current_ && t.trigger.empty()) continue;  // no endless self-entry
    bool ok = true;
    // The conditions given must all hold together: with a trigger and an exitTime, the trigger
    // stays set while the time is not reached, unless another transition takes it.
    if (!t.trigger.empty()) ok = ok && triggers_.count(t.trigger);
    if (!t.boolName.empty()) ok = ok && GetBool(t.boolName) == t.value;
    if (t.exitTime > 0) ok = ok && normalizedTime() >= t.exitTime;
    if (t.trigger.empty() && t.boolName.empty() && t.exitTime <= 0) ok = false;
    if (!ok) continue;
    if (!t.trigger.empty()) triggers_.erase(t.trigger);
    Enter(t.to, t.duration);
    // current_ may have changed, so going on would test the remaining transitions against the new
    // state.
    break;
  }
  // 0.05 s into a 0.2 s fade gives 0.25. On the tick that starts a fade, Enter has just zeroed
  // fadeTime_, so w is 0 and the starting values are written.
  float w = fadeLength_ > 0 ? std::min(1.0f, fadeTime_ / fadeLength_) : 1.0f;
  Pose(w);
}

void Animator::Pose(float w) {
  const AnimatorState* st = FindState(current_);
  if (!st) return;
  const AnimationClip& clip = st->clip;
  float len = clip.Length();
  float t = stateTime_;
  // At 5 s a looping 2 s clip is read at 1 s, a non-looping one at 2 s. Length 0 skips this, as
  // fmod by 0 gives NaN.
  if (len > 0) t = clip.loop ? std::fmod(stateTime_, len) : std::min(stateTime_, len);
  for (const AnimationCurve& c : clip.curves) {
    const Vector3* from = nullptr;
    if (w < 1.0f) {
      auto it = fadeFrom_.find(SlotRef{c.path, c.property});
      if (it != fadeFrom_.end()) from = &it->second;
    }
    Write(c.path, c.property, c.Evaluate(t), from, w);
  }
}

}  // namespace engine
