// The simulation frame of the heaviest scene (bench/HeaviestScene.h): the largest shipped lot in
// the real game scene, every car swiped at once and a 150-coin rain over it, headless. The goal
// is at most 2 % of a 16.7 ms frame on one core. Reported: the mean over the first two seconds
// (every car and coin in motion), the mean over the whole run until every car stands or has left
// and the last coin is gathered, the worst frame, and the heap allocations per frame of the warm
// runs (the first run grows the pools, lists and routine frames), Bullet's own included.
//
//   taskset -c 5 build/test/bench/bench_heaviest_scene

#include <benchmark/benchmark.h>

#include <ctime>

#include "bench/AllocationCounter.h"
#include "bench/BenchReport.h"
#include "bench/HeaviestScene.h"

namespace {

// Bullet's blocks come from the physics world's keeper (engine/physics/BulletHeap.h), which
// takes them from the heap with operator new: the counter sees every new one.

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

benchscene::HeaviestScene& TheScene() {
  static benchscene::HeaviestScene scene;
  return scene;
}

void BM_HeaviestSceneFrame(benchmark::State& state) {
  benchscene::HeaviestScene& scene = TheScene();
  if (!scene.ok()) return state.SkipWithError(scene.error().c_str());
  constexpr int kBusyFrames = 2 * 60;
  // A first run warms every pool, list and routine frame.
  scene.Start();
  for (int f = 0; f < benchscene::HeaviestScene::kMaxRunFrames && !scene.Settled(); ++f) scene.Frame();
  scene.Restore();

  double busy = 0, all = 0, worst = 0;
  long long busyFrames = 0, allFrames = 0, allocations = 0, settled = 0, left = 0;
  double lastRunAllocations = 0;
  benchalloc::AllocationWatch watch;
  for (auto _ : state) {
    scene.Start();
    long long runAllocations = 0;
    int f = 0;
    for (; f < benchscene::HeaviestScene::kMaxRunFrames && !scene.Settled(); ++f) {
      double t0 = ThreadSeconds();
      watch.Begin();
      scene.Frame();
      runAllocations += watch.End();
      double s = ThreadSeconds() - t0;
      if (f < kBusyFrames) {
        busy += s;
        ++busyFrames;
      }
      all += s;
      ++allFrames;
      worst = s > worst ? s : worst;
    }
    allocations += runAllocations;
    lastRunAllocations = static_cast<double>(runAllocations) / (f ? f : 1);
    if (scene.Settled()) ++settled;
    left += scene.level().MovableCount() - game::LevelObjectsSpawner::MovablesCount();
    state.PauseTiming();
    scene.Restore();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  benchreport::SetFrameShare(state, busy / static_cast<double>(busyFrames ? busyFrames : 1));
  state.counters["whole_run_share"] = all / static_cast<double>(allFrames ? allFrames : 1) / benchreport::kFrameSeconds;
  state.counters["worst_frame_share"] = worst / benchreport::kFrameSeconds;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(allFrames ? allFrames : 1);
  state.counters["allocs_per_frame_last_run"] = lastRunAllocations;
  state.counters["frames_per_run"] = static_cast<double>(allFrames) / runs;
  state.counters["runs_settled"] = static_cast<double>(settled);
  state.counters["cars"] = scene.level().MovableCount();
  state.counters["cars_left_per_run"] = static_cast<double>(left) / runs;
  state.counters["coins"] = benchscene::HeaviestScene::kRainCoins;
}
BENCHMARK(BM_HeaviestSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

PARKING_BENCH_MAIN()
