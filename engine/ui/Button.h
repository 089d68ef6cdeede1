#pragma once
// Buttons: click listeners called in the order they were added, an interactable switch, and a
// colour tint of the target graphic for the pressed and disabled looks. Buttons on world-space
// canvases carry a box collider over their rect on layer 10 and are pressed by a submit.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

/// A pressable widget. It takes clicks while it is enabled, interactable and not under a
/// canvas group that switches interaction off; otherwise clicks on it do nothing (and do not
/// pass through to what lies beneath).
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public ISubmitHandler {
 public:
  const char* TypeName() const override { return "Button"; }

  /// The layer of in-world buttons.
  static constexpr int kWorldButtonLayer = 10;

  bool interactable = true;
  /// The graphic tinted by the button's state (defaults to a graphic on the same object).
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  /// Adds a listener; earlier listeners stay and run first.
  void AddListener(std::function<void()> listener);
  void RemoveAllListeners();
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  /// Enabled, interactable and allowed by the canvas groups above.
  bool IsInteractable() const;
  /// Runs the listeners when the button is interactable; true when it was.
  bool Press();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit() override;

  void Awake() override;
  /// On a world-space canvas: gives the button a box collider over its rect on layer 10
  /// (tag "WorldSpaceButton"), so that a ray cast against that layer can find and submit it.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Serialize(Archive& ar) override;

 private:
  void ApplyTint();
  void FitWorldCollider();
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

}  // namespace engine::ui
