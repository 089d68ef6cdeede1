#pragma once
// A nested widget registry for a group of widgets inside a panel (objects named "..._S"): a prop
// slot, a list cell. Its own "_N" widgets register here instead of in the panel.

#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "ui/core/UIWidgetOps.h"

namespace ui {

/// A sub-group of widgets reached by name.
class UISubManager : public engine::Component, public UIWidgetOps {
 public:
  const char* TypeName() const override { return "UISubManager"; }

  std::map<std::string, engine::GameObjectRef> uIDictionary;

  /// Registers itself under the nearest panel above.
  void Awake() override;
  /// Adds the object under its name; a present name logs "已注册该UI" + name, the first stays.
  void RegisterWidget(engine::GameObject* go);
  /// The widget object, or nullptr with the warning "该UI未注册" + name.
  engine::GameObject* GetWidgetGameObject(const std::string& widgetName);
  UIBehavior* GetUIBehavior(const std::string& widgetName) override;
  /// Starts the widget's drag-demonstration routine, owned by this sub-group.
  void DOMoveFrame(const std::string& name, engine::Vector2 start, engine::Vector2 end, float duration);

 protected:
  engine::Component* RoutineOwner() override { return this; }
};

}  // namespace ui
