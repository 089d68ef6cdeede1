#pragma once
// The strip behind the quick setting column of the corner button: it slides down when the column
// unfolds and back up when it folds. The corner button's picture follows the stage: the settings
// picture on the start screen, the home picture during a level.

#include <string>

#include "engine/core/Routine.h"
#include "ui/core/UIBase.h"

namespace engine::ui {
class Image;
}

namespace ui {

/// The strip panel (single instance).
class SettingsPanelUI : public UIBase<SettingsPanelUI> {
 public:
  enum class MoveDirection { Vertical, Horizontal };

  const char* TypeName() const override { return "SettingsPanelUI"; }
  /// Base set-up, then shows the panel.
  void Init() override;
  /// Keeps the corner picture and place in step with the stage.
  void Update() override;
  void Serialize(engine::Archive& ar) override;

  /// Slides the strip in (unfolding, at once) or out (folding, 0.35 s later, after the buttons).
  engine::Routine SetBGImage(bool value);
  /// The corner button's picture: settings on the start screen (true), home during a level.
  void SetCornerPicture(bool startScreen);

  std::string settingoutImage = "SettingoutImage_N";
  /// The strip moves only when the column is vertical.
  MoveDirection moveDirection = MoveDirection::Vertical;
  float offsetPosition = 50;
  /// The corner button's image and its two pictures.
  engine::ui::Image* settingButton = nullptr;
  std::string settingSprite = "SettingsGame";
  std::string homeSprite = "Home";
  /// The corner button's height on the screen: in the top row, or below a parking level's
  /// counters while such a level is played.
  float topRowY = -190;
  float belowCountersY = -330;
};

}  // namespace ui
