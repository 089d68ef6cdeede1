/*
 * Hands out toast objects, fills them with a message and takes them back for reuse. The ShowToast
 * overloads differ only in their defaults and end in Show, which draws on the pool or the
 * template. A toast comes back through ReturnToast when its exit ends, or earlier when the
 * overload with a delay forces it. Toasts find their way back through the static instance, which
 * Awake sets.
 */
#include "ui/core/LTToastManager.h"

#include <algorithm>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace ui {

REGISTER_COMPONENT(LTToastManager);

using engine::Color;

void LTToastManager::Awake() {
  mInstance = this;
  // Must precede Init, which puts the first toast into the pool.
  toastPool.clear();
  Init();
}

void LTToastManager::OnDestroy() {
  // When a newer manager has already taken over, destroying the older one must leave the newer
  // registered.
  if (mInstance == this) mInstance = nullptr;
}

void LTToastManager::Init() {
  if (!_ShowCanvas) {
    engine::Debug::LogError("未绑定Canvas");
    return;
  }
  if (_PreToast.empty() || !engine::Runtime::Current().HasTemplate(_PreToast)) {
    engine::Debug::LogError("未绑定Toast");
    return;
  }
  // With the pool just cleared, this instantiates a toast ahead of the first message.
  if (LTToast* t = GetToast()) toastPool.push_back(t);
}

LTToast* LTToastManager::GetToast() {
  while (!toastPool.empty()) {
    engine::Ref<LTToast> t = toastPool.front();
    toastPool.pop_front();
    // Entries whose object is gone or being destroyed are dropped: a pool of one dead and one live
    // toast yields the live one and ends up empty.
    if (t && !t->gameObject()->IsDestroying()) return t.Get();
  }
  if (!_ShowCanvas || _PreToast.empty()) return nullptr;
  // Created under the manager; LTToast::Show moves it to the canvas.
  engine::GameObject* go = engine::Runtime::Current().Instantiate(_PreToast, transform());
  if (!go) return nullptr;
  LTToast* t = go->GetComponent<LTToast>();
  if (!t) {
    engine::Debug::LogError("未绑定Toast: template \"" + _PreToast + "\" has no LTToast");
    engine::Runtime::Current().Destroy(go);
  }
  return t;
}

// The end of the exit and DelayedReturn can both return the same toast. A second entry in the pool
// would let two messages share one object, hence the search first.
void LTToastManager::ReturnToast(LTToast* toast) {
  if (!toast) return;
  for (auto& t : toastPool)
    if (t == toast) return;
  // With a size of 5, a toast returned while four are pooled is kept, and one returned while five
  // are pooled is destroyed. The cast keeps the comparison signed, so a negative size pools
  // nothing. The number of toasts on screen is not limited here.
  if (static_cast<int>(toastPool.size()) < _ToastPoolSize)
    toastPool.push_back(toast);
  else
    engine::Runtime::Current().Destroy(toast->gameObject());
}

LTToast* LTToastManager::Show(const std::string& str, Color back, Color text, float during,
                              LTToast::Position position) {
  LTToast* t = GetToast();
  if (!t) return nullptr;
  t->SetColor(back, text);
  t->SetText(str);
  t->SetDuring(during);
  t->SetPositionAndSize(position);
  // Comes last because it applies the stored position and, without an animator, starts the display
  // timer at once.
  t->Show();
  return t;
}

LTToast* LTToastManager::ShowToast(const std::string& str) { return ShowToast(str, LTToast::DURING_SHOR); }

LTToast* LTToastManager::ShowToast(const std::string& str, float duringTime) {
  return Show(str, Color::black(), Color::white(), duringTime, LTToast::Position::Top);
}

LTToast* LTToastManager::ShowToast(const std::string& str, Color backColor, Color textColor) {
  return Show(str, backColor, textColor, LTToast::DURING_SHOR, LTToast::Position::Top);
}

LTToast* LTToastManager::ShowToast(const std::string& str, Color backColor, Color textColor, float duringTime) {
  return Show(str, backColor, textColor, duringTime, LTToast::Position::Top);
}

namespace {
engine::Routine DelayedReturn(LTToastManager* manager, engine::Ref<LTToast> toast, uint64_t show, float delay) {
  co_await engine::WaitForSeconds(delay);
  // A toast that has come back and gone out again since is another message now: leave it.
  if (!toast || toast->showCount() != show) co_return;
  // This may destroy the toast when the pool is full, so the reference and the destroying state
  // are checked again before the object is parked and hidden. Hiding it also stops a pending timed
  // Cancel, which requires an active toast.
  manager->ReturnToast(toast.Get());
  if (toast && !toast->gameObject()->IsDestroying()) {
    toast->transform()->SetParent(manager->transform(), false);
    toast->gameObject()->SetActive(false);
  }
}
}  // namespace

LTToast* LTToastManager::ShowToast(const std::string& str, Color backColor, Color textColor, float duringTime,
                                   float delayTime) {
  LTToast* t = Show(str, backColor, textColor, duringTime, LTToast::Position::Bottom);
  // The count is read after Show has raised it, so it identifies this very message.
  if (t) StartCoroutine(DelayedReturn(this, t, t->showCount(), delayTime));
  return t;
}

void LTToastManager::Serialize(engine::Archive& ar) {
  ar("_ShowCanvas", _ShowCanvas)("_ToastPoolSize", _ToastPoolSize)("_PreToast", _PreToast);
}

}  // namespace ui
