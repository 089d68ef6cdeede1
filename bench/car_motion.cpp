// Simulation cost of the cars on the largest shipped level (the most cars) when every car is
// set moving at once: the motion steps, the contacts and bounces, the shakes, the road entries
// and the exit routes, as a share of a 16.7 ms frame, and the heap allocations per frame once
// the level has run once (the pools, routines and tweens are warm).

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "bench/AllocationCounter.h"
#include "bench/BenchReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/pool/PoolManager.h"
#include "engine/tween/TweenService.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/level/LevelPoolHandler.h"
#include "game/parking/MovableController.h"
#include "game/parking/MovementController.h"
#include "game/store/SkinStore.h"

namespace {

using game::LevelObjectsSpawner;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// A headless world on the game's content: the largest level on its environment, warm pools.
struct Lot {
  std::unique_ptr<engine::Runtime> rt;
  const game::Level* level = nullptr;
  LevelObjectsSpawner* host = nullptr;

  Lot() {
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
    if (engine::GameObject* env = rt->Instantiate("environments/Parking")) {
      auto* controller = env->GetComponent<game::EnvironmentController>();
      controller->Init(*level, true);
      game::LevelController::Environment = controller;
    }
    // The finish of the level is the game controller's; this world has none.
    game::LevelController::isFinish = true;
    host = engine::GameObject::Create("LevelObjectsSpawner")->AddComponent<LevelObjectsSpawner>();
    game::LevelPoolHandler::InitPools();
  }
  void Build() {
    LevelObjectsSpawner::SpawnObstacles(true);
    host->StartCoroutine(LevelObjectsSpawner::SpawnCars(true));
    rt->Step(2);
    for (game::MovableController* car : LevelObjectsSpawner::movables) car->SetIsActive(true);
    game::GameState::curStepRemain = 100000;
    game::GameState::remainingCars = level->MovableCount();
  }
  void SetAllMoving() {
    // Every car forwards: finger up for the cars along z, right for those across.
    for (game::MovableController* car : LevelObjectsSpawner::movables) car->TryMove({0, 0});
  }
  void Clear() {
    for (auto* car : LevelObjectsSpawner::movables) car->Disable();
    game::LevelPoolHandler::ReturnEverythingToPool();
    LevelObjectsSpawner::movables.clear();
    LevelObjectsSpawner::obstacles.clear();
    LevelObjectsSpawner::movements.clear();
    engine::TweenService::Get().KillAll();
    // The coins still rising when the tweens were killed would never be hidden: in the game
    // their tween ends and hides them, so they go back to their pool here.
    if (engine::GameObjectPool* coins = engine::PoolManager::Get().GetPool("CarCoin")) coins->ReturnAll();
    host->StopAllCoroutines();
    rt->Frame();
  }
};

Lot& TheLot() {
  static Lot lot;
  return lot;
}

// One run: every car set moving, then two seconds of frames (most cars bounce or reach their
// road and start their exit in that time).
void BM_AllCarsMovingFrame(benchmark::State& state) {
  Lot& lot = TheLot();
  if (!lot.level) return state.SkipWithError("no shipped levels");
  constexpr int kFrames = 120;
  // A first run warms the pools, the routine frames and the tween records.
  lot.Build();
  lot.SetAllMoving();
  lot.rt->Step(kFrames);
  lot.Clear();

  double spent = 0, worst = 0;
  long long allocations = 0, frames = 0, lateAllocations = 0, lateFrames = 0;
  benchalloc::AllocationWatch watch;
  for (auto _ : state) {
    state.PauseTiming();
    lot.Build();
    lot.SetAllMoving();
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) {
      double t0 = ThreadSeconds();
      watch.Begin();
      lot.rt->Frame();
      long long a = watch.End();
      allocations += a;
      if (f >= kFrames - 30) {
        lateAllocations += a;
        ++lateFrames;
      }
      double s = ThreadSeconds() - t0;
      spent += s;
      worst = s > worst ? s : worst;
      ++frames;
    }
    state.PauseTiming();
    lot.Clear();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(frames ? frames : 1);
  benchreport::SetFrameShare(state, spent / n);
  state.counters["worst_frame_share"] = worst / benchreport::kFrameSeconds;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  // The last half second: the cars that still move drive along their roads, the rest stand.
  state.counters["allocs_per_late_frame"] =
      static_cast<double>(lateAllocations) / static_cast<double>(lateFrames ? lateFrames : 1);
  state.counters["cars"] = lot.level->MovableCount();
}
BENCHMARK(BM_AllCarsMovingFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

PARKING_BENCH_MAIN()
