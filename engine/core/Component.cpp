/*
 * Passes a component's requests on to the runtime of its game object: enabling, disabling, and
 * starting or stopping routines. Named messages are handled locally, in a list kept by the
 * component itself. A component has no game object until it is attached, so the methods that need
 * one check for null first.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  static const std::string empty;
  return gameObject_ ? gameObject_->name : empty;
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // On an inactive object only the flag changes, and the runtime is not told.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
  Runtime* rt = gameObject_->runtime();
  if (value)
    rt->EnableComponent(this);
  else
    rt->DisableComponent(this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  // The component's own enabled flag is not tested, so a disabled component on an active object
  // can still start routines.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) {
    Log::Write(LogLevel::Error, "Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    return {};
  }
  return gameObject_->runtime()->routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
  if (gameObject_ && handle.id()) gameObject_->runtime()->routines().Stop(handle.id());
}

void Component::StopAllCoroutines() {
  if (gameObject_) gameObject_->runtime()->routines().StopAll(this);
}

// A method name has one handler at most; registering it again replaces the handler in place.
void Component::RegisterMessage(const std::string& method, std::function<void(const std::string&)> handler) {
  for (auto& m : messages_)
    if (m.first == method) {
      m.second = std::move(handler);
      return;
    }
  messages_.emplace_back(method, std::move(handler));
}

bool Component::ReceiveMessage(const std::string& method, const std::string& argument) {
  for (auto& m : messages_)
    if (m.first == method) {
      auto fn = m.second;  // the handler may register or destroy
      fn(argument);
      // Leaving the loop here matters, as the handler may have changed the list being walked.
      return true;
    }
  return false;
}

}  // namespace engine
