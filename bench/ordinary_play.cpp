// Heap allocations and cost of the frames of ordinary play on the largest lot: the player swipes
// one car at a time through the touch input (finger down on the car, a slide, finger up) in the
// order of the level's shortest solution, each once the car before has stopped or left and a
// short pause has passed, as a careful player does. Every swipe but the last is played (the
// level's end with its coin rain is the heaviest scene's, bench_heaviest_scene). The first
// playthrough warms the pools and lists; the figures are those of the second.
//
//   taskset -c 5 build/test/bench/bench_ordinary_play

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

#include "bench/AllocationCounter.h"
#include "bench/BenchReport.h"
#include "bench/HeaviestScene.h"
#include "game/level/tools/LevelSolver.h"

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Figures {
  long long frames = 0, allocations = 0, swipes = 0, left = 0, offScreen = 0;
  double seconds = 0, worst = 0;
};

// Plays every swipe of `moves` but the last; counts over the frames when `f` is given.
void Play(benchscene::HeaviestScene& scene, const std::vector<game::Swipe>& moves, Figures* f) {
  benchalloc::AllocationWatch watch;
  auto frame = [&] {
    double t0 = ThreadSeconds();
    if (f) watch.Begin();
    scene.Frame();
    if (!f) return;
    f->allocations += watch.End();
    double s = ThreadSeconds() - t0;
    f->seconds += s;
    f->worst = s > f->worst ? s : f->worst;
    ++f->frames;
  };
  const auto cars = scene.CarsInLevelOrder();
  for (size_t i = 0; i + 1 < moves.size(); ++i) {
    // Wait for the lot to come to rest (at most 5 s), then a player's pause of a fifth of a second.
    for (int w = 0; w < 300 && scene.CarsMoving() > 0; ++w) frame();
    for (int w = 0; w < 12; ++w) frame();
    game::MovableController* car = cars[static_cast<size_t>(moves[i].car)];
    // The solver's +1 is towards +x, or towards larger grid y: the near edge (-z).
    bool across = false;
    {
      const long yaw = ((std::lround(car->Data().angle) % 360) + 360) % 360;
      across = yaw == 90 || yaw == 270;
    }
    const bool alongPlus = across ? moves[i].dir > 0 : moves[i].dir < 0;
    double t0 = ThreadSeconds();
    if (f) watch.Begin();
    int n = scene.Swipe(car, alongPlus);
    if (n == 0) {
      // Below the screen's edge: the swipe goes to the car as the touch handler hands it over.
      car->TryMove(across ? engine::Vector2{alongPlus ? -120.0f : 120.0f, 0}
                          : engine::Vector2{0, alongPlus ? -120.0f : 120.0f});
      scene.Frame();
      n = 1;
      if (f) ++f->offScreen;
    }
    if (f) {
      f->allocations += watch.End();
      f->seconds += ThreadSeconds() - t0;
      f->frames += n;
      ++f->swipes;
    }
  }
  for (int w = 0; w < 300 && scene.CarsMoving() > 0; ++w) frame();
  if (f) f->left = scene.level().MovableCount() - game::LevelObjectsSpawner::MovablesCount();
}

void BM_OrdinaryPlayFrame(benchmark::State& state) {
  static benchscene::HeaviestScene scene;
  if (!scene.ok()) return state.SkipWithError(scene.error().c_str());
  const game::SolveResult solution = game::SolveLevel(scene.level());
  if (!solution.solved()) return state.SkipWithError("the largest lot was not solved");
  Play(scene, solution.moves, nullptr);
  scene.Restore();
  Figures f;
  for (auto _ : state) {
    Play(scene, solution.moves, &f);
    state.PauseTiming();
    scene.Restore();
    state.ResumeTiming();
  }
  const double frames = static_cast<double>(f.frames ? f.frames : 1);
  benchreport::SetFrameShare(state, f.seconds / frames);
  state.counters["worst_frame_share"] = f.worst / benchreport::kFrameSeconds;
  state.counters["allocs_per_frame"] = static_cast<double>(f.allocations) / frames;
  state.counters["allocations"] = static_cast<double>(f.allocations);
  state.counters["frames"] = static_cast<double>(f.frames);
  state.counters["swipes"] = static_cast<double>(f.swipes);
  state.counters["swipes_below_screen"] = static_cast<double>(f.offScreen);
  state.counters["cars_left"] = static_cast<double>(f.left) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OrdinaryPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

PARKING_BENCH_MAIN()
