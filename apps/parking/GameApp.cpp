#include "apps/parking/GameApp.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "apps/parking/DriverLog.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"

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
  if (!options_.contentDir.empty()) ro.contentDir = options_.contentDir;
  ro.dataDir = options_.dataDir;
  ro.fixedFrameTime = options_.frameTime > 0 ? options_.frameTime : (options_.headless ? 1.0 / 60.0 : 0.0);
  rt_ = std::make_unique<engine::Runtime>(ro);
  rt_->Service<DriverLog>();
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
  if (options_.headless) return options_.drive ? RunDriverHeadless() : RunHeadless();
  std::fprintf(stderr,
               "This build has no window front end yet. Run it headless, e.g.\n"
               "  parking --headless --drive\n");
  return 1;
}

int GameApp::RunDriverHeadless() {
  // Headless and driven, the world moves only when a command says so: wait for each line.
  std::string line;
  while (!g_stop && !driver_->quitRequested() && std::getline(std::cin, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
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
  if (g_stop || driver_->quitRequested()) return false;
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
