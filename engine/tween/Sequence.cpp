/*
 * Builds a sequence's timeline by placing child records on it through TweenService::Place. Two
 * fields of the sequence record steer the building: end, where appended items go, and lastAt,
 * where Join puts its tween. An inert handle on either side makes the call do nothing. The setters
 * only repeat those of Tween with a Sequence as result, so that a chain can go on adding items.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenService.h"

namespace engine {

Sequence Sequence::Append(Tween tween) {
  TweenRecord* s = Record();
  TweenRecord* c = tween.Record();
  // Place has already moved end, so the start is taken from the item itself. With end at 0.66,
  // appending a 0.33 s tween sets lastAt to 0.66 and end to 0.99; a Join then starts at 0.66.
  if (s && c && s->service->Place(s, c, s->end)) s->lastAt = s->items.back().at;
  return *this;
}

Sequence Sequence::Join(Tween tween) {
  TweenRecord* s = Record();
  TweenRecord* c = tween.Record();
  if (s && c) s->service->Place(s, c, s->lastAt);
  return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) {
  TweenRecord* s = Record();
  TweenRecord* c = tween.Record();
  double at = std::max(0.0f, atSeconds);
  if (s && c && s->service->Place(s, c, at)) s->lastAt = at;
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
  // lastAt stays, so a Join after an interval still lines up with the item before the interval.
  if (TweenRecord* s = Record()) s->end += std::max(0.0f, seconds);
  return *this;
}

Sequence Sequence::AppendCallback(Action callback) {
  TweenRecord* s = Record();
  if (!s) return *this;
  TweenRecord* c = s->service->Allocate(TweenKind::Call);
  c->onComplete = std::move(callback);
  if (s->service->Place(s, c, s->end)) s->lastAt = s->items.back().at;
  return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, Action callback) {
  TweenRecord* s = Record();
  if (!s) return *this;
  TweenRecord* c = s->service->Allocate(TweenKind::Call);
  c->onComplete = std::move(callback);
  // Unlike Insert, this leaves lastAt alone, so a later Join ignores the callback.
  s->service->Place(s, c, std::max(0.0f, atSeconds));
  return *this;
}

Sequence Sequence::SetEase(Ease ease) {
  Tween::SetEase(ease);
  return *this;
}
Sequence Sequence::SetDelay(float seconds) {
  Tween::SetDelay(seconds);
  return *this;
}
Sequence Sequence::SetLoops(int loops, LoopType type) {
  Tween::SetLoops(loops, type);
  return *this;
}
Sequence Sequence::SetId(std::string_view id) {
  Tween::SetId(id);
  return *this;
}
Sequence Sequence::SetTarget(Object* target) {
  Tween::SetTarget(target);
  return *this;
}
Sequence Sequence::SetUpdate(TweenUpdate mode, bool ignoreTimeScale) {
  Tween::SetUpdate(mode, ignoreTimeScale);
  return *this;
}
Sequence Sequence::OnComplete(Action callback) {
  Tween::OnComplete(std::move(callback));
  return *this;
}
Sequence Sequence::OnUpdate(Action callback) {
  Tween::OnUpdate(std::move(callback));
  return *this;
}

}  // namespace engine
