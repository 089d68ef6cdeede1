#include "apps/parking/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "apps/parking/GameApp.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AppFocus.h"
#include "engine/core/DriverRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/EventSystem.h"

namespace parking {
namespace {

// The browser's storage lives at this folder of Emscripten's file system; the page's packed
// content at /content.
constexpr const char* kDataFolder = "/data";
constexpr const char* kContentFolder = "/content";

Options g_options;
std::unique_ptr<GameApp> g_app;
std::string g_answer;  // the last driver answer, handed to JavaScript as a C string
bool g_firstFrame = true;
enum class State { Loading, Running, Failed } g_state = State::Loading;

// Reads the data folder from the browser's storage (web/storage.js), then calls
// parking_web_start() with how that went.
EM_JS(void, web_load_storage, (const char* folder), {
  Module.parkingStorage.load(
      UTF8ToString(folder), function(state) {
        var code = {loaded : 0, empty : 1, unread : 2, blocked : 3}[state];
        _parking_web_start(code == undefined ? 2 : code);
      });
});

// Writes the data folder back to the browser's storage; a change that comes while a write runs
// is written after it, so the last change always lands (web/storage.js).
EM_JS(void, web_sync_storage, (), { Module.parkingStorage.sync(); });

// True when the last write to the browser's storage failed (it is being retried).
EM_JS(int, web_storage_failing, (), { return Module.parkingStorage.problem() ? 1 : 0; });

// One log line to the page's console, each level to its own console method (page.js).
EM_JS(void, web_console, (const char* level, const char* text), {
  var l = UTF8ToString(level);
  var t = UTF8ToString(text);
  if (Module.parkingLog) {
    Module.parkingLog(l, t);
  } else {
    (l == "info" ? console.info : l == "warning" ? console.warn : console.error)("[" + l + "] " + t);
  }
});

// Tells the page how the start went (it hides the loading bar or shows the error).
EM_JS(void, web_report_start, (int ok, double firstFrameMs, const char* reason), {
  if (Module.parkingStarted) Module.parkingStarted(!!ok, firstFrameMs, reason ? UTF8ToString(reason) : "");
});

// The last error line of the log: the reason shown when the start fails.
std::string g_lastError;

void Fail(const std::string& reason) {
  g_state = State::Failed;
  web_report_start(0, 0, (reason.empty() ? g_lastError : reason).c_str());
}

void Frame() {
  double start = emscripten_get_now();
  if (!g_app->Tick()) {
    engine::Log::Write(engine::LogLevel::Info, "the game has ended");
    emscripten_cancel_main_loop();
    return;
  }
  if (g_firstFrame) {
    g_firstFrame = false;
    web_report_start(1, emscripten_get_now() - start, nullptr);
  }
}

// What the game made of the page's touches: the browser test checks that a finger lands on the
// screen point it was put on (pixels from the bottom-left corner, device pixel ratio applied).
REGISTER_DRIVER_VERB("pointer",
                     "{id?}: the pointer's state: pressed, dragging, position, press position; the screen size",
                     engine::DriverArgSpec(engine::DriverArg::Int("id", 0, 64).Default(0)),
                     [](const engine::DriverArgs& a, engine::Runtime& rt) {
                       int id = a.Int("id");
                       const auto& p = rt.Service<engine::ui::EventSystem>().Pointer(id);
                       return engine::DriverOk({{"pressed", p.pressed},
                                                {"dragging", p.dragging},
                                                {"position", {p.position.x, p.position.y}},
                                                {"pressPosition", {p.pressPosition.x, p.pressPosition.y}},
                                                {"screen", {engine::Screen::width, engine::Screen::height}}});
                     });

// In the browser a preference counts as saved once it is in the browser's storage, not only in
// the file in memory: the "prefs" verb answers saved: false while writes to the storage fail.
void WrapPrefsVerb() {
  const engine::DriverCommand* prefs = engine::DriverRegistry::Find("prefs");
  if (!prefs) return;
  engine::DriverCommand inner = *prefs;
  engine::DriverRegistry::Register(
      "prefs", inner.args,
      [verb = inner.verb](const engine::DriverArgs& a, engine::Runtime& rt) {
        engine::Json answer = verb(a, rt);
        if (answer.contains("saved")) answer["saved"] = answer["saved"].get<bool>() && !web_storage_failing();
        return answer;
      },
      inner.help + "; in the browser, saved is false while the browser's storage refuses writes");
}

// How the read of the browser's storage went (web_load_storage).
enum class StoredData { Loaded = 0, Empty = 1, Unread = 2, Blocked = 3 };

}  // namespace

int RunInBrowser(const Options& options) {
  g_options = options;
  // Log lines go to the page's console, by level, instead of standard error (which the page
  // shows as warnings); the last error is kept as the reason of a failed start.
  engine::Log::SetConsole(false);
  engine::Log::AddSink([](const engine::LogLine& line) {
    web_console(engine::Log::LevelName(line.level), line.text.c_str());
    if (line.level >= engine::LogLevel::Error) g_lastError = line.text;
  });
  // The subset font is packed with the page (cmake/Web.cmake).
  setenv("PARKING_FONT", "/fonts/GameFont.otf", 0);
  if (g_options.contentDir.empty()) g_options.contentDir = kContentFolder;
  if (g_options.dataDir.empty()) g_options.dataDir = kDataFolder;
  WrapPrefsVerb();
  // Every successful write of the preferences goes on to the browser's storage at once.
  engine::PreferenceStore::SetAfterWriteHook([](const std::string&) { web_sync_storage(); });
  web_load_storage(g_options.dataDir.c_str());
  return 0;
}

void ReportBadOptions(const std::string& error) {
  std::string reason = "bad page parameter: " + error;
  web_console("error", reason.c_str());
  Fail(reason);
}

}  // namespace parking

