#pragma once
// The pooled record behind every tween handle. Internal to the tween service: game code uses
// Tween, Sequence and TweenService.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class TweenService;

/// What a record plays: a value, a timeline of other records, or nothing (a delayed call or a
/// callback on a timeline, which only completes).
enum class TweenKind : uint8_t { Value, Sequence, Call };

/// Which value a record drives: through its getter and setter, or a transform property.
enum class TweenProperty : uint8_t { Custom, Position, LocalPosition, LocalScale, Euler, LocalEuler };

struct TweenRecord;

/// One entry of a sequence's timeline.
struct TweenItem {
  double at = 0;
  TweenRecord* child = nullptr;
};

/// One tween, delayed call or sequence. Reset and reused by the service.
struct TweenRecord {
  // Records are reused in any order: each has room for an id of an object's name and a short
  // timeline from the start, so that whichever record a walker's or a panel's sequence takes
  // next needs nothing new.
  TweenRecord() {
    id.reserve(40);
    items.reserve(4);
  }

  TweenService* service = nullptr;
  uint32_t generation = 1;  // bumped when it ends: older handles go inert

  TweenKind kind = TweenKind::Call;
  TweenProperty property = TweenProperty::Custom;
  uint8_t axes = 7;  // bit 0 x, bit 1 y, bit 2 z: the axes a transform tween drives
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  TweenUpdate update = TweenUpdate::Frame;
  bool ignoreTimeScale = false;

  bool paused = false;
  bool started = false;            // the delay has passed and the start value was read
  bool completed = false;          // a child that reached its end in the current round
  bool killed = false;             // ended; released once no pass walks over it
  bool busy = false;               // being stepped (a callback of its own is running)
  bool completeRequested = false;  // Complete() was called while busy

  int loops = 1;  // -1 forever
  int round = 0;  // the round a looping sequence is in
  double delay = 0, duration = 0, elapsed = 0;

  int64_t bornFrame = 0;
  double bornFixedTime = 0;
  bool bornInStep = false;

  Ref<Object> target;   // dies with it
  Ref<Object> subject;  // the transform a transform tween drives
  bool hasTarget = false, hasSubject = false;
  std::string id;

  TweenValue from, to;
  InlineFunction<TweenValue()> getter;
  InlineFunction<void(const TweenValue&)> setter;
  Action onComplete, onUpdate;

  TweenRecord* parent = nullptr;
  std::vector<TweenItem> items;  // sequences: the timeline
  double lastAt = 0;             // sequences: where Join puts the next item
  double end = 0;                // sequences: the end of the timeline

  /// True when neither its target nor its transform has been destroyed.
  bool Alive() const { return (!hasTarget || target.Get()) && (!hasSubject || subject.Get()); }
};

}  // namespace engine
