#pragma once
// The menu: the screen-space control layer over the board. In the menu it shows the play buttons
// of the four game types and the shop, rank and settings buttons; during a level the replay and
// skip buttons, the level caption and the settings button's in-game picture. It only forwards the
// player's choices to the game controller and the level lifecycle, and ignores buttons pressed at
// the wrong moment. The screens it opens (challenge list, settings, store) and the block board
// sit above this module; they install what the menu asks of them in Actions().

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// What the menu asks of the screens and modes above it. An action nobody installed logs an
/// error and does nothing.
struct MenuActions {
  /// Opens or closes the challenge list.
  std::function<void(bool)> ShowChallengePanel;
  /// Opens or closes the settings panel.
  std::function<void(bool)> ShowSettingPanel;
  /// Opens the skin store screen.
  std::function<void()> OpenStore;
  /// Hides the drag tutorial's hint.
  std::function<void()> HideDragTutorial;
  /// Restarts the block board being played.
  std::function<void()> RestartBlockLevel;
  /// Applies the sound switches at a game or level start.
  std::function<void()> ResetAudio;
};

/// The menu component (on the menu's canvas).
class GameUIController : public engine::Component {
 public:
  const char* TypeName() const override { return "GameUIController"; }
  void Serialize(engine::Archive& ar) override;
  /// Becomes the menu that UIController answers.
  void Awake() override;
  /// Binds the button handlers; shows the developer panel only with the developer setting
  /// "DevPanel".
  void Start() override;
  void OnDestroy() override;

  // --- Scene references ----------------------------------------------------------------------
  engine::ui::Button* replayButton = nullptr;
  engine::ui::Button* skipButton = nullptr;
  engine::ui::Button* shopButton = nullptr;
  engine::ui::Button* rankButton = nullptr;
  engine::ui::Button* settingButton = nullptr;
  engine::ui::Button* mainPlayButton = nullptr;
  engine::ui::Button* challengeButton = nullptr;
  engine::ui::Button* blockLvButton = nullptr;
  engine::ui::Button* seaLvButton = nullptr;
  /// The developer buttons (first, next, previous level, hide the panel).
  engine::ui::Button* firstLevelButton = nullptr;
  engine::ui::Button* nextLevelButton = nullptr;
  engine::ui::Button* previousLevelButton = nullptr;
  engine::ui::Button* hideButton = nullptr;
  /// The level caption during play.
  engine::ui::Text* levelText = nullptr;
  /// The developer buttons' panel.
  engine::ui::RectTransform* devPanel = nullptr;
  /// The settings button's picture in the menu and during play.
  std::string settingMainSprite = "Settings";
  std::string settingGameSprite = "SettingsGame";

  /// The play and challenge buttons react (false while the board is cleared for the menu).
  static inline bool isBtnUse = true;
  /// The settings button paused the level's countdown (it was running when the panel opened):
  /// only then do the button's second press and the panel's close button start it again.
  static inline bool countdownPausedBySettings = false;
  /// The shop button may open the store.
  bool IsActive() const { return isActive; }
  void SetIsActive(bool value) { isActive = value; }

  /// What the menu asks of the screens above it.
  static MenuActions& Actions();

  // --- Button handlers -------------------------------------------------------------------------
  /// Replays the level, unless a car is moving or every car has left its place.
  void ReplayButton();
  /// Skips the level for a rewarded video.
  void SkipButton();
  /// The skip video was watched: the level ends through the level-complete panel.
  void SkipButtonSuccess();
  /// Opens the store (while the shop may open).
  void ShopButton();
  /// Opens the rank panel.
  void RankButtonEvent();
  /// Opens the settings panel (while the board takes touches); during a level it pauses the
  /// countdown, and a second press resumes it.
  void SettingButtonEvent();
  void mainPlayButtonEvent();
  void challengeButtonEvent();
  void BlockPlayButtonEvent();
  void SeaPlayButtonEvent();

  // --- Showing -----------------------------------------------------------------------------------
  /// Shows or hides the menu buttons (and the opposite for the in-level buttons).
  void setMainUIBtn(bool value);
  /// Enables or disables a button and grows or shrinks its picture; the shop's switch follows.
  void SetButton(engine::ui::Button* btn, bool value);
  /// The settings button's menu picture (true) or in-game picture (false).
  void SetSettingButtonImage(bool value);
  /// Lets the replay and skip buttons take presses again (after a replay has settled).
  void SetLevelButtonsInteractable(bool value);
  /// Shows (flag) or hides the caption "第   n   关" of level index `level`.
  void SetLevelText(int level, bool flag);

  // --- Developer panel (ignored while the level-complete panel shows its rewards) --------------
  void FirstLevelButton();
  void NextLevelButton();
  void PreviousLevel();
  void HideButton();

 private:
  bool isActive = false;
};

/// Class-wide access to the menu for the game flow.
struct UIController {
  /// The menu, or nullptr when the scene has none.
  static GameUIController* GameUI();
  /// Forwards to the menu's SetLevelText.
  static void SetLevel(int level, bool flag);
};

}  // namespace game
