// Cost of one drawn frame of the demo scene on this machine's GL (software GL without a GPU):
// the game frame plus drawing, shadows, particles and UI, read back so the GPU work is counted.
// Reported as the share of a 16.7 ms frame (1.0 = exactly 60 frames a second).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

using namespace engine;

namespace {

struct DemoWorld {
  explicit DemoWorld(int w, int h) {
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
    WindowOptions wo;
    wo.width = w;
    wo.height = h;
    wo.offscreen = true;
    window = WindowFactory::Create(wo, error);
    if (!window) return;
    rt->LoadSceneNow(scene);
    rt->Service<Graphics>().SetRenderer(&window->renderer());
    rt->Step(5);  // shaders compiled, meshes uploaded
  }
  ~DemoWorld() {
    rt->Service<Graphics>().SetRenderer(nullptr);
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
  double total = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    world.rt->Frame();
    glFinish();
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  state.counters["ms_per_frame"] = total / double(frames);
  state.counters["share_of_16.7ms"] = total / double(frames) / 16.667;
}

}  // namespace

BENCHMARK(BM_DemoFrame)->Args({450, 1000})->Args({900, 2000})->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
