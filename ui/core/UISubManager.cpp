/*
 * Gives a group of widgets its own name map, while the group's object itself is entered in the
 * panel's map in UIManager. Awake makes that link, and the by-name operations inherited from
 * UIWidgetOps reach the group's widgets through GetUIBehavior.
 */
#include "ui/core/UISubManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "ui/core/IUIBase.h"
#include "ui/core/UIBehavior.h"
#include "ui/core/UIManager.h"

namespace ui {

REGISTER_COMPONENT(UISubManager);

void UISubManager::Awake() {
  engine::GameObject* go = gameObject();
  // The walk starts at this object and climbs parent by parent, stopping at the first component
  // that is an IUIBase, so with nested panels the innermost one gets the entry. With no panel
  // above, nothing is registered or logged.
  for (engine::GameObject* g = go; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
    for (engine::Component* c : g->GetAllComponents())
      if (auto* panel = dynamic_cast<IUIBase*>(c)) {
        if (UIManager* m = UIManager::Instance())
          m->RegisterWidget(panel->Name(), go);
        else
          engine::Debug::LogError("UIManager 未创建，无法注册 " + go->name);
        return;
      }
}

void UISubManager::RegisterWidget(engine::GameObject* go) {
  if (!go) return;
  auto it = uIDictionary.find(go->name);
  if (it != uIDictionary.end() && it->second && !it->second->IsDestroying()) {
    engine::Debug::LogWarning("已注册该UI" + go->name);
    return;
  }
  uIDictionary[go->name] = go;
}

engine::GameObject* UISubManager::GetWidgetGameObject(const std::string& widgetName) {
  auto it = uIDictionary.find(widgetName);
  engine::GameObject* go = it == uIDictionary.end() ? nullptr : it->second.Get();
  if (go && go->IsDestroying()) go = nullptr;
  if (!go) engine::Debug::LogWarning("该UI未注册" + widgetName);
  return go;
}

UIBehavior* UISubManager::GetUIBehavior(const std::string& widgetName) {
  engine::GameObject* go = GetWidgetGameObject(widgetName);
  // Null has two causes: no live widget, which was warned about, or a widget without a UIBehavior,
  // which passes silently.
  return go ? go->GetComponent<UIBehavior>() : nullptr;
}

void UISubManager::DOMoveFrame(const std::string& name, engine::Vector2 start, engine::Vector2 end, float duration) {
  if (UIBehavior* b = GetUIBehavior(name)) b->DOMoveFrame(start, end, duration, this);
}

}  // namespace ui
