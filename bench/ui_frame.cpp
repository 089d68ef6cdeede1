// Cost of the user interface per frame on the demo panel scene ("UiDemo", game content): laying
// out the canvases and building the draw list the renderer reads, and routing a tap through the
// event system; each as a share of a 16.7 ms frame.

#include <benchmark/benchmark.h>

#include "bench/BenchReport.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDrawList.h"

namespace {

std::unique_ptr<engine::Runtime> DemoScene() {
  engine::Log::SetConsole(false);
  engine::RuntimeOptions o;
  o.contentDir = PARKING_CONTENT_DIR;
  o.fixedFrameTime = 1.0 / 60.0;
  auto rt = std::make_unique<engine::Runtime>(o);
  engine::Screen::SetSize(450, 1000);
  rt->LoadSceneNow("UiDemo");
  rt->Step(2);
  return rt;
}

void BM_UiDrawList(benchmark::State& state) {
  auto rt = DemoScene();
  engine::ui::UiDrawList list;
  engine::ui::BuildUiDrawList(*rt, list);  // warm: glyphs rasterised once
  for (auto _ : state) {
    engine::ui::BuildUiDrawList(*rt, list);
    benchmark::DoNotOptimize(list.canvases.data());
  }
  state.counters["quads"] = static_cast<double>(list.QuadCount());
}
BENCHMARK(BM_UiDrawList);

void BM_UiTapRouting(benchmark::State& state) {
  auto rt = DemoScene();
  auto& es = rt->Service<engine::ui::EventSystem>();
  for (auto _ : state) {
    es.PointerDown({225, 500});
    es.PointerUp({225, 500});
    es.Process();
  }
}
BENCHMARK(BM_UiTapRouting);

}  // namespace

PARKING_BENCH_MAIN();
