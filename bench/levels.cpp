// Level content tools: the solver on generated lots of 100 and 200 cars with 2, 6 and 10 rings
// (goal: at most 50 ms each, shortest proved) and its peak heap memory, the generator on the same
// lots, and solving the shipped levels.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <map>
#include <new>

#include "bench/BenchReport.h"
#include "engine/core/Log.h"
#include "game/level/LevelDatabase.h"
#include "game/level/tools/LevelGenerator.h"
#include "game/level/tools/LevelSolver.h"

// The heap in use and its high-water mark, kept by the replaced allocation functions.
namespace heap {
inline long long g_inUse = 0;
inline long long g_peak = 0;
inline void Took(void* p) {
  if (!p) return;
  g_inUse += static_cast<long long>(malloc_usable_size(p));
  if (g_inUse > g_peak) g_peak = g_inUse;
}
inline void Gave(void* p) {
  if (p) g_inUse -= static_cast<long long>(malloc_usable_size(p));
}
/// Starts a new high-water mark from what is in use now; answers that level.
inline long long Mark() { return g_peak = g_inUse; }
}  // namespace heap

void* operator new(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  heap::Took(p);
  return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  void* p = std::malloc(n ? n : 1);
  heap::Took(p);
  return p;
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// The replaced operators pair malloc with free; GCC 12 cannot see through the replacement.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept {
  heap::Gave(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

struct Lot {
  int w, d, cars, rings;
};

/// The lot the benchmarks share for a number of cars and rings (made once).
const game::GenerateResult& Generated(const Lot& lot) {
  static game::KindCatalogue kinds = game::KindCatalogue::Standard();
  static std::map<std::tuple<int, int>, game::GenerateResult> made;
  auto key = std::make_tuple(lot.cars, lot.rings);
  auto it = made.find(key);
  if (it == made.end()) {
    game::GenerateOptions o;
    o.width = lot.w, o.depth = lot.d, o.cars = lot.cars, o.rings = lot.rings, o.obstacles = 8, o.difficulty = 0.6f;
    o.seed = 1;
    it = made.emplace(key, game::GenerateParkingLevel(kinds, o)).first;
  }
  return it->second;
}

Lot LotFor(benchmark::State& state) {
  int cars = static_cast<int>(state.range(0)), rings = static_cast<int>(state.range(1));
  return cars <= 100 ? Lot{110, 110, cars, rings} : Lot{200, 200, cars, rings};
}

void BM_Solve(benchmark::State& state) {
  const game::GenerateResult& g = Generated(LotFor(state));
  if (!g.ok) return state.SkipWithError(g.error.c_str());
  game::SolveResult r;
  long long peak = 0;
  for (auto _ : state) {
    long long base = heap::Mark();
    r = game::SolveLevel(g.level);
    peak = std::max(peak, heap::g_peak - base);
    benchmark::DoNotOptimize(r.moves.data());
  }
  if (!r.solved()) return state.SkipWithError("not solved");
  state.counters["ms"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["cars"] = g.placedCars;
  state.counters["rings"] = g.placedRings;
  state.counters["swipes"] = r.length();
  state.counters["proved"] = r.optimal ? 1 : 0;
  state.counters["nodes"] = static_cast<double>(r.nodes);
  state.counters["peak_kB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_Solve)->ArgsProduct({{100, 200}, {2, 6, 10}})->ArgNames({"cars", "rings"})->Unit(benchmark::kMillisecond);

void BM_Generate(benchmark::State& state) {
  Lot lot = LotFor(state);
  game::KindCatalogue kinds = game::KindCatalogue::Standard();
  uint64_t seed = 1;
  game::GenerateResult r;
  long long peak = 0;
  for (auto _ : state) {
    game::GenerateOptions o;
    o.width = lot.w, o.depth = lot.d, o.cars = lot.cars, o.rings = lot.rings, o.obstacles = 8, o.difficulty = 0.6f;
    o.seed = seed++;
    long long base = heap::Mark();
    r = game::GenerateParkingLevel(kinds, o);
    peak = std::max(peak, heap::g_peak - base);
    if (!r.ok) return state.SkipWithError(r.error.c_str());
  }
  state.counters["ms"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["cars"] = r.placedCars;
  state.counters["rings"] = r.placedRings;
  state.counters["peak_kB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_Generate)
    ->ArgsProduct({{100, 200}, {2, 6, 10}})
    ->ArgNames({"cars", "rings"})
    ->Unit(benchmark::kMillisecond);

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

void BM_SolveEveryShippedLevel(benchmark::State& state) {
  // The list is fetched before the timed loop, so only solving is measured. One iteration solves
  // the whole set, so the reported time covers all levels together, not one.
  auto all = Shipped().AllLevels();
  for (auto _ : state)
    for (const auto& [label, l] : all) benchmark::DoNotOptimize(game::SolveLevel(*l).moves.size());
  state.counters["levels"] = static_cast<double>(all.size());
}
BENCHMARK(BM_SolveEveryShippedLevel)->Unit(benchmark::kMillisecond);

// The largest shipped level (the most cars; the larger lot on a tie), solved and proved
// shortest as the game's tools do it. The goal is at most 50 ms; goal_share is the time over 50 ms.
void BM_SolveLargestShippedLevel(benchmark::State& state) {
  const game::Level* largest = nullptr;
  for (const auto& [label, l] : Shipped().AllLevels())
    if (!largest || l->MovableCount() > largest->MovableCount() ||
        (l->MovableCount() == largest->MovableCount() && l->size.x * l->size.y > largest->size.x * largest->size.y))
      largest = l;
  if (!largest) return state.SkipWithError("no shipped levels");
  game::SolveResult r;
  for (auto _ : state) {
    r = game::SolveLevel(*largest);
    benchmark::DoNotOptimize(r.moves.data());
  }
  if (!r.solved()) return state.SkipWithError("the largest shipped level was not solved");
  state.counters["ms"] = benchmark::Counter(static_cast<double>(state.iterations()) / 1000.0,
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["goal_share"] = benchmark::Counter(static_cast<double>(state.iterations()) / 20.0,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["cars"] = largest->MovableCount();
  state.counters["swipes"] = r.length();
  state.counters["proved"] = r.optimal ? 1 : 0;
}
BENCHMARK(BM_SolveLargestShippedLevel)->Unit(benchmark::kMillisecond);

}  // namespace

PARKING_BENCH_MAIN();
