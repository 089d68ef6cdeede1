#include "backends/sdl_gl/SdlWindow.h"

#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/core/AppFocus.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace backends::sdl_gl {

using engine::LogLevel;

namespace {

std::unique_ptr<engine::Window> MakeWindow(const engine::WindowOptions& o, std::string& error) {
  std::string content = engine::Runtime::HasCurrent() ? engine::Runtime::Current().options().contentDir
                                                      : std::string(PARKING_CONTENT_DIR);
  return SdlWindow::Open(o, content, error);
}
engine::WindowFactoryRegistrar g_registrar("sdl_gl", MakeWindow);
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const engine::WindowOptions& o, const std::string& contentDir,
                                           std::string& error) {
#if defined(__SANITIZE_ADDRESS__)
  // The GL driver keeps one-time allocations for the process that the leak checker cannot see
  // it still holds (they live in a library it loads itself): not ours to free.
  __lsan::ScopedDisabler driverAllocations;
#endif
  if (o.offscreen) {
    // No screen needed: SDL's offscreen driver renders through EGL without a display server.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  // Touch arrives as finger events; the mouse events SDL would make up from them are dropped.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->offscreen_ = o.offscreen;
  const char* drv = SDL_GetCurrentVideoDriver();
  w->driver_ = drv ? drv : "?";

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own buffers
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable && !o.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  if (o.offscreen) flags |= SDL_WINDOW_HIDDEN;
  w->window_ =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!w->window_) {
    error = std::string("SDL window (") + w->driver_ + "): " + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("OpenGL ES 3.0 context (") + w->driver_ + "): " + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  if (!o.offscreen) SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  if (epoxy_gl_version() < 30) {
    error = "OpenGL ES 3.0 is needed; the context gives version " + std::to_string(epoxy_gl_version());
    return nullptr;
  }
  w->UpdateSize();
  if (o.offscreen) {
    // The offscreen surface is exactly the asked size, whatever the scale.
    w->pixelW_ = o.width;
    w->pixelH_ = o.height;
    engine::Screen::SetSize(o.width, o.height);
  }
  w->renderer_ = std::make_unique<GlRenderer>(contentDir);
  if (!w->renderer_->Init(error)) return nullptr;
  engine::Log::Write(LogLevel::Info, "window: " + w->Describe());
  return w;
}

SdlWindow::~SdlWindow() {
  renderer_.reset();  // GL objects go while the context still exists
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  // SDL's video stays up for the rest of the process: quitting it unloads the GL driver, whose
  // one-time allocations then look like leaks, and a later window would load it all again.
}

std::string SdlWindow::Describe() const {
  return "SDL " + driver_ + (offscreen_ ? " (offscreen)" : "") + ", " + std::to_string(pixelW_) + " x " +
         std::to_string(pixelH_) + " pixels, " + (renderer_ ? renderer_->Describe() : std::string("no renderer"));
}

void SdlWindow::UpdateSize() {
  SDL_GetWindowSize(window_, &pointW_, &pointH_);
  SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
  if (pixelW_ <= 0 || pixelH_ <= 0) {
    pixelW_ = pointW_;
    pixelH_ = pointH_;
  }
  engine::Screen::SetSize(pixelW_, pixelH_);
}

engine::Vector2 SdlWindow::ToScreen(float x, float y) const {
  float sx = pointW_ > 0 ? float(pixelW_) / float(pointW_) : 1.0f;
  float sy = pointH_ > 0 ? float(pixelH_) / float(pointH_) : 1.0f;
  return {x * sx, float(pixelH_) - y * sy};
}

bool SdlWindow::PumpEvents(engine::Runtime& rt) {
  bool open = true;
  auto& events = rt.Service<engine::ui::EventSystem>();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          if (!offscreen_) UpdateSize();
        } else if (e.window.event == SDL_WINDOWEVENT_LEAVE && mouseDown_) {
          // Keep the gesture whole: a press that leaves the window ends where it left.
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                   e.window.event == SDL_WINDOWEVENT_HIDDEN) {
          // Out of the player's sight: the game pauses what must not run on unseen. (An offscreen
          // surface is never in sight, so it has nothing to report.)
          if (!offscreen_) rt.Service<engine::AppFocus>().SetFocused(false);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                   e.window.event == SDL_WINDOWEVENT_SHOWN) {
          if (!offscreen_) rt.Service<engine::AppFocus>().SetFocused(true);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        events.PointerDown(ToScreen(float(e.button.x), float(e.button.y)), 0);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        events.PointerMove(ToScreen(float(e.motion.x), float(e.motion.y)), 0);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        events.PointerUp(ToScreen(float(e.button.x), float(e.button.y)), 0);
        break;
      case SDL_FINGERDOWN: {
        // The first finger is pointer 0 (as the mouse), later ones take the next free ids.
        int id = 0;
        for (;;) {
          bool taken = false;
          for (auto& [f, p] : fingers_)
            if (p == id) taken = true;
          if (!taken) break;
          ++id;
        }
        fingers_[e.tfinger.fingerId] = id;
        events.PointerDown(ToScreen(e.tfinger.x * float(pointW_), e.tfinger.y * float(pointH_)), id);
        break;
      }
      case SDL_FINGERMOTION: {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it != fingers_.end())
          events.PointerMove(ToScreen(e.tfinger.x * float(pointW_), e.tfinger.y * float(pointH_)), it->second);
        break;
      }
      case SDL_FINGERUP: {
        auto it = fingers_.find(e.tfinger.fingerId);
        if (it != fingers_.end()) {
          events.PointerUp(ToScreen(e.tfinger.x * float(pointW_), e.tfinger.y * float(pointH_)), it->second);
          fingers_.erase(it);
        }
        break;
      }
      case SDL_TEXTINPUT:
        events.TypeText(e.text.text);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_BACKSPACE) events.Backspace();
        break;
      default:
        break;
    }
  }
  return open;
}

void SdlWindow::Present() {
  if (!offscreen_) SDL_GL_SwapWindow(window_);
}

}  // namespace backends::sdl_gl
