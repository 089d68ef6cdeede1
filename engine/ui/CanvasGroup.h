#pragma once
// Canvas groups: an alpha and input switches for a whole subtree of widgets.

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

/// Multiplies the alpha of every widget below it and can switch their input off.
class CanvasGroup : public Component {
 public:
  const char* TypeName() const override { return "CanvasGroup"; }

  float alpha = 1;
  /// False: buttons and fields below ignore the pointer (they still block it).
  bool interactable = true;
  /// False: widgets below are transparent to the pointer (events go to what lies beneath).
  bool blocksRaycasts = true;
  /// Ignore the groups above this one.
  bool ignoreParentGroups = false;

  /// Product of the alphas of the enabled groups on the object and above it.
  static float GroupAlpha(const GameObject* go);
  /// False when an enabled group on the object or above switches interaction off.
  static bool AllowsInteraction(const GameObject* go);
  /// False when an enabled group on the object or above lets the pointer through.
  static bool BlocksRaycasts(const GameObject* go);

  void Serialize(Archive& ar) override;
};

}  // namespace engine::ui
