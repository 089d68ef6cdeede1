/*
 * Implements the tween handle as a checked pointer to a pooled record. Every call first asks
 * Record(), which answers null once the record has ended or been reused; setters then do nothing
 * and queries answer zero or false. Setters and pausing write plain fields that the service reads
 * while stepping, whereas Kill and Complete go to the service, which has to run callbacks and
 * release the record.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/tween/TweenRecord.h"
#include "engine/tween/TweenService.h"

namespace engine {

// The service raises generation when a record ends, so a handle with the old number never reaches
// the tween that takes the record over.
TweenRecord* Tween::Record() const { return rec_ && rec_->generation == gen_ && !rec_->killed ? rec_ : nullptr; }

bool Tween::IsActive() const {
  TweenRecord* r = Record();
  // A record whose target was destroyed is only ended at its next step; Alive() already answers
  // false in between.
  return r && r->Alive();
}

bool Tween::IsPlaying() const {
  TweenRecord* r = Record();
  return r && r->Alive() && !r->paused;
}

float Tween::Duration() const {
  TweenRecord* r = Record();
  if (!r) return 0;
  return static_cast<float>(r->kind == TweenKind::Sequence ? r->end : r->duration);
}

float Tween::Elapsed() const {
  TweenRecord* r = Record();
  return r ? static_cast<float>(r->elapsed) : 0.0f;
}

Tween Tween::SetEase(Ease ease) {
  // Unset gives kDefaultEase for a sequence too, not the Linear it was made with.
  if (TweenRecord* r = Record()) r->ease = ease == Ease::Unset ? kDefaultEase : ease;
  return *this;
}

Tween Tween::SetDelay(float seconds) {
  if (TweenRecord* r = Record()) r->delay = std::max(0.0f, seconds);
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) {
  if (TweenRecord* r = Record()) {
    // Any negative count becomes -1, forever, and 0 becomes 1: at least one round is played.
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = r->kind == TweenKind::Sequence ? LoopType::Restart : type;
  }
  return *this;
}

Tween Tween::SetId(std::string_view id) {
  if (TweenRecord* r = Record()) r->id.assign(id.data(), id.size());
  return *this;
}

Tween Tween::SetTarget(Object* target) {
  if (TweenRecord* r = Record()) {
    r->target = Ref<Object>(target);
    // Tells a tween that has no target from one whose target was destroyed; only the latter dies.
    r->hasTarget = target != nullptr;
  }
  return *this;
}

Tween Tween::SetUpdate(TweenUpdate mode, bool ignoreTimeScale) {
  if (TweenRecord* r = Record()) {
    r->update = mode;
    r->ignoreTimeScale = ignoreTimeScale;
  }
  return *this;
}

Tween Tween::OnComplete(Action callback) {
  if (TweenRecord* r = Record()) r->onComplete = std::move(callback);
  return *this;
}

Tween Tween::OnUpdate(Action callback) {
  if (TweenRecord* r = Record()) r->onUpdate = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) {
  if (TweenRecord* r = Record()) r->service->KillRecord(r, complete);
}

void Tween::Complete() { Kill(true); }

void Tween::Pause() {
  // The service skips a paused record, so its elapsed time stands still, also during the delay.
  if (TweenRecord* r = Record()) r->paused = true;
}

void Tween::Play() {
  if (TweenRecord* r = Record()) r->paused = false;
}

}  // namespace engine
