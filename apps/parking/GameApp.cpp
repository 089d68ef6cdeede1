/*
 * Runs the game program in the way its options ask for: replaying a recording, drawing a
 * screenshot, headless, or in a window. Setup builds the world in a fixed order: log file, clock
 * and random seed first, then the runtime, the driver and the recorder, and the start scene last.
 * RunMode then picks the loop, and FinishRecording closes a recording once that loop has ended. A
 * replay copies the recorded header into the same options and goes through the same Setup, so that
 * both runs start alike. Quit requests and signals only set flags, which the loops test between
 * frames or commands.
 */
#include "apps/parking/GameApp.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/parking/DriverLog.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/DateTime.h"
#include "engine/core/DriverRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/Window.h"

namespace parking {
namespace {
// The handler does nothing but store into this flag, since little else is allowed inside a signal
// handler. The loops read it themselves, so a run stopped by Ctrl-C still gets to finish its
// recording.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// The end of a run as a recording keeps it and a replay answers it: the `state` verb's answer
// and the stored preferences (without the file's path, which differs between the two).
engine::Json EndState(engine::Runtime& rt, engine::Json& prefs) {
  // Both parts stay null when the program has no such verb; two runs that both lack it then still
  // compare as equal.
  engine::Json state = nullptr;
  prefs = nullptr;
  if (engine::DriverRegistry::Has("state")) {
    state = engine::DriverRegistry::Run("state", engine::Json{{"cmd", "state"}}, rt);
    // "ok" belongs to the answer and not to the game's state.
    state.erase("ok");
  }
  if (engine::DriverRegistry::Has("prefs")) {
    engine::Json p = engine::DriverRegistry::Run("prefs", engine::Json{{"cmd", "prefs"}}, rt);
    prefs = engine::Json{{"values", p.value("values", engine::Json::object())}, {"saved", p.value("saved", false)}};
  }
  return state;
}

// Accepts 1 to 100 letters, digits, dots, underscores and hyphens, with no dot in front. A slash
// or ".." does not pass, so an accepted name is a plain file name inside its folder: "save.json"
// passes, ".cache" and "my save" do not. The cast is needed because isalnum is undefined for
// negative char values.
bool PlainDataName(const std::string& name) {
  if (name.empty() || name.size() > 100 || name[0] == '.') return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
  return true;
}
}  // namespace

GameApp::GameApp(Options options) : options_(std::move(options)) {}
GameApp::~GameApp() = default;

bool GameApp::Setup() {
  // Comes first, so that everything logged during the rest of Setup reaches the file.
  if (!options_.logFile.empty() && !engine::Log::SetFile(options_.logFile)) {
    std::fprintf(stderr, "cannot open log file %s\n", options_.logFile.c_str());
    return false;
  }
  // A replay's recorded start time wins over --utc. A value of 0 means that this is not a replay.
  if (replayStartTicks_ > 0) {
    engine::UtcClock::SetFixed(engine::DateTime{replayStartTicks_});
  } else if (!options_.utc.empty()) {
    engine::DateTime start;
    if (!engine::DateTime::TryParse(options_.utc, start)) {
      std::fprintf(stderr, "--utc: not a date and time: %s (use 2026-12-23T08:00:00Z)\n", options_.utc.c_str());
      return false;
    }
    engine::UtcClock::SetFixed(start);
  } else if (!options_.record.empty()) {
    // A recorded run's calendar clock starts at the real time and then runs with the game's own
    // clock, so that its replay reads the same times (a stalled window is caught up in Tick).
    engine::UtcClock::SetFixed(engine::UtcClock::Now());
  }
  // Read after the clock has been set: without a given seed, the same --utc gives the same seed
  // and so the same random numbers.
  seed_ = options_.hasSeed ? options_.seed : static_cast<uint64_t>(engine::UtcClock::Now().Ticks);
  engine::Random::InitState(seed_);
  engine::RuntimeOptions ro;
  ro.contentDir = options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir;
  ro.dataDir = options_.dataDir;
  ro.developerSettings = options_.developer;
  // A given frame time wins. Otherwise headless runs get 1/60 s, and windowed runs get 0, which
  // leaves the length to the time measured in Tick.
  ro.fixedFrameTime = options_.frameTime > 0 ? options_.frameTime : (options_.headless ? 1.0 / 60.0 : 0.0);
  // What the runtime says while it reads the project file comes before the driver's log exists:
  // keep it for the log, so that a damaged project file shows there too.
  std::vector<engine::LogLine> early;
  // The sink refers to a local vector, so it has to be removed before Setup returns. That happens
  // before the DriverLog is asked for below, so no line is kept by both.
  int earlySink = engine::Log::AddSink([&early](const engine::LogLine& l) { early.push_back(l); });
  rt_ = std::make_unique<engine::Runtime>(ro);
  engine::Log::RemoveSink(earlySink);
  rt_->Service<DriverLog>().Keep(early);
  // Only a missing file is reported here. The error-code overload keeps a failed check from
  // throwing.
  if (rt_->project().empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ro.contentDir + "/project.json", ec))
      engine::Log::Write(engine::LogLevel::Error,
                         ro.contentDir + "/project.json: no such file; no layer names, tags or start scene");
  }
  // Sound through the machine's output in a windowed run; headless runs and screenshots are silent.
  engine::AudioOutput::Install(*rt_, options_.headless || !options_.screenshot.empty());
  // Size and insets are in place before a scene loads, so its objects meet the right screen from
  // the start.
  engine::Screen::SetSize(options_.width, options_.height);
  engine::Screen::SetSafeInsets(
      {options_.safeInsets[0], options_.safeInsets[1], options_.safeInsets[2], options_.safeInsets[3]});
  driver_ = std::make_unique<Driver>(*rt_);
  if (!options_.record.empty()) {
    // The header takes the values in effect, such as the seed drawn from the clock and the default
    // frame time, and not merely what was typed; a replay could not work out the former.
    RunRecordHeader header;
    header.program = VersionLine();
    header.utcTicks = engine::UtcClock::Now().Ticks;
    header.seed = seed_;
    header.frameTime = ro.fixedFrameTime;
    header.width = engine::Screen::width;
    header.height = engine::Screen::height;
    header.safeInsets = {options_.safeInsets[0], options_.safeInsets[1], options_.safeInsets[2],
                         options_.safeInsets[3]};
    header.developer = options_.developer;
    header.scene = options_.scene;
    header.headless = options_.headless;
    header.drive = options_.drive;
    // Taken before the world callback and the scene get to run, while the data folder is still as
    // this run found it.
    KeepDataFiles(header);
    recorder_ = std::make_unique<RunRecorder>();
    std::string error;
    if (!recorder_->Open(options_.record, header, error)) {
      std::fprintf(stderr, "parking: %s\n", error.c_str());
      recorder_.reset();
      return false;
    }
    // The recorder is attached only after it has opened its file, and before anything can send a
    // command.
    driver_->SetRecorder(recorder_.get());
  }
  // The callback gets a complete runtime with the driver in place, but with no scene loaded by
  // Setup yet.
  if (worldMade_) worldMade_(*rt_);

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
  if (!options_.replay.empty()) return RunReplay();
  if (!Setup()) return 1;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  // The loop's exit status passes through FinishRecording, which may change it.
  return FinishRecording(RunMode());
}

