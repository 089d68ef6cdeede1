// Resident memory of the game (headless, driven) while a player plays a main series: the real
// program from a fresh data folder through the consent, the loading screen and the menu, then the
// four levels of the series to its win screen, on the day whose series ends on the largest
// shipped lot (main-3-6, 100 cars). Reported in MB (10^6 bytes): the peak (VmHWM), what stays
// resident at the end (VmRSS), and the peak over the goal of 100 MB.
//
//   taskset -c 5 build/test/bench/bench_main_series_memory

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/BenchReport.h"
#include "tests/e2e/bot/PlayBot.h"
#include "tests/support/TestSupport.h"

namespace {

long StatusKiB(int pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return -1;
}

void BM_MainSeriesResidentMemory(benchmark::State& state) {
  double peakMB = 0, endMB = 0, bootMB = 0;
  int levels = 0;
  for (auto _ : state) {
    testsupport::TempDir data;
    // 2026-12-30: the day on which the series' last position picks main-3-6.
    e2e::PlayBot bot({data.str(), 1, "2026-12-30T10:00:00Z", {"--dev", "VideoSeconds=1"}});
    if (!bot.Boot()) return state.SkipWithError("the game did not reach its menu");
    bootMB = static_cast<double>(StatusKiB(bot.Pid(), "VmRSS")) * 1024 / 1e6;
    if (!bot.StartFromMenu(e2e::GameType::Main, 0)) return state.SkipWithError("no main game started");
    const e2e::PlayReport play = bot.Play(e2e::GameType::Main, e2e::Goal::Win);
    if (play.outcome != e2e::Outcome::Won) return state.SkipWithError("the main series was not won");
    levels = play.levels;
    peakMB = static_cast<double>(StatusKiB(bot.Pid(), "VmHWM")) * 1024 / 1e6;
    endMB = static_cast<double>(StatusKiB(bot.Pid(), "VmRSS")) * 1024 / 1e6;
    std::string names;
    for (const std::string& n : play.levelNames) names += (names.empty() ? "" : " ") + n;
    state.SetLabel(names);
  }
  state.counters["peak_MB"] = peakMB;
  state.counters["end_MB"] = endMB;
  state.counters["menu_MB"] = bootMB;
  state.counters["goal_share"] = peakMB / 100.0;
  state.counters["levels"] = levels;
}
BENCHMARK(BM_MainSeriesResidentMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

PARKING_BENCH_MAIN()
