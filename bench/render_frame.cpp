// Cost of one frame of the demo scene: drawn on this machine's GL (software GL without a GPU),
// the game frame plus drawing, shadows, particles and UI, read back so the GPU work is counted;
// and the game frame alone, as the headless build runs it. Reported as the share of a 16.7 ms
// frame (1.0 = exactly 60 frames a second), with the heap allocations of a warm frame.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchReport.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

// Ten seconds of play: the coin rain has made all its coins, every animator has entered its
// states, every pool and list is at its size.
constexpr int kWarmFrames = 600;

struct DemoWorld {
  explicit DemoWorld(int w, int h, bool drawn = true) {
    Log::SetConsole(false);
    RuntimeOptions o;
    o.fixedFrameTime = 1.0 / 60.0;
    // The game's demo scene once it exists, else the render check scene of the tests.
    std::string scene = "Demo";
    if (!std::filesystem::exists(o.contentDir + "/scenes/Demo.json")) {
      o.contentDir = std::string(PARKING_SOURCE_DIR) + "/tests/fixtures/content";
      scene = "RenderDemo";
    }
    rt = std::make_unique<Runtime>(o);
    Screen::SetSize(w, h);
    if (!drawn) {
      rt->LoadSceneNow(scene);
      rt->Step(kWarmFrames);
      return;
    }
    WindowOptions wo;
    wo.width = w;
    wo.height = h;
    wo.offscreen = true;
    window = WindowFactory::Create(wo, error);
    if (!window) return;
    rt->LoadSceneNow(scene);
    rt->Step(kWarmFrames);
    rt->Service<Graphics>().SetRenderer(&window->renderer());
    rt->Step(5);  // shaders compiled, meshes uploaded
  }
  ~DemoWorld() {
    if (window) rt->Service<Graphics>().SetRenderer(nullptr);
    rt.reset();
    window.reset();
  }
  std::unique_ptr<Runtime> rt;
  std::unique_ptr<Window> window;
  std::string error;
};

void BM_DemoFrame(benchmark::State& state) {
  DemoWorld world(int(state.range(0)), int(state.range(1)));
  if (!world.window) {
    state.SkipWithError(("no GL: " + world.error).c_str());
    return;
  }
  long long allocations = 0;
  int64_t frames = 0;
  benchalloc::AllocationWatch watch;
  for (auto _ : state) {
    watch.Begin();
    world.rt->Frame();
    allocations += watch.End();
    glFinish();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
}

void BM_DemoFrameHeadless(benchmark::State& state) {
  DemoWorld world(450, 1000, false);
  long long allocations = 0;
  int64_t frames = 0;
  benchalloc::AllocationWatch watch;
  for (auto _ : state) {
    watch.Begin();
    world.rt->Frame();
    allocations += watch.End();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames ? frames : 1);
}

}  // namespace

BENCHMARK(BM_DemoFrame)->Args({450, 1000})->Args({900, 2000})->MinTime(2.0);
BENCHMARK(BM_DemoFrameHeadless);

PARKING_BENCH_MAIN();
