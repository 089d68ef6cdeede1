#pragma once
// The step tutorial: a level may carry a list of steps, each naming a car and a swipe direction.
// While it runs only the current step's car can be touched, a pointer on the tutorial canvas
// shows the swipe over that car, and only a swipe in the step's direction is accepted.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/level/TutorialDatabase.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
class Image;
}  // namespace ui
}  // namespace engine

namespace game {

class Level;
class MovableController;

/// The step tutorial (one component; its state is class-wide).
class TutorialController : public engine::Component {
 public:
  /// One step on the board: the car and the swipe it must make.
  struct TutorialStep {
    engine::Ref<MovableController> movable;
    SwipeDirection direction = SwipeDirection::Left;
  };

  TutorialController();
  const char* TypeName() const override { return "TutorialController"; }
  void Serialize(engine::Archive& ar) override;
  /// Registers the instance and takes the game's tutorial database.
  void Awake() override;
  void OnDestroy() override;

  // --- Class-wide state ------------------------------------------------------------------------
  static inline TutorialController* instance = nullptr;
  static inline std::vector<TutorialStep> steps;
  /// The tutorial of the level on the board, or nullptr.
  static inline const TutorialInfo* tutorial = nullptr;
  static inline int CurrentStepId = -1;
  /// The pointer's running tween.
  static inline engine::Tween pointerCase;
  static bool Active() { return active_; }
  static void SetActive(bool value) { active_ = value; }

  static const TutorialDatabase* Database();
  static engine::GameObject* TutorialCanvas();
  static engine::ui::RectTransform* TutorialCanvasRect();
  static engine::ui::Image* PointerImage();

  // --- Operations ------------------------------------------------------------------------------
  /// Starts the level's tutorial if it has one; otherwise every car may be touched.
  static void Init(const Level* level);
  /// Whether a drag (press minus current position) goes the current step's way.
  static bool Approve(engine::Vector2 delta);
  /// The screen direction of a drag (press minus current position); a tie counts as vertical.
  static SwipeDirection Classify(engine::Vector2 delta);
  /// The current step is done: the next one, or the end of the tutorial.
  static void NextStep();
  /// Only the current step's car may be touched, and the pointer shows its swipe.
  static void SetInteractables();
  /// The current step's car, or nullptr.
  static MovableController* CurrentCar();
  /// Where the pointer goes from and to for the current step, in tutorial canvas units (origin
  /// lower-left); false without a car or a camera.
  static bool PointerPath(engine::Vector2& from, engine::Vector2& to);

  // Timing of the pointer's round, seconds.
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kMoveSeconds = 1.5f;
  static constexpr float kRestSeconds = 2.0f;

  // Editor references.
  const TutorialDatabase* database = nullptr;
  engine::Ref<engine::GameObject> tutorialCanvas;
  engine::ui::RectTransform* tutorialCanvasRect = nullptr;
  engine::ui::Image* pointerImage = nullptr;

 private:
  static engine::Routine PointerAnimation();
  static void EnableCanvas(bool value);
  static void StopPointer();
  static void FadePointerOut(engine::Action whenDone);
  static inline bool active_ = false;
};

}  // namespace game
