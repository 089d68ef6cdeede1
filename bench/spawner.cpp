// Frame cost of the level objects on the largest shipped level (the most cars): the frame that
// builds the whole level at once from warm pools, and the frames of its staggered show
// animation (cars, obstacles and walkers bouncing in), as shares of a 16.7 ms frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/BenchReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenService.h"
#include "game/flow/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/level/LevelPoolHandler.h"
#include "game/parking/MovementController.h"
#include "game/store/SkinStore.h"

namespace {

using Clock = std::chrono::steady_clock;
using game::LevelObjectsSpawner;

/// A headless world on the game's content with the largest level current and warm pools.
struct World {
  std::unique_ptr<engine::Runtime> rt;
  const game::Level* level = nullptr;
  LevelObjectsSpawner* host = nullptr;

  World() {
    engine::Log::SetConsole(false);
    engine::RuntimeOptions o;
    o.contentDir = PARKING_CONTENT_DIR;
    o.fixedFrameTime = 1.0 / 60.0;
    rt = std::make_unique<engine::Runtime>(o);
    rt->Service<game::SkinStore>();
    auto& db = rt->Service<game::LevelDatabaseService>().database;
    for (const auto& [label, l] : db.AllLevels())
      if (!level || l->MovableCount() > level->MovableCount()) level = l;
    game::LevelController::CurrentLevel = level;
    host = engine::GameObject::Create("LevelObjectsSpawner")->AddComponent<LevelObjectsSpawner>();
    game::LevelPoolHandler::InitPools();
    Build();  // every pool grows to what the level needs
    rt->Step(3);
    Clear();
  }
  void Build() {
    LevelObjectsSpawner::SpawnObstacles(true);
    host->StartCoroutine(LevelObjectsSpawner::SpawnCars(true));
    LevelObjectsSpawner::SpawnMovements();
  }
  void Clear() {
    for (auto* w : LevelObjectsSpawner::movements) w->Disable();
    game::LevelPoolHandler::ReturnEverythingToPool();
    LevelObjectsSpawner::movables.clear();
    LevelObjectsSpawner::obstacles.clear();
    LevelObjectsSpawner::movements.clear();
    engine::TweenService::Get().KillAll();
    host->StopAllCoroutines();
    rt->Frame();
  }
};

World& TheWorld() {
  static World w;
  return w;
}

void BM_BuildLargestLevelFrame(benchmark::State& state) {
  World& w = TheWorld();
  if (!w.level) return state.SkipWithError("no shipped levels");
  double spent = 0;
  int n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    w.Build();
    w.rt->Frame();
    spent += std::chrono::duration<double>(Clock::now() - t0).count();
    ++n;
    state.PauseTiming();
    w.Clear();
    state.ResumeTiming();
  }
  benchreport::SetFrameShare(state, spent / n);
  state.counters["cars"] = w.level->MovableCount();
  state.counters["obstacles"] = w.level->ObstaclesCount();
  state.counters["walkers"] = w.level->MovementCount();
}
BENCHMARK(BM_BuildLargestLevelFrame)->Unit(benchmark::kMillisecond);

void BM_ShowAnimationFrame(benchmark::State& state) {
  World& w = TheWorld();
  if (!w.level) return state.SkipWithError("no shipped levels");
  // Until the last car stands: a step per car, the bounce and the settle.
  const int frames = static_cast<int>((0.016 * w.level->MovableCount() + 1.2) * 60);
  double spent = 0, worst = 0;
  long total = 0;
  for (auto _ : state) {
    w.host->StartCoroutine(LevelObjectsSpawner::SpawnBounceCars());
    w.host->StartCoroutine(LevelObjectsSpawner::SpawnBounceObstacles());
    w.host->StartCoroutine(LevelObjectsSpawner::SpawnBounceMovement());
    for (int f = 0; f < frames; ++f) {
      auto t0 = Clock::now();
      w.rt->Frame();
      double s = std::chrono::duration<double>(Clock::now() - t0).count();
      spent += s;
      worst = s > worst ? s : worst;
      ++total;
    }
    state.PauseTiming();
    w.Clear();
    state.ResumeTiming();
  }
  benchreport::SetFrameShare(state, spent / static_cast<double>(total));
  state.counters["worst_frame_share"] = worst / benchreport::kFrameSeconds;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ShowAnimationFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

PARKING_BENCH_MAIN()
