#pragma once
// Touch input on the board: a press picks the car under the finger (and applies an armed car
// prop to it, or arms it for a drag), a drag of more than 50 pixels drives the armed car once,
// and a release serves the screens without buttons of their own on the board (the in-world
// buttons of the lucky box and the level-complete panel, the coin collection, the start screen).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace game {

class MovableController;

/// The armed drag: the car and where the press happened (screen pixels).
struct DragData {
  /// Held weakly: the car pools are rebuilt when the car skin changes (a sea game, the store),
  /// and an armed car that went with them is no car to drive.
  engine::Ref<MovableController> Movable;
  /// The car's placement when it was armed: a car put away since (the level ended, it was
  /// replayed) is no longer armed, even once its pool has placed it on another lot.
  unsigned Placement = 0;
  engine::Vector2 PressPosition;
};

/// The board's touch handler: a widget covering the play area.
class UITouchHandler : public engine::Component,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IPointerUpHandler {
 public:
  UITouchHandler();
  const char* TypeName() const override { return "UITouchHandler"; }
  void Serialize(engine::Archive& ar) override;
  void Start() override;

  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnPointerUp(engine::ui::PointerEventData& e) override;

  /// Releases are handled only while true; a panel covering the board switches it off.
  static bool Enabled();
  static void SetEnabled(bool value);
  /// Whether a replay may be started (the level lifecycle allows it when a level starts).
  static inline bool CanReplay = false;

  /// Reacts to drags and releases (4 s after the first frame).
  bool isActive = false;
  /// A car is armed for a drag.
  bool isMouseDown = false;
  DragData dragData;

  /// A drag must be strictly longer than this, in screen pixels.
  static constexpr float kDragThreshold = 50.0f;
  /// Length of the car pick ray.
  static constexpr float kPickRayLength = 1000.0f;
  /// Seconds before the handler reacts after the first frame.
  static constexpr float kStartDelay = 4.0f;

 private:
  /// A release on an in-world button (layer 10, tag "WorldSpaceButton") presses it; true if hit.
  bool PressWorldButton(engine::Vector2 screen);
  /// The car under a screen point that may be touched, or nullptr.
  MovableController* PickCar(engine::Vector2 screen);
};

}  // namespace game