/// Called from JavaScript once the browser's storage is read (or did not answer in time): makes
/// the world and starts the loop.
extern "C" EMSCRIPTEN_KEEPALIVE void parking_web_start(int stored) {
  using namespace parking;
  g_app = std::make_unique<GameApp>(g_options);
  std::string error;
  if (!g_app->Setup()) {
    Fail("");
    return;
  }
  // Said again once the game's log is up, so the driver's "logs" sees it as well.
  if (stored == static_cast<int>(StoredData::Unread))
    engine::Log::Write(engine::LogLevel::Warning,
                       "the browser's storage did not answer: started without the saved data; changes are saved "
                       "as soon as it answers");
  else if (stored == static_cast<int>(StoredData::Blocked))
    engine::Log::Write(engine::LogLevel::Warning, "this browser keeps no storage for the page: progress is not kept");
  // The canvas is the window: SDL draws into it through WebGL 2 and follows its CSS size.
  if (!g_app->OpenWindow(false, error)) {
    engine::Log::Write(engine::LogLevel::Error, "cannot draw in this browser: " + error);
    Fail("");
    return;
  }
  // Sound through OpenAL on WebAudio, unless the program has opened a device already. The
  // browser keeps it silent until the first tap (the page resumes it then).
  if (!g_app->runtime().Service<engine::AudioSystem>().device().IsAudible())
    engine::AudioOutput::Install(g_app->runtime(), false);
  // A hidden tab (another tab in front, the phone's home screen) takes the player's attention
  // away: the game pauses its countdown and music until the page is seen again.
  emscripten_set_visibilitychange_callback(nullptr, false,
                                           [](int, const EmscriptenVisibilityChangeEvent* e, void*) -> EM_BOOL {
                                             if (g_app)
                                               g_app->runtime().Service<engine::AppFocus>().SetFocused(!e->hidden);
                                             return false;
                                           });
  g_state = State::Running;
  // 0 frames per second: the browser's display rate (requestAnimationFrame).
  emscripten_set_main_loop(Frame, 0, 0);
}

/// Writes one line to the game's log (the page's storage code reports through it).
extern "C" EMSCRIPTEN_KEEPALIVE void parking_web_log(int level, const char* text) {
  auto l = level <= 0 ? engine::LogLevel::Info : level == 1 ? engine::LogLevel::Warning : engine::LogLevel::Error;
  engine::Log::Write(l, text ? text : "");
}

/// Runs one automation-driver command line (the same JSON as `--drive`) and answers its JSON
/// line. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* parking_drive(const char* line) {
  using namespace parking;
  if (g_state == State::Loading) {
    g_answer = R"js({"ok":false,"error":"the game is still loading"})js";
  } else if (g_state == State::Failed) {
    g_answer = R"js({"ok":false,"error":"the game did not start (see the log)"})js";
  } else {
    g_answer = g_app->driver().Handle(line ? line : "");
  }
  return g_answer.c_str();
}
