#pragma once
// The interface of a window front end (a desktop window, an offscreen surface, a browser
// canvas): it owns the drawing surface and its renderer, and turns the platform's mouse and
// touch input into the engine's pointer events. Backends register a factory; the program asks
// for a window without including any backend header.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Runtime;
class Renderer;

/// What the program asks of its window.
struct WindowOptions {
  std::string title = "Parking";
  /// Size in screen points (the drawable may have more pixels on a high-DPI screen).
  int width = 450;
  int height = 1000;
  /// No visible window: an offscreen surface of exactly width x height pixels (screenshots).
  bool offscreen = false;
  bool resizable = true;
  /// Wait for the display's refresh when presenting.
  bool vsync = true;
};

/// A window with a GL surface and its renderer.
class Window {
 public:
  virtual ~Window() = default;
  /// Handles the platform's pending events: pointer input goes to the UI event system, a resize
  /// updates engine::Screen. False once the player has closed the window.
  virtual bool PumpEvents(Runtime& rt) = 0;
  /// Shows the frame drawn since the last call.
  virtual void Present() = 0;
  virtual Renderer& renderer() = 0;
  /// Drawable size in pixels.
  virtual int pixelWidth() const = 0;
  virtual int pixelHeight() const = 0;
  /// One line for the log: driver, GL version, size.
  virtual std::string Describe() const = 0;
};

/// Makes windows. A backend registers one factory (WINDOW_BACKEND in its .cpp).
class WindowFactory {
 public:
  using Factory = std::function<std::unique_ptr<Window>(const WindowOptions&, std::string& error)>;
  static void Register(const std::string& backendName, Factory factory);
  /// True when some backend is linked in.
  static bool Available();
  /// A window from the registered backend; nullptr with `error` when there is no backend or the
  /// window or its GL context cannot be made.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
};

struct WindowFactoryRegistrar {
  WindowFactoryRegistrar(const char* name, WindowFactory::Factory f) { WindowFactory::Register(name, std::move(f)); }
};

}  // namespace engine
