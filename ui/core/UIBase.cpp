#include "ui/core/UIBase.h"

#include <functional>

namespace ui {
namespace {

bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::char_traits<char>::length(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Parents before children; inactive objects and their subtrees are left alone.
void Mark(engine::GameObject* go) {
  if (!go->activeInHierarchy() || go->IsDestroying()) return;
  if (EndsWith(go->name, "_N")) {
    if (!go->GetComponent<UIBehavior>()) go->AddComponent<UIBehavior>();
  } else if (EndsWith(go->name, "_S")) {
    if (!go->GetComponent<UISubManager>()) go->AddComponent<UISubManager>();
  }
  // A widget's handler may change the tree; walk a copy of the child list.
  std::vector<engine::Transform*> kids = go->transform()->children();
  for (engine::Transform* t : kids) Mark(t->gameObject());
}

}  // namespace

bool MarkPanelWidgets(engine::GameObject* panel, engine::GameObjectRef& content) {
  if (panel->transform()->childCount() == 0) {
    engine::Debug::LogWarning("缺少子物体");
    return false;
  }
  if (!content) {
    content = panel->transform()->GetChild(0)->gameObject();
    content->SetActive(true);
  }
  Mark(panel);
  return true;
}

}  // namespace ui
