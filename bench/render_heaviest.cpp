// Drawing the heaviest scene of the game: the largest shipped lot with every car set moving (their
// exhaust smoke on), the obstacles, and the level-complete coin rain of 150 coins falling over the lot, seen
// through the game's camera with the game's lights. The world is run until the rain has fallen into
// the view and the cars are under way, and then held still, so every iteration draws the same picture: the figures are
// the renderer's alone (collecting the frame, the GL calls, and the GL work itself, waited for with glFinish).
//
// Reported per size, multisampling (msaa: samples asked for; 0 is the renderer's own choice for the
// size, which `samples` reports) and batching (batched:0 draws every mesh by itself, as before
// instancing): the share of a 16.7 ms frame, the milliseconds (wall clock, what a player waits),
// cpu_ms (the work of every thread: software GL spreads its pixels over all the cores it gets, so
// on a shared machine this is the steadier figure), and the draw calls of one frame (all of them,
// and the scene's, the shadow map's, the particles' and the UI's) with the triangles drawn.
//
//   taskset -c 2-14 ./build/test/bench/bench_render_heaviest
//   PARKING_BENCH_SHOTS=/tmp/heavy ./build/test/bench/bench_render_heaviest   (also writes PNGs)

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "backends/sdl_gl/GlRenderer.h"
#include "bench/BenchReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/camera/CameraController.h"
#include "game/flow/CoinsRain.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/level/LevelPoolHandler.h"
#include "game/parking/MovableController.h"
#include "game/store/SkinStore.h"

namespace {

using game::LevelObjectsSpawner;

/// CPU time of the whole process (every GL thread too), in seconds.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

constexpr int kCoins = 150;

/// The scene, built once per size (the window's surface has that size).
struct HeavyScene {
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<engine::Window> window;
  const game::Level* level = nullptr;
  std::string error;
  int cars = 0;

  HeavyScene(int width, int height, int samples) {
    engine::Log::SetConsole(false);
    // The renderer reads its multisampling when it is made (0: its own choice for the size).
    if (samples > 0) setenv("PARKING_MSAA", std::to_string(samples).c_str(), 1);
    engine::RuntimeOptions o;
    o.contentDir = PARKING_CONTENT_DIR;
    o.fixedFrameTime = 1.0 / 60.0;
    rt = std::make_unique<engine::Runtime>(o);
    engine::Screen::SetSize(width, height);
    engine::WindowOptions wo;
    wo.width = width;
    wo.height = height;
    wo.offscreen = true;
    window = engine::WindowFactory::Create(wo, error);
    unsetenv("PARKING_MSAA");
    if (!window) return;

    rt->Service<game::SkinStore>();
    auto& db = rt->Service<game::LevelDatabaseService>().database;
    for (const auto& [label, l] : db.AllLevels())
      if (!level || l->MovableCount() > level->MovableCount()) level = l;
    if (!level) {
      error = "no shipped levels";
      return;
    }
    game::LevelController::CurrentLevel = level;
    // The game scene's camera and lights.
    rt->InstantiateJson({{"name", "Main Camera"},
                         {"tag", "MainCamera"},
                         {"transform", {{"position", {7.5, 43.4, -22.9}}, {"euler", {55, 0, 0}}}},
                         {"components",
                          {{{"type", "Camera"},
                            {"fieldOfView", 50},
                            {"nearClipPlane", 0.5},
                            {"farClipPlane", 400},
                            {"backgroundColor", "#A8DBFFFF"}},
                           {{"type", "CameraController"}}}}},
                        nullptr, "render_heaviest");
    rt->Instantiate("LightFrame");
    if (engine::GameObject* env = rt->Instantiate("environments/Parking")) {
      auto* controller = env->GetComponent<game::EnvironmentController>();
      controller->Init(*level, false);
      game::LevelController::Environment = controller;
    }
    game::LevelController::isFinish = true;  // the finish is the game controller's; none here
    auto* host = engine::GameObject::Create("LevelObjectsSpawner")->AddComponent<LevelObjectsSpawner>();
    engine::GameObject::Create("CoinsRain")->AddComponent<game::CoinsRain>();
    game::LevelPoolHandler::InitPools();
    LevelObjectsSpawner::SpawnObstacles(true);
    host->StartCoroutine(LevelObjectsSpawner::SpawnCars(true));
    rt->Step(2);
    if (auto* cam = game::CameraController::Instance()) {
      cam->Init(*level);
      cam->ChangeAngleToGamePosition(*level);
    }
    rt->Step(90);  // the camera has glided to the game view
    for (game::MovableController* car : LevelObjectsSpawner::movables) car->SetIsActive(true);
    game::GameState::curStepRemain = 100000;
    game::GameState::remainingCars = level->MovableCount();
    game::LevelController::Environment->ShowWinPanel(*level, kCoins);
    rt->Step(150);  // the coins, thrown from above the view, have fallen into it
    for (game::MovableController* car : LevelObjectsSpawner::movables) car->TryMove({0, 0});
    cars = static_cast<int>(LevelObjectsSpawner::movables.size());
    rt->Step(20);  // every car under way
    // Drawn twice: programs compiled, meshes and textures uploaded, buffers at their size.
    window->renderer().Render(*rt);
    window->renderer().Render(*rt);
    glFinish();
  }
  ~HeavyScene() {
    rt.reset();
    window.reset();
  }
};

void BM_HeaviestSceneDraw(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1)), samples = int(state.range(2));
  const bool batched = state.range(3) != 0;
  HeavyScene scene(w, h, samples);
  if (!scene.window) return state.SkipWithError(("no GL: " + scene.error).c_str());
  if (!scene.level) return state.SkipWithError(scene.error.c_str());
  engine::Renderer& r = scene.window->renderer();
  if (auto* gl = dynamic_cast<backends::sdl_gl::GlRenderer*>(&r)) gl->SetBatching(batched);
  r.Render(*scene.rt);
  glFinish();
  double seconds = 0;
  const double cpu0 = ProcessCpuSeconds();
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    r.Render(*scene.rt);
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
  state.counters["cars"] = scene.cars;
  if (const char* dir = std::getenv("PARKING_BENCH_SHOTS")) {
    // The same still world drawn both ways, to be compared.
    const std::string stem = std::string(dir) + "/heaviest-" + std::to_string(w) + "x" + std::to_string(h) + "-msaa" +
                             std::to_string(samples);
    auto* gl = dynamic_cast<backends::sdl_gl::GlRenderer*>(&r);
    std::string error;
    for (bool on : {false, true}) {
      if (gl) gl->SetBatching(on);
      r.Render(*scene.rt);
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
