#pragma once
// A small animator for widgets: named states whose clips are tweens of the widget (or of named
// children), triggers that move between states, and a message sent to the object when a clip
// ends (a toast's "enter" state ends with "EnterDone"). States, clips and transitions are data:
//
//   { "type": "TweenAnimator", "defaultState": "",
//     "states": [ { "name": "enter", "onEnd": "EnterDone",
//                   "tracks": [ { "property": "alpha", "from": [0], "to": [1], "duration": 0.25 },
//                               { "property": "scale", "from": [0.8], "to": [1], "duration": 0.25,
//                                 "ease": "OutBack" } ] } ],
//     "transitions": [ { "trigger": "hide", "from": "enter", "to": "exit" } ] }
//
// Track properties: anchoredPosition (x, y), anchoredPositionX, anchoredPositionY, sizeDelta
// (x, y), scale (uniform), alpha (a canvas group on the target, else its graphic), color
// (r, g, b, a). Without "from" a track starts where the value stands.

#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace engine::ui {

/// One tweened value of a clip.
struct AnimTrack {
  std::string property;
  /// Child path of the tweened object ("" = the animator's own object).
  std::string target;
  std::vector<float> from;
  std::vector<float> to;
  float duration = 0.25f;
  float delay = 0;
  Ease ease = Ease::Unset;
  void Serialize(Archive& ar);
};

/// A named state: its clip, the message sent when the clip ends, and the state that follows.
struct AnimState {
  std::string name;
  std::vector<AnimTrack> tracks;
  std::string onEnd;
  std::string next;
  /// Seconds until the clip ends: the latest delay + duration of its tracks.
  float Length() const;
  void Serialize(Archive& ar);
};

/// A trigger that moves from one state ("" = any) to another.
struct AnimTransition {
  std::string trigger;
  std::string from;
  std::string to;
  void Serialize(Archive& ar);
};

/// Plays the clips of named states as tweens.
class TweenAnimator : public Component {
 public:
  const char* TypeName() const override { return "TweenAnimator"; }

  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  /// Played whenever the object becomes active ("" = none).
  std::string defaultState;

  /// Starts a state's clip from its beginning (stopping the clip that runs); an unknown state is
  /// an error line and changes nothing.
  void Play(const std::string& state);
  /// Takes the transition of this trigger from the current state; without one the trigger waits
  /// until a state it leads from is entered.
  void SetTrigger(const std::string& trigger);
  void ResetTrigger(const std::string& trigger);
  /// The state last played ("" before any).
  const std::string& currentState() const { return current_; }
  /// Whether the current clip is still running.
  bool IsPlaying() const;
  const AnimState* FindState(const std::string& name) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Serialize(Archive& ar) override;

 private:
  void Stop();
  void Ended(uint64_t generation);
  bool TakeTransition(const std::string& trigger);
  std::string current_;
  std::string tweenId_;
  std::set<std::string> pending_;
  uint64_t generation_ = 0;
  bool playing_ = false;
};

}  // namespace engine::ui
