// Drawing the heaviest scene of the game (bench/HeaviestScene.h: the largest shipped lot started
// as a player starts it, every car swiped at once, the level-complete rain of 150 coins) through
// the game's camera, lights and HUD. The world is run until the rain fills the view, with the
// cars still under way, and then held still, so every iteration draws the same picture:
// the figures are the renderer's alone (collecting the frame, the GL calls and the GL work
// itself, waited for with glFinish).
//
// Reported per size, multisampling (msaa: samples asked for; 0 is the renderer's own choice for the
// size, which `samples` reports) and batching (batched:0 draws every mesh by itself, as before
// instancing): the share of a 16.7 ms frame, the milliseconds (wall clock, what a player waits),
// cpu_ms (the work of every thread: software GL spreads its pixels over all the cores it gets, so
// on a shared machine this is the steadier figure), and the draw calls of one frame (all of them,
// and the scene's, the shadow map's, the particles' and the UI's) with the triangles drawn.
//
//   taskset -c 2-14 ./build/test/bench/bench_render_heaviest
//   PARKING_BENCH_SHOTS=/tmp/heavy ./build/test/bench/bench_render_heaviest   (also writes PNGs,
//   batched and one by one, of the same still world)

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "backends/sdl_gl/GlRenderer.h"
#include "bench/BenchReport.h"
#include "bench/HeaviestScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

/// CPU time of the whole process (every GL thread too), in seconds.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

/// Frames from the swipes to the picture drawn: the rain fills the view, falling towards the lot,
/// and the cars that will bounce or leave still drive (a quarter of them; the rest have stopped
/// against each other within the first second).
constexpr int kFramesToPicture = 60;

/// The scene with an offscreen window of its size.
struct DrawnScene {
  std::unique_ptr<benchscene::HeaviestScene> scene;
  std::unique_ptr<engine::Window> window;
  std::string error;
  int carsMoving = 0;

  DrawnScene(int width, int height, int samples) {
    scene = std::make_unique<benchscene::HeaviestScene>(width, height);
    if (!scene->ok()) {
      error = scene->error();
      return;
    }
    engine::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.offscreen = true;
    // The renderer reads its multisampling when it is made (0: its own choice for the size).
    if (samples > 0) setenv("PARKING_MSAA", std::to_string(samples).c_str(), 1);
    window = engine::WindowFactory::Create(wo, error);
    unsetenv("PARKING_MSAA");
    if (!window) return;
    scene->Start();
    for (int f = 0; f < kFramesToPicture; ++f) scene->Frame();
    carsMoving = scene->CarsMoving();
    // Drawn twice: programs compiled, meshes and textures uploaded, buffers at their size.
    for (int i = 0; i < 2; ++i) window->renderer().Render(scene->runtime());
    glFinish();
  }
  ~DrawnScene() {
    scene.reset();
    window.reset();
  }
};

void BM_HeaviestSceneDraw(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1)), samples = int(state.range(2));
  const bool batched = state.range(3) != 0;
  DrawnScene drawn(w, h, samples);
  if (!drawn.scene->ok()) return state.SkipWithError(drawn.error.c_str());
  if (!drawn.window) return state.SkipWithError(("no GL: " + drawn.error).c_str());
  engine::Runtime& rt = drawn.scene->runtime();
  engine::Renderer& r = drawn.window->renderer();
  if (auto* gl = dynamic_cast<backends::sdl_gl::GlRenderer*>(&r)) gl->SetBatching(batched);
  r.Render(rt);
  glFinish();
  double seconds = 0;
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    r.Render(rt);
    glFinish();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double perFrame = seconds / static_cast<double>(state.iterations() ? state.iterations() : 1);
  benchreport::SetFrameShare(state, perFrame);
  state.counters["ms"] = perFrame * 1000.0;
  // All threads' work per frame: software GL spreads its pixels over every core it can get.
  state.counters["cpu_ms"] =
      (ProcessCpuSeconds() - cpu0) * 1000.0 / static_cast<double>(state.iterations() ? state.iterations() : 1);
  const engine::RenderStats s = r.stats();
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["scene_calls"] = s.sceneCalls;
  state.counters["shadow_calls"] = s.shadowCalls;
  state.counters["particle_calls"] = s.particleCalls;
  state.counters["ui_calls"] = s.uiCalls;
  state.counters["instances"] = s.instances;
  state.counters["triangles"] = double(s.triangles);
  state.counters["shadow_triangles"] = double(s.shadowTriangles);
  state.counters["samples"] = s.samples;
  state.counters["cars_moving"] = drawn.carsMoving;
  if (const char* dir = std::getenv("PARKING_BENCH_SHOTS")) {
    // The same still world drawn both ways, to be compared.
    const std::string stem = std::string(dir) + "/heaviest-" + std::to_string(w) + "x" + std::to_string(h) + "-msaa" +
                             std::to_string(samples);
    auto* gl = dynamic_cast<backends::sdl_gl::GlRenderer*>(&r);
    std::string error;
    for (bool on : {false, true}) {
      if (gl) gl->SetBatching(on);
      r.Render(rt);
      r.SaveScreenshot(stem + (on ? "" : "-one-by-one") + ".png", error);
    }
  }
}

}  // namespace

BENCHMARK(BM_HeaviestSceneDraw)
    ->ArgNames({"w", "h", "msaa", "batched"})
    ->Args({450, 1000, 4, 0})
    ->Args({450, 1000, 4, 1})
    ->Args({450, 1000, 1, 1})
    ->Args({450, 1000, 0, 1})
    ->Args({1080, 2400, 4, 0})
    ->Args({1080, 2400, 4, 1})
    ->Args({1080, 2400, 2, 1})
    ->Args({1080, 2400, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

PARKING_BENCH_MAIN()
