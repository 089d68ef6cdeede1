#pragma once
// How every benchmark here reports: the cost of one iteration as a share of a 16.7 ms frame,
// printed as a plain fraction (0.0034 is a third of a percent of the frame; 1.0 is the whole
// frame), and each counter as a plain number. A benchmark that times only part of its
// iteration sets the share itself with SetFrameShare; otherwise the wall time per iteration is
// used. End a bench file with PARKING_BENCH_MAIN() instead of BENCHMARK_MAIN().
//
// --benchmark_out=<file> still writes the library's JSON with every figure.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace benchreport {

/// One frame at 60 frames a second.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr const char* kShare = "share_of_16.7ms";

/// Records the cost of one iteration (seconds of the timed part) as the frame share.
inline void SetFrameShare(benchmark::State& state, double secondsPerIteration) {
  state.counters[kShare] = secondsPerIteration / kFrameSeconds;
}

/// A number as plain digits, three significant ones for small values: 0.0034, 0.000512, 12.5.
inline std::string Plain(double v) {
  if (!std::isfinite(v)) return v != v ? "nan" : (v > 0 ? "inf" : "-inf");
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", v);
    return b;
  }
  double a = std::fabs(v);
  // Small shares keep three significant digits, and at least four decimals.
  int decimals = a >= 100 ? 1 : a >= 1 ? 3 : std::max(4, std::min(12, 2 - static_cast<int>(std::floor(std::log10(a)))));
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

class FrameShareReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override {
    std::printf("%d x %d MHz CPU; figures are shares of a 16.7 ms frame\n", context.cpu_info.num_cpus,
                static_cast<int>(context.cpu_info.cycles_per_second / 1e6));
    return true;
  }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      std::string line = run.benchmark_name();
      if (run.error_occurred) {
        std::printf("%s  skipped: %s\n", line.c_str(), run.error_message.c_str());
        continue;
      }
      if (run.run_type == Run::RT_Aggregate && run.aggregate_unit == benchmark::kPercentage) {
        std::printf("%s  %s\n", line.c_str(), Plain(run.real_accumulated_time).c_str());
        continue;
      }
      double share = 0;
      auto it = run.counters.find(kShare);
      if (it != run.counters.end()) {
        share = it->second.value;
      } else if (run.iterations > 0) {
        share = run.real_accumulated_time / static_cast<double>(run.iterations) / kFrameSeconds;
      }
      line += "  " + std::string(kShare) + "=" + Plain(share);
      for (const auto& [name, counter] : run.counters)
        if (name != kShare) line += "  " + name + "=" + Plain(counter.value);
      line += "  iterations=" + std::to_string(run.iterations);
      if (!run.report_label.empty()) line += "  (" + run.report_label + ")";
      std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
  }
};

inline int Main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FrameShareReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchreport

#define PARKING_BENCH_MAIN() \
  int main(int argc, char** argv) { return benchreport::Main(argc, argv); }
