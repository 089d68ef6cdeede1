#include "apps/parking/GameApp.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "apps/parking/DriverLog.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"

namespace parking {
namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {}
GameApp::~GameApp() = default;

bool GameApp::Setup() {
  if (!options_.logFile.empty() && !engine::Log::SetFile(options_.logFile)) {
    std::fprintf(stderr, "cannot open log file %s\n", options_.logFile.c_str());
    return false;
  }
  if (!options_.utc.empty()) {
    engine::DateTime start;
    if (!engine::DateTime::TryParse(options_.utc, start)) {
      std::fprintf(stderr, "--utc: not a date and time: %s (use 2026-12-23T08:00:00Z)\n", options_.utc.c_str());
      return false;
    }
    engine::UtcClock::SetFixed(start);
  }
  engine::Random::InitState(options_.hasSeed ? options_.seed : static_cast<uint64_t>(engine::UtcClock::Now().Ticks));
  engine::RuntimeOptions ro;
  ro.contentDir = options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir;
  ro.dataDir = options_.dataDir;
  ro.developerSettings = options_.developer;
  ro.fixedFrameTime = options_.frameTime > 0 ? options_.frameTime : (options_.headless ? 1.0 / 60.0 : 0.0);
  // What the runtime says while it reads the project file comes before the driver's log exists:
  // keep it for the log, so that a damaged project file shows there too.
  std::vector<engine::LogLine> early;
  int earlySink = engine::Log::AddSink([&early](const engine::LogLine& l) { early.push_back(l); });
  rt_ = std::make_unique<engine::Runtime>(ro);
  engine::Log::RemoveSink(earlySink);
  rt_->Service<DriverLog>().Keep(early);
  if (rt_->project().empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ro.contentDir + "/project.json", ec))
      engine::Log::Write(engine::LogLevel::Error,
                         ro.contentDir + "/project.json: no such file; no layer names, tags or start scene");
  }
  // Sound through the machine's output in a windowed run; headless runs and screenshots are silent.
  engine::AudioOutput::Install(*rt_, options_.headless || !options_.screenshot.empty());
  engine::Screen::SetSize(options_.width, options_.height);
  driver_ = std::make_unique<Driver>(*rt_);

  std::string scene = options_.scene;
  if (scene.empty()) scene = rt_->project().value("startScene", std::string());
  if (scene.empty()) {
    engine::Log::Write(engine::LogLevel::Warning, "no start scene in project.json and no --scene: the world is empty");
  } else if (!rt_->LoadSceneNow(scene) && !options_.scene.empty()) {
    return false;  // a scene asked for by name must exist
  }
  return true;
}

int GameApp::Run() {
  if (!Setup()) return 1;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // A screenshot draws offscreen, with or without --headless; plain headless runs never touch GL.
  if (!options_.screenshot.empty()) return RunScreenshot();
  if (options_.headless) return options_.drive ? RunDriverHeadless() : RunHeadless();
  return RunWindowed();
}

bool GameApp::OpenWindow(bool offscreen, std::string& error) {
  engine::WindowOptions wo;
  wo.title = rt_->project().value("title", std::string("Parking"));
  wo.width = options_.width;
  wo.height = options_.height;
  wo.offscreen = offscreen;
  window_ = engine::WindowFactory::Create(wo, error);
  if (!window_) return false;
  rt_->Service<engine::Graphics>().SetRenderer(&window_->renderer());
  return true;
}

int GameApp::RunScreenshot() {
  std::string error;
  if (!OpenWindow(true, error)) {
    std::fprintf(stderr, "--screenshot: %s\n", error.c_str());
    return 1;
  }
  // Only the last frame needs drawing: run the others without the renderer.
  auto& graphics = rt_->Service<engine::Graphics>();
  graphics.SetRenderer(nullptr);
  if (options_.frames > 1) rt_->Step(options_.frames - 1);
  graphics.SetRenderer(&window_->renderer());
  if (options_.frames >= 1)
    rt_->Step(1);
  else if (!graphics.RenderNow(error)) {
    std::fprintf(stderr, "--screenshot: %s\n", error.c_str());
    return 1;
  }
  if (!graphics.Screenshot(options_.screenshot, error)) {
    std::fprintf(stderr, "--screenshot: %s\n", error.c_str());
    return 1;
  }
  engine::Log::Write(engine::LogLevel::Info, "screenshot written: " + options_.screenshot);
  return 0;
}

int GameApp::RunWindowed() {
  std::string error;
  if (!OpenWindow(false, error)) {
    std::fprintf(stderr, "parking: cannot open the game window: %s\n  (without a screen: parking --headless)\n",
                 error.c_str());
    return 1;
  }
  if (options_.drive) StartInputReader();
  lastTick_ = std::chrono::steady_clock::now();
  if (options_.frames >= 0) {
    for (int i = 0; i < options_.frames && Tick(); ++i) {
    }
    return 0;
  }
  while (Tick()) {
  }
  return 0;
}

void GameApp::StartInputReader() {
#ifndef __EMSCRIPTEN__
  input_ = std::make_shared<InputQueue>();
  // The thread only reads lines; the frame function handles them, so a frame never waits on
  // standard input. It is detached: at exit it may still sit in a read.
  std::thread([q = input_] {
    std::string line;
    while (std::getline(std::cin, line)) {
      std::lock_guard<std::mutex> lock(q->mutex);
      q->lines.push_back(std::move(line));
    }
    q->closed = true;
  }).detach();
#endif
}

void GameApp::HandleQueuedCommands() {
  if (!input_) return;
  std::deque<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(input_->mutex);
    lines.swap(input_->lines);
  }
  for (const std::string& line : lines) {
    if (driver_->quitRequested()) break;
    std::string answer = driver_->Handle(line);
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fputc('\n', stdout);
  }
  if (!lines.empty()) std::fflush(stdout);
}

int GameApp::RunDriverHeadless() {
  // Headless and driven, the world moves only when a command says so: wait for each line.
  std::string line;
  while (!g_stop && !driver_->quitRequested() && !rt_->quitRequested && std::getline(std::cin, line)) {
    std::string answer = driver_->Handle(line);
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  return 0;
}

int GameApp::RunHeadless() {
  if (!options_.screenshot.empty()) {
    std::fprintf(stderr, "--screenshot needs a GL front end; run without --headless\n");
    return 1;
  }
  if (options_.frames >= 0) {
    rt_->Step(options_.frames);
    return 0;
  }
  while (Tick()) {
  }
  return 0;
}

bool GameApp::Tick() {
  if (g_stop || driver_->quitRequested() || rt_->quitRequested) return false;
  if (window_) {
    if (!window_->PumpEvents(*rt_)) return false;
    HandleQueuedCommands();
    if (driver_->quitRequested()) return false;
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - lastTick_).count();
    lastTick_ = now;
    rt_->Frame(dt > 0 ? dt : 1.0 / 60.0);
    if (rt_->quitRequested) return false;
    window_->Present();
#ifndef __EMSCRIPTEN__
    // Without vertical sync the loop would spin: keep to about 60 frames a second.
    std::this_thread::sleep_until(now + std::chrono::microseconds(16000));
#endif
    return true;
  }
  auto start = std::chrono::steady_clock::now();
  rt_->Frame(1.0 / 60.0);
#ifndef __EMSCRIPTEN__
  // Headless without a driver keeps real time, so a person watching the log sees it live. The
  // browser calls Tick() once per display frame itself and must never be blocked.
  std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
#else
  (void)start;
#endif
  return true;
}

}  // namespace parking
