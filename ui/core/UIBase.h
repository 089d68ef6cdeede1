#pragma once
// The base of every panel (T is the panel class itself): a single instance, a content root `GO`
// shown and hidden as the panel's shown state, the marking of its widgets ("_N" objects become
// widgets, "_S" objects sub-groups) once before its first frame, and the by-name widget
// operations. Panels override Start, Init and ShowPanelEvent and run the base first.

#include <string>

#include "engine/core/Archive.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "ui/core/IUIBase.h"
#include "ui/core/Singleton.h"
#include "ui/core/UIBehavior.h"
#include "ui/core/UIManager.h"
#include "ui/core/UISubManager.h"
#include "ui/core/UIWidgetOps.h"

namespace ui {

/// Marks the widgets of a panel's subtree (shared by every UIBase<T>): false when the panel
/// has no child (after the warning "缺少子物体"). Sets `content` to the first child when unset.
bool MarkPanelWidgets(engine::GameObject* panel, engine::GameObjectRef& content);

/// Base of the panels.
template <class T>
class UIBase : public Singleton<T>, public IUIBase, public UIWidgetOps {
 public:
  /// The panel's content root: the first child of the panel object unless set in the data.
  engine::GameObjectRef GO;

  bool IsShowPanel() const { return isShowPanel; }
  /// Calls the virtual ShowPanelEvent.
  void SetIsShowPanel(bool value) { ShowPanelEvent(value); }

  /// Creation hook: the single-instance rule.
  void Awake() override { Singleton<T>::Awake(); }
  /// Start hook: runs Init once before the panel's first frame.
  void Start() override {
    // A second instance is on its way out: it must not register its widgets.
    if (Singleton<T>::Instance() != static_cast<T*>(this) || this->gameObject()->IsDestroying()) return;
    Init();
  }
  /// Marks the widgets.
  virtual void Init() { MarkPanelWidgets(this->gameObject(), GO); }
  std::string Name() override { return this->gameObject()->name; }
  /// Stores the shown state and shows or hides the content root.
  virtual void ShowPanelEvent(bool value) {
    isShowPanel = value;
    if (GO)
      GO->SetActive(value);
    else
      engine::Debug::LogWarning("没有子物体");
  }

  /// The widget object registered under this panel's name, or nullptr (after the warning).
  engine::GameObject* GetWidgetGameObject(const std::string& widgetName) {
    UIManager* m = UIManager::Instance();
    if (!m) {
      engine::Debug::LogWarning("该UI未注册" + widgetName);
      return nullptr;
    }
    return m->GetWidgetGameObject(Name(), widgetName);
  }
  UIBehavior* GetUIBehavior(const std::string& widgetName) override {
    engine::GameObject* go = GetWidgetGameObject(widgetName);
    return go ? go->GetComponent<UIBehavior>() : nullptr;
  }
  /// The sub-group registered under its "_S" name, or nullptr.
  UISubManager* GetUISubManager(const std::string& name) {
    engine::GameObject* go = GetWidgetGameObject(name);
    return go ? go->GetComponent<UISubManager>() : nullptr;
  }
  /// A "_S" name is tried first as a sub-group (the whole group shows or hides), then as a widget.
  void SetSelfActive(const std::string& name, bool value) override {
    if (name.size() >= 2 && name.compare(name.size() - 2, 2, "_S") == 0)
      if (UIManager* m = UIManager::Instance())
        if (engine::GameObject* go = m->FindWidget(Name(), name))
          if (go->GetComponent<UISubManager>()) {
            go->SetActive(value);
            return;
          }
    UIWidgetOps::SetSelfActive(name, value);
  }

  void Serialize(engine::Archive& ar) override { ar("GO", GO)("isShowPanel", isShowPanel); }

 protected:
  engine::Component* RoutineOwner() override { return this; }
  bool isShowPanel = false;
};

}  // namespace ui
