// The settings on the real game scene: the switches applied to the audio player and kept over a
// restart, music switched off staying off at a level start, the board's touches while the panel
// is open and after its slide out, the countdown paused and resumed by the panel, and the corner
// button: the way home during a level, a column that ignores a second tap while it moves.

#include "ui/screens/SettingUI.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameController.h"
#include "game/flow/GameUIController.h"
#include "game/parking/UITouchHandler.h"
#include "tests/ui/screens/GameSceneTest.h"
#include "ui/core/UIManager.h"
#include "ui/screens/SettingsPanel.h"
#include "ui/screens/SettingsPanelUI.h"

using engine::AudioChannel;
using game::GameController;

namespace {

// Exercises the settings panel and the corner button by calling their handlers directly, then
// reads the outcome from the audio system, the touch handler, the widgets and GameController's
// static flags. Each test starts from the scene that GameSceneTest prepares, with the panel cached
// in settings and its widgets looked up by name. Switches take effect within the call, while
// slides and the corner button's placement need Step or Advance before they can be checked. Tests
// about a level call StartMain first; without it the corner button unfolds its column instead of
// going home.
class SettingUITest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    settings = ui::SettingUI::Instance();
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use settings
    // without checking it.
    ASSERT_NE(settings, nullptr);
  }
  engine::AudioSystem& Audio() { return engine::AudioSystem::Get(); }
  engine::GameObject* Widget(const char* name) { return ui::UIManager::Instance()->FindWidget("SettingUI", name); }
  ui::SettingsPanel* Corner() { return rt().Find("SettingsButton")->GetComponent<ui::SettingsPanel>(); }
  ui::SettingUI* settings = nullptr;
};

}  // namespace

