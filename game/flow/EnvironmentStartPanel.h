#pragma once
// The start panel on the lot: a world-space canvas beside the environment with the game's title
// and a line that invites the player to tap. It is sized to the level behind the menu, fades out
// when a game starts and in when the menu comes back, and its line pulses while it is shown.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Canvas;
class CanvasGroup;
class Graphic;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class Level;

/// The start panel component (on the environment's root, beside the EnvironmentController).
class EnvironmentStartPanel : public engine::Component {
 public:
  const char* TypeName() const override { return "EnvironmentStartPanel"; }
  void Serialize(engine::Archive& ar) override;
  /// Lets the camera's opening reach the intro of whichever environment is current.
  void Awake() override;

  // --- Scene references ----------------------------------------------------------------------
  /// The panel's object (its world-space canvas), its fade group and its rectangle.
  engine::GameObject* startCanvas = nullptr;
  engine::ui::CanvasGroup* startCanvasGroup = nullptr;
  engine::ui::RectTransform* startCanvasRect = nullptr;
  /// The game's title (a picture or a text).
  engine::ui::Graphic* titleImage = nullptr;
  /// The line that invites the player to tap.
  engine::ui::Text* tapToPlayText = nullptr;

  // --- Pulse of the tap line -------------------------------------------------------------------
  float growthDuration = 1.5f;
  float shrinkageDuration = 1.5f;
  float growthScale = 0.9f;
  float shrinkageScale = 0.6f;
  engine::Ease growthEasing = engine::Ease::InOutSine;
  engine::Ease shrinkageEasing = engine::Ease::InOutSine;

  /// Lays the panel out for a level (`flag` false also makes it fully opaque).
  void Init(const Level& level, bool flag);
  /// The same for a bare lot size (columns x rows).
  void Init(engine::Vector2 size, bool flag);
  /// Copies another panel's state: shown or not, size, fade, the title's and line's sizes and
  /// the line's font size; a shown panel starts pulsing.
  void Init(const EnvironmentStartPanel* refference);
  /// Fades the panel out over `blendDuration` seconds.
  void FadeOut(float blendDuration);
  /// Waits `delayTime` seconds, then fades the panel in over `blendDuration`.
  engine::Routine FadeInlate(float blendDuration, float delayTime);
  /// The pulse of the tap line: grow, shrink, repeat, while the panel is shown.
  engine::Routine TapTextScale();
  /// The intro after loading: the title fades in, the menu becomes touchable, the line springs
  /// up and starts to pulse.
  void ShowStartPanel();
  /// The panel's object.
  engine::GameObject* StartCanvas() const { return startCanvas; }

 private:
  engine::Routine Intro();
  bool PanelActive() const;
  engine::ui::RectTransform* LineRect() const;
  void StartPulse();
  engine::RoutineHandle pulse_;
  engine::RoutineHandle intro_;
};

}  // namespace game
