/*
 * Keeps a two-level map from panel name to widget name to object reference, filled by
 * RegisterWidget and read by FindWidget. GetWidgetGameObject wraps that lookup and adds a warning
 * on a miss. Entries are not erased here, so each lookup has to check that the object is still
 * alive.
 */
#include "ui/core/UIManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace ui {

REGISTER_COMPONENT(UIManager);

void UIManager::RegisterWidget(const std::string& panelName, engine::GameObject* go) {
  if (!go) return;
  // Indexing creates the panel's map on first use, so panels need no separate registration.
  auto& map = uIDictionary[panelName];
  auto it = map.find(go->name);
  // An entry whose object was destroyed holds nothing any more: a new widget may take the name.
  if (it != map.end() && it->second && !it->second->IsDestroying()) {
    engine::Debug::LogError("UIManager: duplicate key \"" + go->name + "\" in panel \"" + panelName +
                            "\"; the first widget of that name stays");
    return;
  }
  map[go->name] = go;
}

engine::GameObject* UIManager::FindWidget(const std::string& panelName, const std::string& widgetName) const {
  auto p = uIDictionary.find(panelName);
  if (p == uIDictionary.end()) return nullptr;
  auto w = p->second.find(widgetName);
  if (w == p->second.end()) return nullptr;
  engine::GameObject* go = w->second.Get();
  return go && !go->IsDestroying() ? go : nullptr;
}

engine::GameObject* UIManager::GetWidgetGameObject(const std::string& panelName, const std::string& widgetName) {
  engine::GameObject* go = FindWidget(panelName, widgetName);
  if (!go) engine::Debug::LogWarning("该UI未注册" + widgetName);
  return go;
}

}  // namespace ui