void GameApp::KeepDataFiles(RunRecordHeader& header) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  // 4 shifted left by 20 is 4194304 bytes, a limit for all kept files together and not for each
  // one.
  const size_t kMostBytes = 4u << 20;
  size_t bytes = 0;
  std::vector<fs::path> files;
  // The error-code forms are used throughout, so a missing or unreadable folder ends the loop
  // instead of throwing.
  for (fs::directory_iterator it(engine::Application::persistentDataPath(), ec), end; !ec && it != end;
       it.increment(ec))
    files.push_back(it->path());
  // Directory order is unspecified. Sorting makes it predictable which files are kept when the
  // limit is reached.
  std::sort(files.begin(), files.end());
  for (const fs::path& f : files) {
    std::string name = f.filename().string();
    if (!fs::is_regular_file(f, ec) || !PlainDataName(name)) {
      header.skipped.push_back(name);
      continue;
    }
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // A file that could not be opened has its fail bit set without the end-of-file bit, and is
    // therefore not kept.
    bool keep = in.good() || in.eof();
    // The dump is run only for its exception, which it throws on text that is not valid UTF-8.
    try {
      (void)engine::Json(text).dump();  // only text (UTF-8) goes into a JSON line
    } catch (const std::exception&) {
      keep = false;
    }
    // A file that would cross the limit is left out, but later ones are still tried: with 3 MiB
    // kept, a file of 2 MiB is skipped and one of 0.5 MiB after it is kept.
    if (!keep || bytes + text.size() > kMostBytes) {
      header.skipped.push_back(name);
      continue;
    }
    // Has to come before the move below, which takes the text away.
    bytes += text.size();
    header.data[name] = std::move(text);
  }
  for (const std::string& s : header.skipped)
    engine::Log::Write(engine::LogLevel::Warning,
                       "--record: the data folder's " + s + " is not kept in the recording (not a small text file)");
}

