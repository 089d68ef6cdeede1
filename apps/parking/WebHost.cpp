#include "apps/parking/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/parking/GameApp.h"

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AppFocus.h"
#include "engine/core/DriverRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"

namespace parking {
namespace {

// The browser's storage lives at this folder of Emscripten's file system; the page's packed
// content at /content.
constexpr const char* kDataFolder = "/data";
constexpr const char* kContentFolder = "/content";
// The music the page fetches after the first frame lands here (page.js).
constexpr const char* kLateSoundsFolder = "/late/sounds";
// Above this many drawing-buffer pixels per CSS pixel the scene is drawn without multisampling:
// its pixels are too small for stair-steps to show, and multisampling would cost the most there.
constexpr double kMultisampleMaxRatio = 1.5;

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

// The file names of the clips the page fetches after the first frame ("music1.ogg"), one a line.
EM_JS(char*, web_late_clips, (), {
  var files = Module.parkingLateClips ? Module.parkingLateClips() : [];
  var text = files.join("\n");
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// The phone's keyboard: a hidden text field of the page takes the typing while an input field of
// the game is being edited (page.js).
EM_JS(void, web_text_focus, (const char* text), {
  if (Module.parkingTextFocus) Module.parkingTextFocus(UTF8ToString(text));
});
EM_JS(void, web_text_show, (const char* text), {
  if (Module.parkingTextShow) Module.parkingTextShow(UTF8ToString(text));
});
EM_JS(void, web_text_blur, (), {
  if (Module.parkingTextBlur) Module.parkingTextBlur();
});

// What came from the page between frames, handled at the start of the next one (inside the
// world's frame, like every other input).
struct PageEvent {
  enum Kind { ClipArrived, ClipFailed, Text, TextDone } kind;
  std::string a, b;
};
std::vector<PageEvent> g_pageEvents;
// The input field whose text the page's hidden field holds, and the text it was shown last.
engine::Ref<engine::GameObject> g_editing;
std::string g_editingShown;
bool g_fieldOffered = false;  // the page focused its field for a tap (parking_web_text_field_at)

engine::ui::InputField* EditedField() {
  engine::GameObject* go = g_app->runtime().Service<engine::ui::EventSystem>().selected();
  auto* field = go ? go->GetComponent<engine::ui::InputField>() : nullptr;
  return field && field->isFocused() ? field : nullptr;
}

void HandlePageEvents() {
  std::vector<PageEvent> events;
  events.swap(g_pageEvents);
  auto& audio = g_app->runtime().Service<engine::AudioSystem>();
  for (const PageEvent& e : events) {
    std::string clip = std::filesystem::path(e.a).stem().string();
    switch (e.kind) {
      case PageEvent::ClipArrived:
        engine::Log::Write(engine::LogLevel::Info, "sound clip \"" + clip + "\" arrived");
        audio.ClipArrived(clip);
        break;
      case PageEvent::ClipFailed:
        audio.ClipFailed(clip, e.b);
        break;
      case PageEvent::Text:
        if (engine::ui::InputField* field = EditedField()) field->SetText(e.a);
        break;
      case PageEvent::TextDone:
        if (EditedField()) g_app->runtime().Service<engine::ui::EventSystem>().SetSelected(nullptr);
        break;
    }
  }
}

// Keeps the page's hidden text field in step with the game's input field: focused (the phone's
// keyboard up) while one is edited, holding its text, and let go when editing ends.
void FollowEditedField() {
  engine::ui::InputField* field = EditedField();
  engine::GameObject* go = field ? field->gameObject() : nullptr;
  if (!go) {
    // Editing ended, or the tap the page focused its field for did not start it after all.
    if (g_editing.Get() || g_fieldOffered) web_text_blur();
    g_editing = nullptr;
    g_fieldOffered = false;
    return;
  }
  g_fieldOffered = false;
  if (go != g_editing.Get()) {
    web_text_focus(field->text().c_str());
    g_editingShown = field->text();
    g_editing = go;
  } else if (field && field->text() != g_editingShown) {
    // Cut to the field's limit, or typed by the driver: the page's field shows what the game has.
    g_editingShown = field->text();
    web_text_show(g_editingShown.c_str());
  }
}

void Fail(const std::string& reason) {
  g_state = State::Failed;
  web_report_start(0, 0, (reason.empty() ? g_lastError : reason).c_str());
}

// The page's safe-area insets in CSS pixels (left, top, right, bottom), from page.js. While any
// is set they are turned into the canvas's pixels before each frame, so a resize or a pixel ratio
// change is followed, and taken back when the page's go to zero; a page without insets (a desktop
// browser) leaves the screen's insets to the driver's safeArea verb.
double g_pageInsets[4] = {0, 0, 0, 0};
bool g_pageInsetsApplied = false;

void ApplyPageInsets() {
  const bool any = g_pageInsets[0] > 0 || g_pageInsets[1] > 0 || g_pageInsets[2] > 0 || g_pageInsets[3] > 0;
  if (!any) {
    if (g_pageInsetsApplied) engine::Screen::SetSafeInsets({});
    g_pageInsetsApplied = false;
    return;
  }
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS || cssWidth <= 0 ||
      cssHeight <= 0)
    return;
  const double sx = engine::Screen::width / cssWidth, sy = engine::Screen::height / cssHeight;
  engine::Screen::SetSafeInsets({static_cast<float>(g_pageInsets[0] * sx), static_cast<float>(g_pageInsets[1] * sy),
                                 static_cast<float>(g_pageInsets[2] * sx), static_cast<float>(g_pageInsets[3] * sy)});
  g_pageInsetsApplied = true;
}

// The player's attention: the tab is seen, and the phone is held upright (the page covers the
// game with a notice to turn it while it lies on its side).
bool g_tabHidden = false;
bool g_upright = true;

void ApplyAttention() {
  if (g_app) g_app->runtime().Service<engine::AppFocus>().SetFocused(!g_tabHidden && g_upright);
}

void Frame() {
  double start = emscripten_get_now();
  HandlePageEvents();
  ApplyPageInsets();
  if (!g_app->Tick()) {
    engine::Log::Write(engine::LogLevel::Info, "the game has ended");
    emscripten_cancel_main_loop();
    return;
  }
  FollowEditedField();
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
  // The music is not in the first download: the page fetches it after the first frame. Until
  // then a track the game asks for waits for its clip (and starts when it arrives).
  g_app->OnWorldMade([](engine::Runtime& rt) {
    char* list = web_late_clips();
    std::vector<std::string> clips;
    for (std::string line; const char c : std::string(list) + "\n") {
      if (c != '\n') {
        line += c;
      } else if (!line.empty()) {
        clips.push_back(std::filesystem::path(line).stem().string());
        line.clear();
      }
    }
    std::free(list);
    if (clips.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(kLateSoundsFolder, ec);
    auto& audio = rt.Service<engine::AudioSystem>();
    audio.AddClipFolder(kLateSoundsFolder);
    audio.ExpectClips(clips);
  });
  // Multisampling only where its pixels are big enough to show stair-steps (the renderer reads
  // PARKING_MSAA when the window opens; a value the page set wins).
  if (emscripten_get_device_pixel_ratio() > kMultisampleMaxRatio) setenv("PARKING_MSAA", "1", 0);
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
                                             g_tabHidden = e->hidden;
                                             ApplyAttention();
                                             return false;
                                           });
  // A phone turned on its side before the start (the page said so already).
  if (!g_upright) ApplyAttention();
  g_state = State::Running;
  // 0 frames per second: the browser's display rate (requestAnimationFrame).
  emscripten_set_main_loop(Frame, 0, 0);
}

/// The page's safe-area insets in CSS pixels (env(safe-area-inset-*), against the canvas).
extern "C" EMSCRIPTEN_KEEPALIVE void parking_web_safe_area(double left, double top, double right, double bottom) {
  using namespace parking;
  const double in[4] = {left, top, right, bottom};
  for (int k = 0; k < 4; ++k) g_pageInsets[k] = std::isfinite(in[k]) && in[k] > 0 ? in[k] : 0;
}

/// Whether the page shows the game upright (0 while the phone lies on its side and the page asks
/// the player to turn it): the countdown and the music wait meanwhile.
extern "C" EMSCRIPTEN_KEEPALIVE void parking_web_upright(int upright) {
  using namespace parking;
  g_upright = upright != 0;
  ApplyAttention();
}

/// Writes one line to the game's log (the page's storage code reports through it).
extern "C" EMSCRIPTEN_KEEPALIVE void parking_web_log(int level, const char* text) {
  auto l = level <= 0 ? engine::LogLevel::Info : level == 1 ? engine::LogLevel::Warning : engine::LogLevel::Error;
  engine::Log::Write(l, text ? text : "");
}

/// The page fetched a clip of the music (file: its name, "music1.ogg") into the late sounds
/// folder (ok), or could not (why).
extern "C" EMSCRIPTEN_KEEPALIVE void parking_web_clip_arrived(const char* file, int ok, const char* why) {
  using namespace parking;
  g_pageEvents.push_back({ok ? PageEvent::ClipArrived : PageEvent::ClipFailed, file ? file : "", why ? why : ""});
}

/// The text of the page's hidden field after the player typed (the whole text, not a change).
extern "C" EMSCRIPTEN_KEEPALIVE void parking_web_text(const char* text) {
  parking::g_pageEvents.push_back({parking::PageEvent::Text, text ? text : "", ""});
}

/// The player is done typing (the keyboard's Enter, or the keyboard put away).
extern "C" EMSCRIPTEN_KEEPALIVE void parking_web_text_done() {
  parking::g_pageEvents.push_back({parking::PageEvent::TextDone, "", ""});
}

/// Whether a tap at this page point (CSS pixels from the top-left) lands on an input field that
/// takes text: the page asks while the finger lifts, so that it can focus its hidden field at
/// once (phones open their keyboard only for a focus made during a tap). Focuses it too.
extern "C" EMSCRIPTEN_KEEPALIVE int parking_web_text_field_at(double x, double y) {
  using namespace parking;
  if (g_state != State::Running) return 0;
  double ratio = emscripten_get_device_pixel_ratio();
  engine::Vector2 p{static_cast<float>(x * ratio), static_cast<float>(engine::Screen::height - y * ratio)};
  engine::GameObject* hit = g_app->runtime().Service<engine::ui::EventSystem>().RaycastScreen(p);
  auto* field = hit ? hit->GetComponentInParent<engine::ui::InputField>() : nullptr;
  if (!field || !field->interactable) return 0;
  web_text_focus(field->text().c_str());
  g_fieldOffered = true;
  return 1;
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
