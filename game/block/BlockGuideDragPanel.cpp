// The guide's page area handing its drags to the block HUD.

#include "game/block/BlockGuideDragPanel.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "game/block/BlockModelUI.h"

namespace game {

// Forwards the three stages of a drag unchanged to the linked BlockModelUI, which holds the page
// position and does the moving and snapping.
REGISTER_COMPONENT(BlockGuideDragPanel);

// While this link is null, the three handlers below drop their events.
void BlockGuideDragPanel::Serialize(engine::Archive& ar) { ar("BlockModelUI", BlockModelUI); }

void BlockGuideDragPanel::OnBeginDrag(engine::ui::PointerEventData& data) {
  if (BlockModelUI) BlockModelUI->GuideOnBeginDrag(data);
}

void BlockGuideDragPanel::OnDrag(engine::ui::PointerEventData& data) {
  if (BlockModelUI) BlockModelUI->GuideOnDrag(data);
}

void BlockGuideDragPanel::OnEndDrag(engine::ui::PointerEventData& data) {
  if (BlockModelUI) BlockModelUI->GuideOnEndDrag(data);
}

}  // namespace game