int GameApp::FinishRecording(int code) {
  if (!recorder_) return code;
  // Detached first, so that no later command is sent to a recording that is being closed.
  driver_->SetRecorder(nullptr);
  engine::Json prefs;
  engine::Json state = EndState(*rt_, prefs);
  recorder_->Finish(state, prefs);
  if (!recorder_->ok()) {
    std::fprintf(stderr, "parking: %s\n", recorder_->failure().c_str());
    // A failed recording turns success into 1, but a failure the run already had keeps its own
    // code.
    return code == 0 ? 1 : code;
  }
  return code;
}

int GameApp::RunReplay() {
  namespace fs = std::filesystem;
  RunRecordFile file;
  std::string error;
  if (!RunRecordFile::Read(options_.replay, file, error)) {
    std::fprintf(stderr, "parking: %s\n", error.c_str());
    return 1;
  }
  const RunRecordHeader& h = file.header;
  // Another program version gives a warning only; the replay still runs, and differences show up
  // as divergences.
  if (!h.program.empty() && h.program != VersionLine())
    std::fprintf(stderr, "parking: %s was recorded by %s; this is %s\n", options_.replay.c_str(), h.program.c_str(),
                 VersionLine().c_str());
  options_.hasSeed = true;
  options_.seed = h.seed;
  // Setup takes a positive value as the sign of a replay, so a recording without a start time gets
  // 1 and not 0.
  replayStartTicks_ = h.utcTicks > 0 ? h.utcTicks : 1;
  // A windowed run without --frame-time records 0 here; the replay then uses 1/60 s.
  options_.frameTime = h.frameTime > 0 ? h.frameTime : 1.0 / 60.0;
  options_.width = h.width;
  options_.height = h.height;
  for (size_t i = 0; i < 4; ++i) options_.safeInsets[i] = h.safeInsets[i];
  options_.developer = h.developer;
  options_.scene = h.scene;

  // The replay plays in a folder of its own, from the files the recorded run started with: never
  // in the player's own data folder.
  std::error_code ec;
  if (options_.dataDir.empty()) {
    std::string pattern = (fs::temp_directory_path(ec) / "parking-replay-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer that
    // ends in a NUL byte.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
      std::fprintf(stderr, "parking: --replay: cannot make a data folder %s: %s\n", pattern.c_str(),
                   std::strerror(errno));
      return 1;
    }
    options_.dataDir = buf.data();
  } else if (fs::exists(options_.dataDir, ec)) {
    if (!fs::is_directory(options_.dataDir, ec) || !fs::is_empty(options_.dataDir, ec)) {
      std::fprintf(stderr,
                   "parking: --data-dir %s is not an empty folder; a replay starts from the recorded run's files "
                   "in an empty one\n",
                   options_.dataDir.c_str());
      return 1;
    }
  } else if (!fs::create_directories(options_.dataDir, ec)) {
    std::fprintf(stderr, "parking: --data-dir %s: cannot make the folder: %s\n", options_.dataDir.c_str(),
                 ec.message().c_str());
    return 1;
  }
  // The files have to be there before Setup, which creates the runtime on this folder and loads
  // the scene.
  for (auto& [name, text] : h.data) {
    std::ofstream out(fs::path(options_.dataDir) / name, std::ios::binary);
    out << text;
    if (!out.good()) {
      std::fprintf(stderr, "parking: --replay: cannot write %s/%s\n", options_.dataDir.c_str(), name.c_str());
      return 1;
    }
  }
  // Messages go to stderr; stdout carries the one-line JSON report, so a script can read it alone.
  std::fprintf(stderr, "parking: replaying %s (%lld frames) in the data folder %s\n", options_.replay.c_str(),
               static_cast<long long>(file.frames), options_.dataDir.c_str());
  if (!Setup()) return 1;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  RunReplayer player(*rt_, *driver_);
  RunReplayResult result = player.Play(file, options_.replayUntil);
  engine::Json prefs;
  engine::Json state = EndState(*rt_, prefs);
  // Stays null when there is nothing to compare: the recording has no end line, or the replay was
  // told to stop early. Null does not equal false, so neither the message nor the exit status
  // below takes it for a difference.
  engine::Json same = nullptr;
  const RunRecordItem* end = file.ended ? &file.items.back() : nullptr;
  if (end && options_.replayUntil < 0)
    same = end->json.value("state", engine::Json()) == state && end->json.value("prefs", engine::Json()) == prefs;
  if (!file.ended)
    std::fprintf(stderr,
                 "parking: %s has no end line: the recorded run was cut off (a crash or a kill) after frame %lld; "
                 "replayed up to there\n",
                 options_.replay.c_str(), static_cast<long long>(file.frames));
  for (const std::string& d : result.diverged) std::fprintf(stderr, "parking: replay diverged: %s\n", d.c_str());
  if (same == false) std::fprintf(stderr, "parking: the replay ends in another state than the recorded run\n");
  engine::Json report{{"ok", true},
                      {"replay", options_.replay},
                      {"frames", result.frames},
                      {"recordedFrames", file.frames},
                      {"ended", file.ended},
                      {"same", same},
                      {"divergences", result.divergences},
                      {"diverged", result.diverged},
                      {"dataDir", options_.dataDir},
                      {"state", state},
                      {"prefs", prefs}};
  std::string line = report.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  // 3 means the replay ran but differed, while 1 is used above for a replay that could not start.
  int code = same == false || result.divergences > 0 ? 3 : 0;
  // Runs after the report is out, so commands can look around in the final state without changing
  // the report or the exit status.
  if (options_.drive) RunDriverHeadless();
  return code;
}

