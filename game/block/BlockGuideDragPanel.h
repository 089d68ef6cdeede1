#pragma once
// The guide's page area: passes its drag gestures to the block HUD, which swipes the pages.

#include "engine/core/Component.h"
#include "engine/ui/EventSystem.h"

namespace game {

class BlockModelUI;

/// Hands the guide's drags to the block HUD.
class BlockGuideDragPanel : public engine::Component,
                            public engine::ui::IBeginDragHandler,
                            public engine::ui::IDragHandler,
                            public engine::ui::IEndDragHandler {
 public:
  const char* TypeName() const override { return "BlockGuideDragPanel"; }
  void Serialize(engine::Archive& ar) override;

  /// The panel the drags go to (set in the data).
  game::BlockModelUI* BlockModelUI = nullptr;

  void OnBeginDrag(engine::ui::PointerEventData& data) override;
  void OnDrag(engine::ui::PointerEventData& data) override;
  void OnEndDrag(engine::ui::PointerEventData& data) override;
};

}  // namespace game
