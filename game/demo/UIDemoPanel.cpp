/*
 * Wires two buttons by name in Init: one counts presses into a text, the other shows a toast if a
 * manager exists.
 */
#include "game/demo/UIDemoPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "ui/core/LTToastManager.h"

namespace game {

REGISTER_COMPONENT(UIDemoPanel);

void UIDemoPanel::Init() {
  UIBase<UIDemoPanel>::Init();
  AddButtonListener("Add_N", [this] {
    ++clicks_;
    SetText("Count_N", "点击次数：" + std::to_string(clicks_));
  });
  AddButtonListener("Toast_N", [] {
    if (ui::LTToastManager* m = ui::LTToastManager::Instance())
      m->ShowToast("金币不足", engine::Color::white(), engine::Color::black(), 1.0f, 0.4f);
  });
  DOScaleFrame("Add_N", 1.0f, 1.08f, 0.6f);
}

}  // namespace game