int GameApp::RunMode() {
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
  // The renderer belongs to the window and Graphics gets its address, so the window has to stay
  // alive while frames are drawn.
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
  // With 10 frames, 9 run undrawn and the tenth is drawn. With 0 frames no time passes, and
  // RenderNow draws the world as it was loaded.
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
  // Set after the window is open, so that start-up time does not count as part of the first frame.
  lastTick_ = std::chrono::steady_clock::now();
  // A negative count means no limit; 0 returns without running a frame.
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
  // Shared with the reader thread, which holds its own reference: the queue stays valid for it
  // even after this object is gone.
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
  // There is no queue unless the reader was started, as in a run without --drive or in the browser
  // build.
  if (!input_) return;
  std::deque<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(input_->mutex);
    // Swapping empties the queue in a moment, so the lock is not held while commands run and the
    // reader can go on adding lines.
    lines.swap(input_->lines);
  }
  for (const std::string& line : lines) {
    // Lines queued behind a "quit" are dropped without an answer.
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
  // The flags are tested before the read, so after "quit" the loop ends without waiting for
  // another line. End of input ends it too.
  while (!g_stop && !driver_->quitRequested() && !rt_->quitRequested && std::getline(std::cin, line)) {
    std::string answer = driver_->Handle(line);
    std::fwrite(answer.data(), 1, answer.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed after each answer, because a client may wait for it before it sends the next
    // command.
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
    // A given number of frames runs back to back, with none of the real-time pacing that Tick
    // adds.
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
    // Tested again, because a command just handled may have asked to quit; no further frame runs
    // then.
    if (driver_->quitRequested()) return false;
    // Measured from frame start to frame start, so time spent sleeping or on commands counts as
    // game time.
    auto now = std::chrono::steady_clock::now();
    double dt = std::chrono::duration<double>(now - lastTick_).count();
    lastTick_ = now;
    // Has to come before the frame, so that the recorded clock is brought up to date before game
    // code reads it.
    if (recorder_) recorder_->SyncWallClock();
    // Two equal clock readings would give a frame of no length, so 1/60 s is used instead.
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
  // The frame length is fixed here and not measured, so a slow machine runs the game slower but
  // with the same steps.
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
