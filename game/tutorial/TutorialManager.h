#pragma once
// The drag-car tutorial of the first main level: until the player has done it once, every car
// but the tutorial car (the one at (14.5, 0, 12.5)) is frozen and greyed, the hand shows the
// swipe, and the tutorial is marked done (and saved) as soon as the tutorial car drives out.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "game/data/TutorialData.h"
#include "ui/core/Singleton.h"

namespace game {

class MovableController;

/// The drag-car tutorial (single instance).
class TutorialManager : public ui::Singleton<TutorialManager> {
 public:
  const char* TypeName() const override { return "TutorialManager"; }
  void Serialize(engine::Archive& ar) override;
  /// Keeps the frozen cars frozen (the spawn wakes every car when its bounce ends) and the hand
  /// over the tutorial car while the camera moves.
  void LateUpdate() override;

  /// The tutorials this manager lists (the player data store keeps their done flags).
  int GetTutorialDataCount() const { return static_cast<int>(tutorialDatas.size()); }
  /// The listed tutorial at `index`, or nullptr outside the list.
  TutorialData* GetTutorialData(int index);

  /// Starts the drag-car tutorial on the level on the board, unless the player has done it or
  /// the level has no tutorial car.
  void DragCarTutorialEvent();
  /// The tutorial car has started its drive out: everything back to normal, the tutorial done.
  void FinishDragCarTutorial();
  /// Leaves a running drag-car tutorial without marking it done (the way back to the menu):
  /// the hand goes, the cars get their own materials back, the props are usable again.
  void CancelDragCarTutorial();

  /// The drag-car tutorial is running on the board.
  bool IsDragCarTutorialRunning() const { return running_; }
  /// The one car that may move while the tutorial runs, or nullptr.
  MovableController* TutorialCar() const { return tutorialCar_.Get(); }
  /// Puts the HUD's prop buttons in the tutorial's state again (off while it runs) after the
  /// HUD has shown them.
  void RefreshPropButtons();

  /// Where the tutorial car stands on the first main level, and how near a car must be.
  static constexpr engine::Vector3 kTutorialCarPosition{14.5f, 0, 12.5f};
  static constexpr float kTutorialCarTolerance = 0.1f;
  /// Seconds from the start of the tutorial to the hand.
  static constexpr float kShowDelay = 0.4f;

  std::vector<TutorialData> tutorialDatas = std::vector<TutorialData>(1);
  /// The grey material put on the frozen cars.
  engine::MaterialRef huiMaterial;

 private:
  void EndDragCarTutorial();
  static void SetPropButtonEnable(bool value);

  bool running_ = false;
  engine::Ref<MovableController> tutorialCar_;
  std::vector<engine::Ref<MovableController>> frozen_;
};

}  // namespace game
