#pragma once
// The in-game privacy-policy page: opened by the game's settings, closed by its own button
// ("CloseButton" below it).

#include "engine/core/Component.h"

namespace platform {

/// The in-game privacy-policy page.
class YinsiInGane : public engine::Component {
 public:
  const char* TypeName() const override { return "YinsiInGane"; }
  /// Binds the page's close button.
  void Awake() override;
  /// Shows the policy page (activates this object).
  void openButton();
  /// Hides it.
  void closeButton();
};

}  // namespace platform
