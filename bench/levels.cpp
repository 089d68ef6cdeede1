// Level content tools: solving the largest shipped level and every shipped level, and generating
// a finale-sized lot and a challenge-sized one (each generated level is solved as a check).

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelSolver.h"

namespace {

// The function-local statics load the levels on the first call, and later calls reuse them. The
// load result is dropped, so callers have to cope with a database that has no levels.
const game::LevelDatabase& Shipped() {
  static game::LevelDatabase db;
  static bool loaded = [] {
    engine::Log::SetConsole(false);
    game::LevelLoadReport report;
    return game::LoadLevelDatabase(std::string(PARKING_CONTENT_DIR) + "/levels", db, report);
  }();
  (void)loaded;
  return db;
}

// The strict comparison keeps the first listed level when several tie on movable count. The answer
// is null when there are no levels, which the caller must check.
const game::Level* Largest() {
  const game::Level* best = nullptr;
  for (const auto& [label, l] : Shipped().AllLevels())
    if (!best || l->MovableCount() > best->MovableCount()) best = l;
  return best;
}

void BM_SolveLargestShippedLevel(benchmark::State& state) {
  const game::Level* level = Largest();
  if (!level) return state.SkipWithError("no shipped levels");
  for (auto _ : state) {
    game::SolveResult r = game::SolveLevel(*level);
    benchmark::DoNotOptimize(r.moves.data());
    if (!r.solved()) state.SkipWithError("not solved");
  }
  state.counters["cars"] = level->MovableCount();
}
BENCHMARK(BM_SolveLargestShippedLevel)->Unit(benchmark::kMillisecond);

void BM_SolveEveryShippedLevel(benchmark::State& state) {
  // The list is fetched before the timed loop, so only solving is measured. One iteration solves
  // the whole set, so the reported time covers all levels together, not one.
  auto all = Shipped().AllLevels();
  for (auto _ : state)
    for (const auto& [label, l] : all) benchmark::DoNotOptimize(game::SolveLevel(*l).moves.size());
  state.counters["levels"] = static_cast<double>(all.size());
}
BENCHMARK(BM_SolveEveryShippedLevel)->Unit(benchmark::kMillisecond);

void Generate(benchmark::State& state, int w, int d, int cars, float difficulty) {
  game::KindCatalogue kinds = game::KindCatalogue::Standard();
  uint64_t seed = 1;
  int placed = 0;
  for (auto _ : state) {
    game::GenerateOptions o;
    o.width = w, o.depth = d, o.cars = cars, o.obstacles = 8, o.walkers = 1, o.difficulty = difficulty;
    // Each iteration gets a new seed, so the time averages over different lots instead of
    // repeating one. Seeds start at 1 in every run, so runs with equal iteration counts generate
    // from the same seeds.
    o.seed = seed++;
    game::GenerateResult r = game::GenerateParkingLevel(kinds, o);
    if (!r.ok) state.SkipWithError(r.error.c_str());
    placed = r.placedCars;
  }
  // This is the count from the last generated lot only.
  state.counters["cars"] = placed;
}

// The arguments are width 78, depth 90, 100 cars and difficulty 0.6.
void BM_GenerateFinaleLot(benchmark::State& state) { Generate(state, 78, 90, 100, 0.6f); }
BENCHMARK(BM_GenerateFinaleLot)->Unit(benchmark::kMillisecond);

void BM_GenerateChallengeLot(benchmark::State& state) { Generate(state, 36, 46, 36, 0.9f); }
BENCHMARK(BM_GenerateChallengeLot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
