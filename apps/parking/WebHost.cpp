#include "apps/parking/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <memory>
#include <string>

#include <GLES3/gl3.h>
#include "apps/parking/GameApp.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/storage/PreferenceStore.h"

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
// the last change always reaches the storage. Module.parkingStorageIdle() tells when all is written.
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

// While no renderer is attached (a build without the window front end), the page still shows a
// canvas of the right size, cleared each frame, and the screen size follows it.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE g_gl = 0;

void ClearCanvas() {
  if (!g_gl) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.alpha = false;
    g_gl = emscripten_webgl_create_context("#canvas", &attrs);
    if (g_gl <= 0) {
      engine::Log::Write(engine::LogLevel::Error, "WebGL 2 is not available in this browser");
      g_gl = 0;
      return;
    }
  }
  emscripten_webgl_make_context_current(g_gl);
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  double ratio = emscripten_get_device_pixel_ratio();
  int w = static_cast<int>(cssW * ratio + 0.5), h = static_cast<int>(cssH * ratio + 0.5);
  if (w > 0 && h > 0 && (w != engine::Screen::width || h != engine::Screen::height)) {
    emscripten_set_canvas_element_size("#canvas", w, h);
    engine::Screen::SetSize(w, h);
  }
  glViewport(0, 0, engine::Screen::width, engine::Screen::height);
  glClearColor(0.55f, 0.62f, 0.70f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void Frame() {
  double start = emscripten_get_now();
  if (!g_app->Tick()) {
    engine::Log::Write(engine::LogLevel::Info, "the game has ended");
    emscripten_cancel_main_loop();
    return;
  }
  auto* graphics = g_app->runtime().FindService<engine::Graphics>();
  if (!graphics || !graphics->renderer()) ClearCanvas();
  if (g_firstFrame) {
    g_firstFrame = false;
    web_report_start(1, emscripten_get_now() - start);
  }
}

}  // namespace

int RunInBrowser(const Options& options) {
  g_options = options;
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
  if (!g_app->Setup()) {
    g_state = State::Failed;
    web_report_start(0, 0);
    return;
  }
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
