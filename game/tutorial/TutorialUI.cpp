// The drag-car tutorial's hand panel.

#include "game/tutorial/TutorialUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameUIController.h"
#include "ui/core/UISubManager.h"

namespace game {

REGISTER_COMPONENT(TutorialUI);

void TutorialUI::Serialize(engine::Archive& ar) {
  ui::UIBase<TutorialUI>::Serialize(ar);
  ar("isShowDragCarTutorial", isShowDragCarTutorial)("dragCarTutorial", dragCarTutorial)("dragCarTutorialHand",
                                                                                         dragCarTutorialHand);
}

namespace {
// Every sub-panel below `t` (its own subtree included) is hidden.
void HideSubPanels(engine::Transform* t) {
  for (engine::Transform* child : t->children()) {
    if (child->gameObject()->GetComponent<ui::UISubManager>()) {
      child->gameObject()->SetActive(false);
      continue;
    }
    HideSubPanels(child);
  }
}
}  // namespace

void TutorialUI::Init() {
  ui::UIBase<TutorialUI>::Init();
  // The replay button takes the hand away (a replay of level 0 brings it back when it is due).
  GameUIController::Actions().HideDragTutorial = [] {
    if (TutorialUI* hand = Instance()) hand->ShowDragCarTutorialEvent(false);
  };
  HideSubPanels(gameObject()->transform());
  isShowDragCarTutorial = false;
  SetIsShowPanel(true);
}

void TutorialUI::ShowDragCarTutorialEvent(bool value) {
  // A second show restarts the hand's loop rather than running two loops on one hand: hiding the
  // sub-panel stops the loop it owns.
  if (value && isShowDragCarTutorial) SetSelfActive(dragCarTutorial, false);
  isShowDragCarTutorial = value;
  SetSelfActive(dragCarTutorial, value);
  if (!value) return;
  ui::UISubManager* sub = GetUISubManager(dragCarTutorial);
  if (!sub) return;
  sub->SetRectPosition(dragCarTutorialHand, kHandStart);
  sub->DOMoveFrame(dragCarTutorialHand, kHandStart, kHandEnd, kSlideSeconds);
}

void TutorialUI::PlaceDragCarTutorialAt(engine::Vector2 screenPoint) {
  ui::UISubManager* sub = GetUISubManager(dragCarTutorial);
  if (!sub) return;
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(sub->transform());
  if (!rect) return;
  auto* canvas = gameObject()->GetComponentInParent<engine::ui::Canvas>();
  if (!canvas) return;
  // The sub-panel is anchored at the centre of a panel that covers the screen, and the canvas
  // scales canvas units to pixels: the point in canvas units from the centre, less the hand's
  // start, puts the hand on the point. (Taken from the screen, not from world positions, which
  // the layout brings up to date only when it next runs.)
  // It follows the car on the screen, whatever the safe area is: its centre anchor stays the
  // screen's centre.
  rect->SetIgnoreSafeArea(true);
  const float scale = canvas->rootCanvas()->scaleFactor();
  const engine::Vector2 centre{engine::Screen::width * 0.5f, engine::Screen::height * 0.5f};
  rect->SetAnchoredPosition((screenPoint - centre) / scale - kHandStart);
}

}  // namespace game
