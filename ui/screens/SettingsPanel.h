#pragma once
// The corner settings button. On the start screen it unfolds or folds a column of quick setting
// buttons (vibration, music) and slides the strip behind them; during a level the same button
// takes the player back to the main menu. A tap while the column is still moving is ignored.

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace ui {

/// The corner button's component (on the button).
class SettingsPanel : public engine::Component {
 public:
  const char* TypeName() const override { return "SettingsPanel"; }
  void Serialize(engine::Archive& ar) override;
  /// Binds the corner button and the quick buttons; the column starts folded.
  void Start() override;

  /// The corner button's press.
  void SettingsButton();
  /// The quick vibration and music toggles (they flip the settings panel's switches).
  void QuickVibrateButton();
  void QuickMusicButton();

  bool IsActiveSettingsButton() const { return isActiveSettingsButton; }
  bool IsAnimationActive() const { return isAnimationActive; }

  /// The quick buttons of the column, top to bottom.
  engine::ui::Button* quickVibrateButton = nullptr;
  engine::ui::Button* quickMusicButton = nullptr;
  /// Pictures of a quick toggle that is on and off.
  std::string quickOnSprite = "ButtonGreen";
  std::string quickOffSprite = "ButtonGrey";
  /// The column's slide: distance along the column, length of one slide, delay between buttons.
  float slideOffset = 100;
  float slideDuration = 0.3f;
  float slideDelay = 0.08f;

 private:
  std::vector<engine::GameObject*> Column() const;
  void Unfold();
  void Fold();
  void RefreshQuickButtons();
  bool isActiveSettingsButton = false;
  bool isAnimationActive = false;
};

}  // namespace ui
