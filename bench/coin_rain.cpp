// Simulation cost of the level-complete coin rain on the largest shipped lot: 150 coins thrown
// down at once, falling on physics, bouncing on the floor, pulled to the panel's coin and
// gathered, as a share of a 16.7 ms frame (the goal is 2 % at most). Reported for the frames in
// which the coins fall and bounce, for the whole rain until the last coin is gathered, and the
// worst single frame.

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "bench/BenchReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenService.h"
#include "game/flow/CoinsRain.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "game/store/SkinStore.h"

namespace {

constexpr int kCoins = 150;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// A headless world on the game's content: the largest level's environment with its panel, a
/// camera at the game's height and the rain with its pool.
struct Rain {
  std::unique_ptr<engine::Runtime> rt;
  const game::Level* level = nullptr;
  game::EnvironmentController* env = nullptr;

  Rain() {
    engine::Log::SetConsole(false);
    engine::RuntimeOptions o;
    o.contentDir = PARKING_CONTENT_DIR;
    o.fixedFrameTime = 1.0 / 60.0;
    rt = std::make_unique<engine::Runtime>(o);
    rt->Service<game::SkinStore>();
    auto& db = rt->Service<game::LevelDatabaseService>().database;
    for (const auto& [label, l] : db.AllLevels())
      if (!level || l->size.x * l->size.y > level->size.x * level->size.y) level = l;
    game::LevelController::CurrentLevel = level;
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    camera->transform()->SetPosition({level->size.x / 2, 120, -10});
    if (engine::GameObject* e = rt->Instantiate("environments/Parking")) {
      env = e->GetComponent<game::EnvironmentController>();
      env->Init(*level, true);
      game::LevelController::Environment = env;
    }
    engine::GameObject::Create("CoinsRain")->AddComponent<game::CoinsRain>();
    rt->Step(2);
  }
  bool Done() const { return game::GameState::WinStage; }
  void Reset() {
    env->CloseWinPanel();
    game::GameState::WinStage = false;
    engine::TweenService::Get().KillAll();
    rt->Step(2);
  }
};

Rain& TheRain() {
  static Rain rain;
  return rain;
}

void BM_CoinRainFrame(benchmark::State& state) {
  Rain& rain = TheRain();
  if (!rain.level || !rain.env) return state.SkipWithError("no shipped level or environment");
  constexpr int kFallFrames = 60;     // the first second: thrown, falling, the first bounces
  constexpr int kMaxFrames = 8 * 60;  // a rain is gathered well within this
  // A first rain grows the pool to 150 coins and warms the physics bodies.
  rain.env->ShowWinPanel(*rain.level, kCoins);
  for (int f = 0; f < kMaxFrames && !rain.Done(); ++f) rain.rt->Frame();
  rain.Reset();

  double fall = 0, all = 0, worst = 0;
  long long fallFrames = 0, allFrames = 0, gathered = 0;
  for (auto _ : state) {
    rain.env->ShowWinPanel(*rain.level, kCoins);
    for (int f = 0; f < kMaxFrames && !rain.Done(); ++f) {
      double t0 = ThreadSeconds();
      rain.rt->Frame();
      double s = ThreadSeconds() - t0;
      if (f < kFallFrames) {
        fall += s;
        ++fallFrames;
      }
      all += s;
      ++allFrames;
      worst = s > worst ? s : worst;
    }
    gathered += rain.env->collectedAmount;
    state.PauseTiming();
    rain.Reset();
    state.ResumeTiming();
  }
  benchreport::SetFrameShare(state, fall / static_cast<double>(fallFrames ? fallFrames : 1));
  state.counters["whole_rain_share"] =
      all / static_cast<double>(allFrames ? allFrames : 1) / benchreport::kFrameSeconds;
  state.counters["worst_frame_share"] = worst / benchreport::kFrameSeconds;
  state.counters["frames_to_gather"] = static_cast<double>(allFrames) / static_cast<double>(state.iterations());
  state.counters["coins_gathered"] = static_cast<double>(gathered) / static_cast<double>(state.iterations());
  state.counters["lot_cells"] = rain.level->size.x * rain.level->size.y;
}
BENCHMARK(BM_CoinRainFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

PARKING_BENCH_MAIN()
