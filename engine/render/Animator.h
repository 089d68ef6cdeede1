#pragma once
// A small state machine of procedural clips driven by trigger and boolean parameters: the walker's
// "walk" and "attack", the bobbing of a boat ("shake"), the hit animations of obstacles.
//
//   { "type": "Animator", "defaultState": "Idle",
//     "parameters": [ { "name": "walk", "type": "Trigger" }, { "name": "shake", "type": "Bool" } ],
//     "states": [ { "name": "Idle", "clip": "WalkerIdle" }, { "name": "Walk", "clip": { ...inline clip... } } ],
//     "transitions": [ { "from": "Any", "to": "Walk", "trigger": "walk", "duration": 0.1 },
//                      { "from": "Idle", "to": "Bob", "bool": "shake", "value": true },
//                      { "from": "Attack", "to": "Idle", "exitTime": 1 } ] }

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/AnimationClip.h"

namespace engine {

/// A state: a clip played at a speed ("clip" may name a clip made in code or hold one inline).
struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.0f;
  void Serialize(Archive& ar);
};

/// A way from one state ("Any" = every state) to another: on a trigger, on a boolean having a
/// value, and/or once the state has played `exitTime` times its length (0 = no exit time).
struct AnimatorTransition {
  std::string from = "Any";
  std::string to;
  std::string trigger;
  std::string boolName;
  bool value = true;
  float exitTime = 0;
  /// Cross-fade in seconds.
  float duration = 0;
  void Serialize(Archive& ar);
};

/// A declared parameter: "Trigger" or "Bool".
struct AnimatorParameter {
  std::string name;
  std::string type = "Trigger";
  bool defaultBool = false;
  void Serialize(Archive& ar);
};

/// Plays the clips of its states on the transforms below its object.
class Animator : public Component {
 public:
  const char* TypeName() const override { return "Animator"; }
  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void Update() override;

  std::string defaultState;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  /// Playback speed of every state.
  float speed = 1.0f;

  /// Sets a trigger; it stays set until a transition uses it (or ResetTrigger).
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  bool IsTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }
  /// Jumps to a state at once (unknown names are an error line).
  void Play(const std::string& stateName);
  /// The state playing (after a cross-fade starts, the state faded to).
  const std::string& currentState() const { return current_; }
  /// Time in the current state divided by its clip's length (grows past 1; a loop's count of plays).
  float normalizedTime() const;
  /// Advances the machine by dt seconds and poses the transforms (Update does this each frame).
  void Tick(float dt);

 private:
  const AnimatorState* FindState(const std::string& name) const;
  bool HasParameter(const std::string& name, const char* type) const;
  void Enter(const std::string& state, float fade);
  void Pose(float fadeWeight);
  Transform* Resolve(const std::string& path) const;
  struct Slot {
    std::string path;
    AnimatedProperty property;
  };
  // A slot named by a curve, to look up without copying its path.
  struct SlotRef {
    const std::string& path;
    AnimatedProperty property;
  };
  struct SlotLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.path != b.path ? a.path < b.path : a.property < b.property;
    }
  };
  Vector3 Read(const std::string& path, AnimatedProperty property) const;
  void Write(const std::string& path, AnimatedProperty property, Vector3 v, const Vector3* from, float weight);

  std::string current_;
  float stateTime_ = 0;
  float fadeTime_ = 0, fadeLength_ = 0;
  // Triggers set and not taken yet. A name stays listed once seen, so that setting it again
  // (a walker's every stride) allocates nothing.
  struct TriggerSet {
    struct Entry {
      std::string name;
      bool set = false;
    };
    std::vector<Entry> entries;
    void insert(const std::string& n) {
      for (Entry& e : entries)
        if (e.name == n) {
          e.set = true;
          return;
        }
      entries.push_back({n, true});
    }
    void erase(const std::string& n) {
      for (Entry& e : entries)
        if (e.name == n) e.set = false;
    }
    size_t count(const std::string& n) const {
      for (const Entry& e : entries)
        if (e.name == n) return e.set ? 1 : 0;
      return 0;
    }
  };
  TriggerSet triggers_;
  std::map<std::string, bool> bools_;
  std::map<Slot, Vector3, SlotLess> bindPose_;  // values before any clip wrote them
  // Values when the cross-fade started, for the slots of the current state (entries of states
  // left earlier stay, so that entering a state again allocates nothing).
  std::map<Slot, Vector3, SlotLess> fadeFrom_;
  std::set<std::string> warned_;
  bool entered_ = false;
};

}  // namespace engine
