#pragma once
// A small panel that shows the panel base at work (the "UiDemo" scene): a counter button that
// rewrites a text by name and a button that shows a toast.

#include "ui/core/UIBase.h"

namespace game {

/// The demonstration panel.
class UIDemoPanel : public ui::UIBase<UIDemoPanel> {
 public:
  const char* TypeName() const override { return "UIDemoPanel"; }

  void Init() override;
  int clicks() const { return clicks_; }

 private:
  int clicks_ = 0;
};

}  // namespace game
