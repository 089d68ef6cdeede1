/*
 * Keeps the one registered window factory and forwards window creation to it.
 */
#include "engine/render/Window.h"

namespace engine {
namespace {
struct Slot {
  std::string name;
  WindowFactory::Factory factory;
};
// Built on first use, so a registrar that runs during static initialisation finds it ready. A
// later registration replaces the earlier one.
Slot& TheSlot() {
  static Slot s;
  return s;
}
}  // namespace

void WindowFactory::Register(const std::string& name, Factory factory) {
  TheSlot().name = name;
  TheSlot().factory = std::move(factory);
}

bool WindowFactory::Available() { return static_cast<bool>(TheSlot().factory); }

std::unique_ptr<Window> WindowFactory::Create(const WindowOptions& options, std::string& error) {
  if (!TheSlot().factory) {
    error = "this build has no window backend";
    return nullptr;
  }
  return TheSlot().factory(options, error);
}

}  // namespace engine
