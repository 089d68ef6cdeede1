// Frame cost of the timer and tween services under load: 10 000 active timers, 1 000 running
// tweens, and both together, as shares of a 16.7 ms frame; and the heap allocations of a warm
// frame (bench/AllocationCounter.h).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "game/flow/TimerManager.h"

namespace {

using engine::Ease;
using engine::Runtime;
using engine::TweenService;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;

struct World {
  World() : rt(Options()) { engine::Log::SetConsole(false); }
  static engine::RuntimeOptions Options() {
    engine::RuntimeOptions o;
    o.fixedFrameTime = kFrame;
    return o;
  }
  Runtime rt;
  long long fired = 0;
};

// 10 000 timers as the game uses them: repeating countdowns with a per-frame action, and
// one-shot delays that are scheduled again as they fire (so records keep cycling through the
// reuse queue).
void AddTimers(World& w, int count) {
  auto* tm = w.rt.CreateGameObject("TimerManager")->AddComponent<game::TimerManager>();
  tm->Warm(count + count / 4);  // room for the one-shots that fire and come back in one frame
  long long* fired = &w.fired;
  for (int i = 0; i < count; ++i) {
    float delay = 0.1f + 0.01f * static_cast<float>(i % 100);
    if (i % 4 == 0) {
      struct Again {
        game::TimerManager* tm;
        long long* fired;
        float delay;
        void operator()() const {
          ++*fired;
          tm->AddTimer(Again{tm, fired, delay}, delay);
        }
      };
      tm->AddTimer(Again{tm, fired, delay}, delay);
    } else {
      tm->AddTimer([fired] { ++*fired; }, delay, true, i % 2 ? engine::Action([fired] { ++*fired; }) : nullptr);
    }
  }
}

// 1 000 tweens: 800 endless back-and-forth moves and scales, 200 short tweens and sequences
// that start a new one when they complete.
void AddTweens(World& w, int count) {
  TweenService& tw = w.rt.Service<TweenService>();
  tw.Warm(count * 3);
  for (int i = 0; i < count; ++i) {
    engine::Transform* t = w.rt.CreateGameObject("Tweened " + std::to_string(i))->transform();
    if (i % 5 != 0) {
      if (i % 2)
        tw.DOMove(t, Vector3(1, 2, 3) * static_cast<float>(i % 7), 0.5f + 0.01f * (i % 50))
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(Ease::InOutSine);
      else
        tw.DOScale(t, 1.5f, 0.3f).SetLoops(-1, engine::LoopType::Yoyo).SetEase(Ease::OutBack);
      continue;
    }
    struct Again {
      TweenService* tw;
      engine::Transform* t;
      int n;
      void operator()() const {
        if (n % 2)
          tw->DOLocalMoveY(t, static_cast<float>(n % 3), 0.25f).SetEase(Ease::OutQuad).OnComplete(Again{tw, t, n + 1});
        else
          tw->CreateSequence()
              .SetId("walk")
              .AppendInterval(0.1f)
              .Append(tw->DOMove(t, Vector3(static_cast<float>(n % 5), 0, 0), 0.2f).SetEase(Ease::Linear))
              .AppendCallback(Again{tw, t, n + 1});
      }
    };
    Again{&tw, t, i}();
  }
}

void RunFrames(benchmark::State& state, World& w) {
  for (int i = 0; i < 240; ++i) w.rt.Frame(kFrame);  // warm: every pool and list at its size
  long long allocations = 0;
  int64_t frames = 0;
  benchalloc::AllocationWatch watch;
  for (auto _ : state) {
    watch.Begin();
    w.rt.Frame(kFrame);
    allocations += watch.End();
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

void BM_Timers10k(benchmark::State& state) {
  World w;
  AddTimers(w, 10000);
  RunFrames(state, w);
}
BENCHMARK(BM_Timers10k);

void BM_Tweens1k(benchmark::State& state) {
  World w;
  AddTweens(w, 1000);
  RunFrames(state, w);
}
BENCHMARK(BM_Tweens1k);

void BM_Timers10kAndTweens1k(benchmark::State& state) {
  World w;
  AddTimers(w, 10000);
  AddTweens(w, 1000);
  RunFrames(state, w);
}
BENCHMARK(BM_Timers10kAndTweens1k);

void BM_EmptyFrame(benchmark::State& state) {
  World w;
  RunFrames(state, w);
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

PARKING_BENCH_MAIN();
