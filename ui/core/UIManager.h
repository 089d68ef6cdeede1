#pragma once
// The global widget registry: panel name -> (widget name -> widget object).

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "ui/core/Singleton.h"

namespace ui {

/// Registry of every panel's widgets by name.
class UIManager : public Singleton<UIManager> {
 public:
  const char* TypeName() const override { return "UIManager"; }

  std::map<std::string, std::map<std::string, engine::GameObjectRef>> uIDictionary;

  /// Adds the object under its own name to the panel's map; a name already in that map is
  /// refused with a duplicate-key error and the first object stays.
  void RegisterWidget(const std::string& panelName, engine::GameObject* go);
  /// The widget object, or nullptr with the warning "该UI未注册" + name when the panel has no
  /// map, the name is not in it, or the object has been destroyed.
  engine::GameObject* GetWidgetGameObject(const std::string& panelName, const std::string& widgetName);
  /// The same lookup without the warning (tools and the driver).
  engine::GameObject* FindWidget(const std::string& panelName, const std::string& widgetName) const;
};

}  // namespace ui
