#include "game/flow/TimerManager.h"

#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace game {

REGISTER_COMPONENT(TimerManager);

namespace {
// The game clock is a float; a timer due at 0.1 s must not slip a frame over a rounding error.
constexpr float kClockSlack = 1e-5f;
}  // namespace

TimerManager::TimerManager() = default;
TimerManager::~TimerManager() = default;

void TimerManager::Awake() {
  engine::Runtime::Current().DontDestroyOnLoad(gameObject());
  ui::Singleton<TimerManager>::Awake();
}

void TimerManager::Warm(int count) {
  updateList.reserve(updateList.size() + count);
  records_.reserve(records_.size() + count);
  for (int i = 0; i < count; ++i) {
    records_.push_back(std::make_unique<Timer>());
    availableQuene.PushBack(records_.back().get());
  }
}

Timer* TimerManager::AddTimer(engine::Action onFinished, float delayTime, bool isLoop, engine::Action onUpdate) {
  Timer* t;
  if (!availableQuene.empty()) {
    t = availableQuene.PopFront();
  } else {
    records_.push_back(std::make_unique<Timer>());
    t = records_.back().get();
  }
  t->isFinish = false;
  t->onFinished = std::move(onFinished);
  t->onUpdate = std::move(onUpdate);
  t->isLoop = isLoop;
  t->delayTime = delayTime;
  t->finishTime = engine::Time::time() + delayTime;
  updateList.push_back(t);
  return t;
}

void TimerManager::DeleteTimer(Timer* timer) {
  if (!timer) {
    engine::Debug::LogWarning("计时器为空");
    return;
  }
  if (!walking_) {
    for (size_t i = 0; i < updateList.size(); ++i)
      if (updateList[i] == timer) {
        updateList.erase(updateList.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    return;
  }
  // In the walk: look in the walked part first, then in the part still to walk, and keep the
  // walk's place so that no other timer is skipped or visited twice.
  for (size_t i = 0; i < kept_; ++i)
    if (updateList[i] == timer) {
      updateList.erase(updateList.begin() + static_cast<std::ptrdiff_t>(i));
      --kept_;
      --next_;
      return;
    }
  for (size_t i = next_; i < updateList.size(); ++i)
    if (updateList[i] == timer) {
      updateList.erase(updateList.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void TimerManager::Update() {
  // Closes the gap left by pooled timers, also when a per-frame action throws out of the walk.
  struct Close {
    TimerManager& m;
    ~Close() {
      if (m.next_ > m.kept_)
        m.updateList.erase(m.updateList.begin() + static_cast<std::ptrdiff_t>(m.kept_),
                           m.updateList.begin() + static_cast<std::ptrdiff_t>(m.next_));
      m.walking_ = false;
      m.kept_ = m.next_ = 0;
    }
  };
  if (walking_) return;
  walking_ = true;
  kept_ = next_ = 0;
  Close close{*this};
  float now = engine::Time::time();
  while (next_ < updateList.size()) {  // timers added by callbacks are walked too
    Timer* t = updateList[next_++];
    if (t->isFinish) {
      availableQuene.PushBack(t);
      continue;
    }
    updateList[kept_++] = t;
    Step(t, now);
  }
}

void TimerManager::Step(Timer* t, float now) {
  if (t->isFinish) return;
  if (t->onUpdate) t->onUpdate();  // not guarded: a throwing per-frame action stops the walk
  if (now + kClockSlack < t->finishTime) return;
  if (t->isLoop) {
    t->finishTime = now + t->delayTime;
    if (!t->onFinished) return;
    try {
      t->onFinished();
    } catch (const std::exception& e) {
      engine::Debug::LogException(e.what());
    } catch (...) {
      engine::Debug::LogException("unknown exception in a timer");
    }
    return;
  }
  t->isFinish = true;
  t->onUpdate = nullptr;
  engine::Action finished = std::move(t->onFinished);  // the record holds no action once fired
  t->onFinished = nullptr;
  if (!finished) return;
  try {
    finished();
  } catch (const std::exception& e) {
    engine::Debug::LogException(e.what());
  } catch (...) {
    engine::Debug::LogException("unknown exception in a timer");
  }
}

}  // namespace game