TEST_F(SettingUITest, SwitchesDriveTheAudioPlayerAndTheirLook) {
  struct Case {
    const char* knob;
    const char* track;
    std::function<void()> toggle;
    std::function<bool()> applied;  // the audio player's state for "on"
  };
  // The lambdas read settings when they run, not when the table is built. Every switch must start
  // on, because each case toggles it off and then on again.
  const Case cases[] = {
      {"BGMSliderButton_N", "BGMSliderImage_N", [this] { settings->BGMSliderButtonEvent(); },
       [this] { return Audio().GetVolume(AudioChannel::Music) == 1; }},
      {"SoundEffectSliderButton_N", "SoundEffectSliderImage_N", [this] { settings->SoundEffectSliderButtonEvent(); },
       [this] { return Audio().GetVolume(AudioChannel::Sound) == 1; }},
      {"VibrateSliderButton_N", "VibrateSliderImage_N", [this] { settings->VibrateSliderButtonEvent(); },
       [this] { return Audio().vibrationEnabled(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.knob);
    EXPECT_TRUE(c.applied());
    c.toggle();
    EXPECT_FALSE(c.applied());
    auto* knob = dynamic_cast<engine::ui::RectTransform*>(Widget(c.knob)->transform());
    // Read straight after the toggle with no frame in between, so the handler itself must place
    // the knob: x is -8 for off and 128 for on.
    EXPECT_EQ(knob->anchoredPosition(), (engine::Vector2{-8, 0}));
    EXPECT_EQ(Widget(c.knob)->GetComponent<engine::ui::Image>()->sprite, settings->notActiveSliderButtonSprite);
    EXPECT_EQ(Widget(c.track)->GetComponent<engine::ui::Image>()->sprite, settings->notActiveSliderImageSprite);
    c.toggle();
    EXPECT_TRUE(c.applied());
    EXPECT_EQ(knob->anchoredPosition(), (engine::Vector2{128, 0}));
  }
  // Switching vibration on gives one long buzz.
  Audio().ClearRecord();
  // The loop left vibration on, so the first call switches it off and the second on. With the
  // record cleared just before, a single 200 ms entry also shows that switching off does not buzz.
  settings->VibrateSliderButtonEvent();
  settings->VibrateSliderButtonEvent();
  ASSERT_EQ(Audio().vibrations().size(), 1u);
  EXPECT_EQ(Audio().vibrations().front().milliseconds, 200);
}

TEST_F(SettingUITest, MusicSwitchedOffStaysSilentAtALevelStartAndAfterARestart) {
  // Both switches go off before the level starts, since the start is what could raise the music
  // again. Sound stays on as the contrast and must still read 1.
  settings->SetIsActiveBGM(false);
  settings->SetIsActiveVibrate(false);
  StartMain();
  EXPECT_EQ(Audio().GetVolume(AudioChannel::Music), 0) << "a level start raises only what is on";
  EXPECT_EQ(Audio().GetVolume(AudioChannel::Sound), 1);
  EXPECT_FALSE(Audio().vibrationEnabled());

  LoadGame();  // the program starts again on the same preferences
  // Fetched again so that the checks below read the panel of the restarted game, not the pointer
  // taken in SetUp.
  settings = ui::SettingUI::Instance();
  EXPECT_FALSE(settings->IsActiveBGM());
  EXPECT_FALSE(settings->IsActiveVibrate());
  EXPECT_TRUE(settings->IsAcitveSoundEffect());
  // The panel reporting "off" is not enough; the stored choice must also have reached the audio
  // player.
  EXPECT_EQ(Audio().GetVolume(AudioChannel::Music), 0);
  EXPECT_FALSE(Audio().vibrationEnabled());
}

TEST_F(SettingUITest, OpenPanelKeepsTouchesOffTheBoardUntilItHasSlidOut) {
  StartMain();
  game::GameUIController* menu = game::UIController::GameUI();
  menu->SettingButtonEvent();
  EXPECT_TRUE(settings->IsShowPanel());
  EXPECT_FALSE(game::UITouchHandler::Enabled());
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  EXPECT_TRUE(Widget("ExitGameButton_N")->activeSelf()) << "a level offers the way home";
  // CloseSettingPanel is a coroutine, so it has to be handed to StartCoroutine to run over the
  // following frames.
  settings->StartCoroutine(settings->CloseSettingPanel());
  rt().Advance(0.3f);
  EXPECT_FALSE(game::UITouchHandler::Enabled()) << "still sliding";
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  // This makes 0.6 seconds in total. The slide must end between 0.3 and 0.6, and only then do
  // touches and the countdown come back.
  rt().Advance(0.3f);
  EXPECT_TRUE(game::UITouchHandler::Enabled());
  EXPECT_FALSE(settings->IsShowPanel());
  EXPECT_TRUE(GameController::isActiveTimeCountDown);
}

TEST_F(SettingUITest, CornerButtonDuringALevelGoesHomeAndNeverUnfolds) {
  StartMain();
  ui::SettingsPanel* corner = Corner();
  ASSERT_FALSE(GameController::StartStage);
  // The corner button gets one frame to move to its place for the current stage; the same step is
  // needed after going home.
  rt().Step(1);
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(corner->transform());
  EXPECT_EQ(rect->anchoredPosition().y, ui::SettingsPanelUI::Instance()->belowCountersY)
      << "below the level's counters, not under them";
  corner->SettingsButton();
  // The tap during a level must change the stage flags and leave the column folded, with its quick
  // buttons inactive.
  EXPECT_FALSE(corner->IsActiveSettingsButton());
  EXPECT_FALSE(corner->quickVibrateButton->gameObject()->activeSelf());
  EXPECT_FALSE(GameController::isGameStage);
  EXPECT_TRUE(GameController::StartStage);
  rt().Step(1);
  EXPECT_EQ(rect->anchoredPosition().y, ui::SettingsPanelUI::Instance()->topRowY);
}

TEST_F(SettingUITest, CornerButtonIgnoresASecondTapWhileTheColumnMoves) {
  ui::SettingsPanel* corner = Corner();
  corner->SettingsButton();
  EXPECT_TRUE(corner->IsActiveSettingsButton());
  EXPECT_TRUE(corner->IsAnimationActive());
  corner->SettingsButton();  // still sliding in: ignored
  // Had the second tap counted, it would have folded the column and this flag would be false.
  EXPECT_TRUE(corner->IsActiveSettingsButton());
  rt().Advance(1);
  EXPECT_FALSE(corner->IsAnimationActive());
  EXPECT_TRUE(corner->quickMusicButton->gameObject()->activeSelf());
  // The quick toggle is the settings panel's switch.
  corner->QuickVibrateButton();
  // Vibration starts on, so one quick tap turns it off in the panel too, and the quick button's
  // sprite must follow.
  EXPECT_FALSE(settings->IsActiveVibrate());
  EXPECT_EQ(corner->quickVibrateButton->gameObject()->GetComponent<engine::ui::Image>()->sprite,
            corner->quickOffSprite);
  corner->SettingsButton();
  // The flag drops at the tap, while the quick buttons are checked as hidden only after the column
  // has finished moving.
  EXPECT_FALSE(corner->IsActiveSettingsButton());
  rt().Advance(1);
  EXPECT_FALSE(corner->IsAnimationActive());
  EXPECT_FALSE(corner->quickMusicButton->gameObject()->activeSelf());
}
