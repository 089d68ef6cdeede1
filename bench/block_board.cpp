// Dealing and showing the 10 x 12 block board: the work the board does to deal board 1, fill
// (or reuse) its piece pool and run the appearing sequence until every piece stands and drags
// are taken. The sequence waits 16 ms a piece by design (about two seconds for 120 pieces); the
// figures count only the work inside its frames, summed, apart from those waits. The goal is at
// most 50 ms of work in all. Also the deal alone and one refresh with the dead-end search.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/BenchReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenService.h"
#include "game/block/BlockBoard.h"
#include "game/block/Block_LevelController.h"
#include "game/block/blockControl.h"
#include "game/flow/GameController.h"
#include "game/flow/TimerManager.h"
#include "game/level/LevelDatabase.h"
#include "game/level/SkinCatalogue.h"

namespace {

using Clock = std::chrono::steady_clock;
using game::Block_LevelController;

/// A headless world on the game's content with the block board and nothing else.
struct World {
  std::unique_ptr<engine::Runtime> rt;
  Block_LevelController* board = nullptr;

  World() {
    engine::Log::SetConsole(false);
    engine::RuntimeOptions o;
    o.contentDir = PARKING_CONTENT_DIR;
    o.fixedFrameTime = 1.0 / 60.0;
    rt = std::make_unique<engine::Runtime>(o);
    rt->Service<game::LevelDatabaseService>();
    engine::GameObject::Create("TimerManager")->AddComponent<game::TimerManager>();
    board = engine::GameObject::Create("BlockBoard")->AddComponent<Block_LevelController>();
    game::GameController::levelType = game::LevelType::block;
    game::LevelContext::levelType = [] { return game::GameController::levelType; };
    rt->Frame();
  }
  /// Runs frames until board 1 takes drags; answers the seconds of work inside them.
  double BuildBoardOne() {
    auto t0 = Clock::now();
    board->LevelID = 1;
    board->initLevel();
    double work = std::chrono::duration<double>(Clock::now() - t0).count();
    for (int f = 0; f < 600 && !Block_LevelController::IsCanMouse; ++f) {
      auto t1 = Clock::now();
      rt->Frame();
      work += std::chrono::duration<double>(Clock::now() - t1).count();
    }
    return work;
  }
  void Hide() {
    for (auto* piece : board->blockObjGroup) piece->gameObject()->SetActive(false);
    engine::TweenService::Get().KillAll();
    Block_LevelController::IsCanMouse = false;
    rt->Frame();
  }
};

void BM_DealAndShowBoardOne(benchmark::State& state) {
  const bool cold = state.range(0) == 1;
  double spent = 0;
  int n = 0, pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A cold build makes its 120 pieces; a warm one reuses the pool of the last board.
    static std::unique_ptr<World> warm;
    std::unique_ptr<World> fresh;
    World* w = nullptr;
    if (cold) {
      fresh = std::make_unique<World>();
      w = fresh.get();
    } else {
      if (!warm) {
        warm = std::make_unique<World>();
        warm->BuildBoardOne();
        warm->Hide();
      }
      w = warm.get();
    }
    state.ResumeTiming();
    spent += w->BuildBoardOne();
    pieces = w->board->PiecesInPlay();
    ++n;
    state.PauseTiming();
    w->Hide();
    fresh.reset();
    state.ResumeTiming();
  }
  benchreport::SetFrameShare(state, spent / n);
  state.counters["work_ms"] = spent / n * 1000.0;
  state.counters["share_of_50ms_goal"] = spent / n / 0.050;
  state.counters["pieces"] = pieces;
}
BENCHMARK(BM_DealAndShowBoardOne)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DealOnly(benchmark::State& state) {
  engine::Random::InitState(1);
  for (auto _ : state) {
    game::BlockBoard b = game::BlockBoard::Deal(10, 12, [](int lo, int hi) { return engine::Random::Range(lo, hi); });
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_DealOnly)->Unit(benchmark::kMicrosecond);

void BM_DeadEndSearch(benchmark::State& state) {
  engine::Random::InitState(2);
  game::BlockBoard b = game::BlockBoard::Deal(10, 12, [](int lo, int hi) { return engine::Random::Range(lo, hi); });
  for (int i = 0; i < 40; ++i) b.Set(engine::Random::Range(0, 10), engine::Random::Range(0, 12), -1);
  for (auto _ : state) benchmark::DoNotOptimize(b.JudgeEsitClear());
  state.counters["cars"] = b.Count();
}
BENCHMARK(BM_DeadEndSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

PARKING_BENCH_MAIN()
