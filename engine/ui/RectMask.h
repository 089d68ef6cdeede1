#pragma once
// Clips the widgets below an object to its rect (screen canvases), as lists and scroll views need.

#include "engine/core/Component.h"

namespace engine::ui {

/// Widgets below this object are drawn and hit only inside its rect.
class RectMask : public Component {
 public:
  const char* TypeName() const override { return "RectMask"; }
};

}  // namespace engine::ui
