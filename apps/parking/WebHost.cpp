#include "apps/parking/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "apps/parking/GameApp.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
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

// Mounts IndexedDB at `folder` and reads what it holds, then calls parking_web_start().
EM_JS(void, web_mount_storage, (const char* folder), {
  var dir = UTF8ToString(folder);
  try {
    FS.mkdirTree(dir);
  } catch (e) {
  }
  FS.mount(IDBFS, {}, dir);
  FS.syncfs(
      true, function(err) {
        if (err) console.error("parking: the saved data could not be read: " + err);
        _parking_web_start();
      });
});

// Writes the data folder back to IndexedDB. A write that comes while one is running is queued, so
// the last change always reaches the storage. The page's parkingStorageBusy() reads these flags.
EM_JS(void, web_sync_storage, (), {
  if (Module.parkingSyncing) {
    Module.parkingSyncAgain = true;
    return;
  }
  Module.parkingSyncing = true;
  var done = function(err) {
    if (err) console.error("parking: the saved data could not be written: " + err);
    if (Module.parkingSyncAgain) {
      Module.parkingSyncAgain = false;
      FS.syncfs(false, done);
      return;
    }
    Module.parkingSyncing = false;
  };
  FS.syncfs(false, done);
});

// Tells the page how the start went (it hides the loading bar or shows the error).
EM_JS(void, web_report_start, (int ok, double firstFrameMs), {
  if (Module.parkingStarted) Module.parkingStarted(!!ok, firstFrameMs);
});

void Frame() {
  double start = emscripten_get_now();
  if (!g_app->Tick()) {
    engine::Log::Write(engine::LogLevel::Info, "the game has ended");
    emscripten_cancel_main_loop();
    return;
  }
  if (g_firstFrame) {
    g_firstFrame = false;
    web_report_start(1, emscripten_get_now() - start);
  }
}

// What the game made of the page's touches: the browser test checks that a finger lands on the
// screen point it was put on (pixels from the bottom-left corner, device pixel ratio applied).
REGISTER_DRIVER_VERB("pointer",
                     "{id?}: the pointer's state: pressed, dragging, position, press position; the screen size",
                     [](const engine::Json& c, engine::Runtime& rt) {
                       int id = c.value("id", 0);
                       const auto& p = rt.Service<engine::ui::EventSystem>().Pointer(id);
                       return engine::DriverOk({{"pressed", p.pressed},
                                                {"dragging", p.dragging},
                                                {"position", {p.position.x, p.position.y}},
                                                {"pressPosition", {p.pressPosition.x, p.pressPosition.y}},
                                                {"screen", {engine::Screen::width, engine::Screen::height}}});
                     });

}  // namespace

int RunInBrowser(const Options& options) {
  g_options = options;
  // The subset font is packed with the page (cmake/Web.cmake).
  setenv("PARKING_FONT", "/fonts/GameFont.otf", 0);
  if (g_options.contentDir.empty()) g_options.contentDir = kContentFolder;
  if (g_options.dataDir.empty()) g_options.dataDir = kDataFolder;
  // Every successful write of the preferences goes on to the browser's storage at once.
  engine::PreferenceStore::SetAfterWriteHook([](const std::string&) { web_sync_storage(); });
  web_mount_storage(g_options.dataDir.c_str());
  return 0;
}

}  // namespace parking

/// Called from JavaScript once the browser's storage is read: makes the world and starts the loop.
extern "C" EMSCRIPTEN_KEEPALIVE void parking_web_start() {
  using namespace parking;
  g_app = std::make_unique<GameApp>(g_options);
  std::string error;
  if (!g_app->Setup()) {
    g_state = State::Failed;
    web_report_start(0, 0);
    return;
  }
  // The canvas is the window: SDL draws into it through WebGL 2 and follows its CSS size.
  if (!g_app->OpenWindow(false, error)) {
    engine::Log::Write(engine::LogLevel::Error, "cannot draw in this browser: " + error);
    g_state = State::Failed;
    web_report_start(0, 0);
    return;
  }
  // Sound through OpenAL on WebAudio, unless the program has opened a device already. The
  // browser keeps it silent until the first tap (the page resumes it then).
  if (!g_app->runtime().Service<engine::AudioSystem>().device().IsAudible())
    engine::AudioOutput::Install(g_app->runtime(), false);
  g_state = State::Running;
  // 0 frames per second: the browser's display rate (requestAnimationFrame).
  emscripten_set_main_loop(Frame, 0, 0);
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
