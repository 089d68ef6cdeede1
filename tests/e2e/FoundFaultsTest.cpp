// Faults the end-to-end plays and the monkey run found, each played again the way a player
// meets it, through the driver.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/bot/PlayBot.h"
#include "tests/support/TestSupport.h"

using e2e::GameType;
using e2e::Json;

namespace {

// How every played fault ends: no error line, nothing the bot found wrong, a clean exit.
void ExpectCleanEnd(e2e::PlayBot& bot) {
  EXPECT_EQ(bot.ErrorLines(), std::vector<std::string>{});
  EXPECT_EQ(bot.problems(), std::vector<std::string>{});
  EXPECT_EQ(bot.Close(), 0);
}

}  // namespace

// A tap on a car arms it for a drag, and the arming outlives the level. A sea game swaps the
// car skin, which rebuilds the car pools: the armed car is destroyed with them, and a drag on
// the new lot used to drive the destroyed car (a use after free; found by monkey seed 1).
TEST(FoundFaults, ACarArmedBeforeTheSkinChangedIsNotDrivenAfterIt) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {}});
  ASSERT_TRUE(bot.Boot());
  ASSERT_TRUE(bot.StartFromMenu(GameType::Challenge, 0));
  ASSERT_TRUE(bot.WaitForParkingBoard(20));
  const Json before = bot.Send({{"cmd", "cars"}})["cars"];
  Json car;
  for (const Json& c : before)
    if (car.is_null() && c["IsInteractable"] == true) car = c;
  ASSERT_FALSE(car.is_null()) << before;
  bot.Send({{"cmd", "tap"}, {"x", car["screen"][0]}, {"y", car["screen"][1]}});
  ASSERT_TRUE(bot.ReturnToMenu());
  ASSERT_TRUE(bot.StartFromMenu(GameType::Sea));
  ASSERT_TRUE(bot.WaitForParkingBoard(20));

  // A swipe that starts on open water.
  Json from;
  for (double y = 150; y < 900 && from.is_null(); y += 50)
    for (double x = 20; x < 450 && from.is_null(); x += 40)
      if (bot.Send({{"cmd", "raycast"}, {"x", x}, {"y", y}, {"layers", {"Movable"}}})["hit"] == false) from = {x, y};
  ASSERT_FALSE(from.is_null());
  bot.Send({{"cmd", "drag"}, {"from", from}, {"to", {from[0], from[1].get<double>() + 150}}, {"frames", 4}});
  bot.Send({{"cmd", "step"}, {"frames", 30}});

  const Json s = bot.State();
  EXPECT_EQ(s["levelType"], "sea");
  EXPECT_EQ(s["HadUseStep"], 0) << "no move was made";
  const Json cars = bot.Send({{"cmd", "cars"}})["cars"];
  for (const Json& c : cars) EXPECT_EQ(c["stage"], "WAITING") << c["name"];
  ExpectCleanEnd(bot);
}

namespace {

// A swipe that starts on open ground of the lot (no car under it), or null.
Json OpenGround(e2e::PlayBot& bot) {
  for (double y = 150; y < 900; y += 50)
    for (double x = 20; x < 450; x += 40)
      if (bot.Send({{"cmd", "raycast"}, {"x", x}, {"y", y}, {"layers", {"Movable"}}})["hit"] == false) return {x, y};
  return Json();
}

}  // namespace

// A tap arms a car for the next drag. When the level ends the car goes back to its pool; a drag
// in the next game used to drive that put-away car (an error line: a routine started on an
// inactive object; monkey seeds 1 to 3), or, when the pool placed it again, a car of the new
// lot that the player never touched. The arming ends with the level the car was armed in.
TEST(FoundFaults, ACarArmedInAnEndedLevelIsNotDrivenInTheNextGame) {
  for (GameType next : {GameType::Block, GameType::Main}) {
    SCOPED_TRACE(e2e::TypeName(next));
    testsupport::TempDir data;
    e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {}});
    ASSERT_TRUE(bot.Boot());
    bot.Send({{"cmd", "prefs"}, {"set", {{"FirstBlockModel", 1}}}});  // no block guide in the way
    ASSERT_TRUE(bot.StartFromMenu(GameType::Challenge, 0));
    ASSERT_TRUE(bot.WaitForParkingBoard(20));
    const Json cars = bot.Send({{"cmd", "cars"}})["cars"];
    Json car;
    for (const Json& c : cars)
      if (car.is_null() && c["IsInteractable"] == true) car = c;
    ASSERT_FALSE(car.is_null()) << cars;
    bot.Send({{"cmd", "tap"}, {"x", car["screen"][0]}, {"y", car["screen"][1]}});
    ASSERT_TRUE(bot.ReturnToMenu());
    ASSERT_TRUE(bot.StartFromMenu(next, 0));

    if (next == GameType::Block) {
      const Json b = bot.Send({{"cmd", "waitBlock"}, {"timeout", 10}});
      ASSERT_TRUE(b["ready"].get<bool>()) << b.dump().substr(0, 300);
      const Json at = b["cells"][0]["screen"];
      bot.Send({{"cmd", "drag"}, {"from", at}, {"to", {at[0].get<double>() + 150, at[1]}}, {"frames", 6}});
      bot.Send({{"cmd", "waitBlock"}, {"timeout", 10}});
    } else {
      ASSERT_TRUE(bot.WaitForParkingBoard(20));
      const Json from = OpenGround(bot);
      ASSERT_FALSE(from.is_null());
      bot.Send({{"cmd", "drag"}, {"from", from}, {"to", {from[0], from[1].get<double>() + 150}}, {"frames", 4}});
      bot.Send({{"cmd", "step"}, {"frames", 30}});
      EXPECT_EQ(bot.State()["HadUseStep"], 0) << "no move was made";
      const Json after = bot.Send({{"cmd", "cars"}})["cars"];
      for (const Json& c : after) EXPECT_EQ(c["stage"], "WAITING") << c["name"];
    }
    EXPECT_EQ(bot.ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(bot.problems(), std::vector<std::string>{});
    EXPECT_EQ(bot.Close(), 0);
  }
}

// The corner button is the way home during a level, and the way home is shut while a replay
// hides the cars. A press then used to switch the board's touch input off all the same: the
// replayed level came back with its clock running and no touch, so the settings button did
// nothing (monkey seed 1). A refused press leaves touch input as it was.
TEST(FoundFaults, AHomePressDuringAReplayLeavesTheReplayedLevelTouchable) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {}});
  ASSERT_TRUE(bot.Boot());
  ASSERT_TRUE(bot.StartFromMenu(GameType::Sea));
  ASSERT_TRUE(bot.WaitForParkingBoard(20));
  ASSERT_TRUE(bot.Click("GameUI", "ReplayButton")) << testing::PrintToString(bot.problems());
  bot.Send({{"cmd", "step"}, {"frames", 2}});
  ASSERT_EQ(bot.State()["isReturnActive"], false) << "the replay hides the cars";
  bot.Click("SettingsPanelUI", "SettingsButton", true);
  ASSERT_TRUE(bot.Wait({{"state", "isActiveTimeCountDown"}, {"value", true}}, 10)) << "the replay ends";
  bot.Send({{"cmd", "advance"}, {"seconds", 1}});

  const Json s = bot.State();
  EXPECT_EQ(s["isGameStage"], true) << "the level plays on";
  const Json touch = bot.Send({{"cmd", "get"}, {"object", "TouchHandler"}, {"component", "UITouchHandler"}});
  EXPECT_EQ(touch["fields"]["Enabled"], true);
  ASSERT_TRUE(bot.Click("GameUI", "SettingButton"));
  EXPECT_TRUE(bot.Wait({{"widget", {{"panel", "SettingUI"}, {"name", "ExitGameButton_N"}}}}, 3))
      << "the settings panel opens, with its way out";
  EXPECT_TRUE(bot.ReturnToMenu());
  ExpectCleanEnd(bot);
}

// A video asked for during a level (here the stamina panel's) plays over the board while the
// level's clock runs on; when the time runs out the add-time offer opens under it. The video
// takes every press meant for the offer until it ends, and the offer then waits to be answered.
// The monkey's good move used to press the offer through the video (monkey seed 2): a player
// watches the video first.
TEST(FoundFaults, AnOfferUnderAVideoWaitsForTheVideoToEnd) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {"--dev", "VideoSeconds=6"}});
  ASSERT_TRUE(bot.Boot());
  ASSERT_TRUE(bot.StartFromMenu(GameType::Challenge, 0));
  ASSERT_TRUE(bot.WaitForParkingBoard(20));
  ASSERT_TRUE(bot.Click("StrengthPanel", "RestoreStrengthByWatchADButton_N"));
  bot.Send({{"cmd", "timeScale"}, {"value", 30}});  // the clock runs out within the video
  Json props;
  for (int i = 0; i < 40 && props[2]["offerOpen"] != true; ++i) {
    bot.Send({{"cmd", "advance"}, {"seconds", 0.1}});
    props = bot.Send({{"cmd", "props"}})["props"];
  }
  bot.Send({{"cmd", "timeScale"}, {"value", 1}});
  ASSERT_EQ(props[2]["offerOpen"], true) << props;
  ASSERT_TRUE(bot.Shown("StandInVideo", "Close_N")) << "the video still plays";

  // A press on the offer's button lands on the video.
  const Json get =
      bot.Send({{"cmd", "widget"}, {"panel", "GameStatesPanel"}, {"name", "GetAddTimeCountDownPropButton_N"}});
  const Json tap = bot.Send({{"cmd", "tap"}, {"x", get["center"][0]}, {"y", get["center"][1]}});
  EXPECT_EQ(tap["hit"], "StandInVideo/Content");
  EXPECT_EQ(bot.Send({{"cmd", "props"}})["props"][2]["CurUseTimes"], 0);

  // The bot's move watches the video, then takes the offer (a second video).
  EXPECT_TRUE(bot.PlayOneMove());
  const Json after = bot.Send({{"cmd", "props"}})["props"][2];
  EXPECT_EQ(after["offerOpen"], false);
  EXPECT_EQ(after["CurUseTimes"], 1) << "the time was added";
  EXPECT_GT(bot.State()["curTimeCountDown"].get<double>(), 0);
  ExpectCleanEnd(bot);
}

// The sea button starts its game 0.6 s after the press (the lot turns to sea first). Another
// start pressed meanwhile used to run as well, and the sea start then came on top of it: a block
// game was ended by a sea start looking for block level 0 (an error line and a return to the
// menu), a main game was started a second time, with the boats (monkey seeds 2, 4 and 5). The
// sea start, once pressed, is the game that starts.
TEST(FoundFaults, AStartPressedWhileTheSeaGameIsStartingIsIgnored) {
  for (const char* second : {"BlockLvButton", "MainPlayButton", "SeaLvButton"}) {
    SCOPED_TRACE(second);
    testsupport::TempDir data;
    e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {}});
    ASSERT_TRUE(bot.Boot());
    bot.Send({{"cmd", "prefs"}, {"set", {{"FirstBlockModel", 1}}}});
    const int stamina = bot.Send(
        {{"cmd", "get"}, {"object", "StrengthPanel"}, {"component", "StrengthUI"}, {"field", "curStrength"}})["value"];
    ASSERT_TRUE(bot.Click("GameUI", "SeaLvButton"));
    bot.Send({{"cmd", "step"}, {"frames", 6}});
    bot.Click("GameUI", second, true);
    bot.Send({{"cmd", "advance"}, {"seconds", 3}});

    const Json s = bot.State();
    EXPECT_EQ(s["levelType"], "sea");
    EXPECT_EQ(s["isGameStage"], true);
    EXPECT_EQ(s["level"]["name"], "sea-0");
    EXPECT_EQ(bot.Send({{"cmd", "block"}})["hud"]["shown"], false) << "no block game";
    EXPECT_EQ(bot.Send({{"cmd", "get"},
                        {"object", "StrengthPanel"},
                        {"component", "StrengthUI"},
                        {"field", "curStrength"}})["value"],
              stamina - 1)
        << "one start, one unit of stamina";
    EXPECT_TRUE(bot.WaitForParkingBoard(20));
    EXPECT_TRUE(bot.ReturnToMenu());
    EXPECT_EQ(bot.ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(bot.problems(), std::vector<std::string>{});
    EXPECT_EQ(bot.Close(), 0);
  }
}

// A replay hides the cars and builds the level again; the way home opens again as soon as the
// cars are hidden. A return to the menu then used to leave the replay going: it built its level
// behind the menu, hid the menu's buttons and started the clock there, and the menu took no
// more presses (monkey seed 1). The return ends the replay.
TEST(FoundFaults, AReturnToTheMenuDuringAReplayEndsTheReplay) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {}});
  ASSERT_TRUE(bot.Boot());
  ASSERT_TRUE(bot.StartFromMenu(GameType::Main));
  ASSERT_TRUE(bot.WaitForParkingBoard(20));
  ASSERT_TRUE(bot.Click("GameUI", "ReplayButton"));
  ASSERT_TRUE(bot.Wait({{"state", "isReturnActive"}, {"value", false}}, 2));
  ASSERT_TRUE(bot.Wait({{"state", "isReturnActive"}, {"value", true}}, 5)) << "the cars are hidden";
  ASSERT_TRUE(bot.Click("SettingsPanelUI", "SettingsButton"));
  bot.Send({{"cmd", "advance"}, {"seconds", 3}});

  const Json s = bot.State();
  EXPECT_EQ(s["stage"], "menu");
  EXPECT_EQ(s["isActiveTimeCountDown"], false) << "no clock runs in the menu";
  EXPECT_EQ(s["carsOnLot"], 0);
  EXPECT_TRUE(bot.Shown("GameUI", "MainPlayButton"));
  EXPECT_FALSE(bot.Shown("GameUI", "ReplayButton"));
  EXPECT_TRUE(bot.StartFromMenu(GameType::Main)) << "the menu takes presses";
  ExpectCleanEnd(bot);
}

// Leaving a block game hides its pieces one after another for about 0.7 s. A block game started
// meanwhile (here by the start message, as the phone side sends it) builds its board on the
// same pooled pieces, and the closing board's hiding used to go on over them: the new board
// kept a few pieces of its twelve (monkey seed 3). The new board is whole and takes moves.
TEST(FoundFaults, ABlockGameStartedWhileTheLastOneClosesGetsAWholeBoard) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {}});
  ASSERT_TRUE(bot.Boot());
  bot.Send({{"cmd", "prefs"}, {"set", {{"FirstBlockModel", "true"}}}});
  ASSERT_TRUE(bot.StartFromMenu(GameType::Block));
  for (double gap : {0.05, 0.15, 0.3}) {
    SCOPED_TRACE(gap);
    ASSERT_EQ(bot.Send({{"cmd", "waitBlock"}, {"timeout", 10}})["ready"], true);
    ASSERT_TRUE(bot.Click("GameUI", "SettingButton"));
    bot.Send({{"cmd", "advance"}, {"seconds", 0.6}});
    ASSERT_TRUE(bot.Click("SettingUI", "ExitGameButton_N"));
    bot.Send({{"cmd", "advance"}, {"seconds", gap}});
    bot.Send({{"cmd", "message"}, {"object", "GameManager"}, {"method", "StartGame_BlockType"}});
    const Json b = bot.Send({{"cmd", "waitBlock"}, {"timeout", 10}});
    EXPECT_EQ(b["ready"], true);
    EXPECT_EQ(b["piecesInPlay"], 12);
    EXPECT_EQ(b["hadBlockNum"], 12);
    EXPECT_TRUE(bot.PlayOneMove());
    EXPECT_EQ(bot.Send({{"cmd", "waitBlock"}, {"timeout", 10}})["piecesInPlay"], 10) << "a pair was cleared";
  }
  EXPECT_TRUE(bot.ReturnToMenu());
  ExpectCleanEnd(bot);
}

// The block HUD stays up, and takes presses, while its board is being hidden on the way to the
// menu. Its guide opened then used to stay open: the next block game began under it, its board
// waiting for the guide to close (monkey seed 6). The guide goes with the HUD.
TEST(FoundFaults, TheBlockGuideOpenedWhileTheBoardClosesGoesWithIt) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {}});
  ASSERT_TRUE(bot.Boot());
  bot.Send({{"cmd", "prefs"}, {"set", {{"FirstBlockModel", "true"}}}});
  ASSERT_TRUE(bot.StartFromMenu(GameType::Block));
  ASSERT_EQ(bot.Send({{"cmd", "waitBlock"}, {"timeout", 10}})["ready"], true);
  const Json guide = bot.Send({{"cmd", "widget"}, {"panel", "BlockModelPanel"}, {"name", "GuideBtn_N"}});
  ASSERT_TRUE(bot.Click("GameUI", "SettingButton"));
  bot.Send({{"cmd", "advance"}, {"seconds", 0.6}});
  ASSERT_TRUE(bot.Click("SettingUI", "ExitGameButton_N"));
  bot.Send({{"cmd", "step"}, {"frames", 3}});
  ASSERT_EQ(bot.Send({{"cmd", "tap"}, {"x", guide["center"][0]}, {"y", guide["center"][1]}})["hit"],
            "UI/Canvas/BlockModelPanel/Content/GuideBtn_N");
  bot.Send({{"cmd", "advance"}, {"seconds", 2}});
  EXPECT_EQ(bot.Send({{"cmd", "block"}})["hud"]["guide"], false);
  EXPECT_EQ(bot.State()["isActiveTimeCountDown"], false) << "no clock runs in the menu";

  ASSERT_TRUE(bot.StartFromMenu(GameType::Block));
  const Json b = bot.Send({{"cmd", "waitBlock"}, {"timeout", 10}});
  EXPECT_EQ(b["ready"], true);
  EXPECT_EQ(b["hud"]["guide"], false);
  EXPECT_FALSE(bot.Shown("BlockModelPanel", "GuideCloseBtn_N"));
  EXPECT_TRUE(bot.ReturnToMenu());
  ExpectCleanEnd(bot);
}

// The settings button pauses the countdown of a level, and a second press or the panel's close
// button resumes it. Over a skipped level's level-complete panel (the level is over, its clock
// stopped) the press used to switch the clock on instead: the time ran out over the won level,
// the add-time offer opened over the panel, and declining it lost the level on a lose screen
// with no way home (monkey seeds 5 and 6). A stopped clock stays stopped.
TEST(FoundFaults, TheSettingsButtonLeavesAStoppedClockStopped) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {"--dev", "VideoSeconds=1"}});
  ASSERT_TRUE(bot.Boot());
  ASSERT_TRUE(bot.StartFromMenu(GameType::Main));
  ASSERT_TRUE(bot.WaitForParkingBoard(20));
  ASSERT_TRUE(bot.Click("GameUI", "SkipButton"));
  ASSERT_TRUE(bot.Wait({{"gone", "StandInVideo"}}, 5));
  ASSERT_TRUE(bot.Wait({{"widget", {{"panel", "Parking"}, {"name", "GetNormalButton"}}}}, 5));
  ASSERT_EQ(bot.State()["isActiveTimeCountDown"], false);

  ASSERT_TRUE(bot.Click("GameUI", "SettingButton"));
  bot.Send({{"cmd", "timeScale"}, {"value", 10}});
  bot.Send({{"cmd", "advance"}, {"seconds", 8}});  // longer than the level's clock
  bot.Send({{"cmd", "timeScale"}, {"value", 1}});
  EXPECT_EQ(bot.State()["isActiveTimeCountDown"], false);
  ASSERT_TRUE(bot.Click("SettingUI", "CloseSettingButton_N"));
  bot.Send({{"cmd", "advance"}, {"seconds", 1}});
  const Json s = bot.State();
  EXPECT_EQ(s["isActiveTimeCountDown"], false);
  EXPECT_GT(s["curTimeCountDown"].get<double>(), 0);
  EXPECT_EQ(bot.Send({{"cmd", "props"}})["props"][2]["offerOpen"], false) << "no add-time offer";
  EXPECT_FALSE(bot.LoseShown());
  EXPECT_TRUE(bot.Shown("Parking", "GetNormalButton")) << "the level-complete panel stays";
  EXPECT_TRUE(bot.ReturnToMenu());
  ExpectCleanEnd(bot);
}

namespace {

// Skips the level on the board with the skip video and goes on from its level-complete panel
// and the lucky box as a player who takes neither bonus does.
void SkipThroughTheLuckyBox(e2e::PlayBot& bot) {
  ASSERT_TRUE(bot.WaitForParkingBoard(20));
  ASSERT_TRUE(bot.Click("GameUI", "SkipButton"));
  ASSERT_TRUE(bot.Wait({{"gone", "StandInVideo"}}, 5));
  // The panel stands on the lot's environment, whichever it is.
  std::string panel;
  for (int i = 0; i < 150 && panel.empty(); ++i) {
    for (const char* p : {"Parking", "Sea", "Snow"})
      if (panel.empty() && bot.Shown(p, "GetNormalButton")) panel = p;
    bot.Send({{"cmd", "advance"}, {"seconds", 0.1}});
  }
  ASSERT_FALSE(panel.empty()) << "the level-complete panel shows";
  bot.Send({{"cmd", "advance"}, {"seconds", 1}});
  ASSERT_TRUE(bot.Click(panel, "GetNormalButton"));
  ASSERT_TRUE(bot.Wait({{"widget", {{"panel", "LuckyBoxUI"}, {"name", "ForgetBoxButton_N"}}}}, 5));
  bot.Send({{"cmd", "advance"}, {"seconds", 1}});
  ASSERT_TRUE(bot.Click("LuckyBoxUI", "ForgetBoxButton_N"));
  bot.Send({{"cmd", "advance"}, {"seconds", 1}});
}

}  // namespace

// The level-complete panel shuts the way home while its coins are collected, and the next level
// opened it again. Where no next level follows, it stayed shut: after the last level of a series
// the win screen's home button did nothing (monkey seed 3), and without stamina for the next
// level the lack-of-stamina panel's refusal left the player on an empty board. Both now lead
// home.
TEST(FoundFaults, AfterASkippedLevelWithNoNextLevelToPlayTheWayHomeIsOpen) {
  for (const bool lastOfSeries : {true, false}) {
    SCOPED_TRACE(lastOfSeries ? "the sea series' last level" : "no stamina for the next level");
    testsupport::TempDir data;
    e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {"--dev", "VideoSeconds=1"}});
    ASSERT_TRUE(bot.Boot());
    if (lastOfSeries) {
      ASSERT_TRUE(bot.StartFromMenu(GameType::Sea));
      ASSERT_NO_FATAL_FAILURE(SkipThroughTheLuckyBox(bot));
      ASSERT_EQ(bot.State()["level"]["name"], "sea-1");
      ASSERT_NO_FATAL_FAILURE(SkipThroughTheLuckyBox(bot));
      ASSERT_TRUE(bot.Wait({{"widget", {{"panel", "WinGameUI"}, {"name", "ReturnHomeButton_N"}}}}, 5));
      bot.Send({{"cmd", "advance"}, {"seconds", 1}});
      ASSERT_TRUE(bot.Click("WinGameUI", "ReturnHomeButton_N"));
    } else {
      ASSERT_TRUE(bot.StartFromMenu(GameType::Main));
      bot.Send({{"cmd", "set"},
                {"object", "StrengthPanel"},
                {"component", "StrengthUI"},
                {"field", "curStrength"},
                {"value", 0}});
      ASSERT_NO_FATAL_FAILURE(SkipThroughTheLuckyBox(bot));
      ASSERT_TRUE(bot.Wait({{"widget", {{"panel", "LackOfStrengthPanel"}, {"name", "ForgetStrengthButton_N"}}}}, 5));
      bot.Send({{"cmd", "advance"}, {"seconds", 1}});
      ASSERT_TRUE(bot.Click("LackOfStrengthPanel", "ForgetStrengthButton_N"));
    }
    bot.Send({{"cmd", "advance"}, {"seconds", 3}});
    EXPECT_EQ(bot.State()["stage"], "menu");
    EXPECT_TRUE(bot.MenuOpen());
    EXPECT_EQ(bot.ErrorLines(), std::vector<std::string>{});
    EXPECT_EQ(bot.problems(), std::vector<std::string>{});
    EXPECT_EQ(bot.Close(), 0);
  }
}

// The way home from a sea game builds the lot's environment anew in the player's skin, copying
// the board from the sea's. A level-complete panel fading out as the player left was copied as
// shown, and stood over the menu for good, its buttons taking no press (monkey seed 2).
TEST(FoundFaults, ALevelCompletePanelLeftOnTheWayHomeFromTheSeaStaysBehind) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {"--dev", "VideoSeconds=1"}});
  ASSERT_TRUE(bot.Boot());
  ASSERT_TRUE(bot.StartFromMenu(GameType::Sea));
  ASSERT_TRUE(bot.WaitForParkingBoard(20));
  ASSERT_TRUE(bot.Click("GameUI", "SkipButton"));
  ASSERT_TRUE(bot.Wait({{"widget", {{"panel", "Sea"}, {"name", "GetNormalButton"}}}}, 15));
  bot.Send({{"cmd", "advance"}, {"seconds", 1}});
  ASSERT_TRUE(bot.Click("SettingsPanelUI", "SettingsButton")) << "the corner button leads home";
  bot.Send({{"cmd", "advance"}, {"seconds", 3}});

  EXPECT_EQ(bot.State()["environment"]["object"], "Parking");
  EXPECT_FALSE(bot.Shown("Parking", "GetNormalButton"));
  EXPECT_TRUE(bot.MenuOpen());
  EXPECT_TRUE(bot.StartFromMenu(GameType::Main));
  ExpectCleanEnd(bot);
}

// The level-complete panel's five-fold reward rains its coins, then the panel goes and the
// lucky box follows 2.5 s later. A return to the menu in that time used to leave the box coming:
// it opened over the menu, and closing it started the next level from there (monkey seed 5).
TEST(FoundFaults, NoLuckyBoxOpensOverTheMenuAfterAReturn) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {"--dev", "VideoSeconds=1"}});
  ASSERT_TRUE(bot.Boot());
  ASSERT_TRUE(bot.StartFromMenu(GameType::Main));
  ASSERT_TRUE(bot.WaitForParkingBoard(20));
  ASSERT_TRUE(bot.Click("GameUI", "SkipButton"));
  ASSERT_TRUE(bot.Wait({{"widget", {{"panel", "Parking"}, {"name", "GetX3Button"}}}}, 15));
  bot.Send({{"cmd", "advance"}, {"seconds", 1}});
  ASSERT_TRUE(bot.Click("Parking", "GetX3Button"));
  ASSERT_TRUE(bot.Wait({{"gone", "StandInVideo"}}, 5));
  for (int i = 0; i < 100 && bot.Shown("Parking", "GetX3Button"); ++i) bot.Send({{"cmd", "step"}, {"frames", 3}});
  ASSERT_FALSE(bot.Shown("Parking", "GetX3Button")) << "the multiplied rain has ended";
  ASSERT_TRUE(bot.Click("GameUI", "SettingButton"));
  ASSERT_TRUE(bot.Wait({{"widget", {{"panel", "SettingUI"}, {"name", "ExitGameButton_N"}}}}, 1));
  bot.Send({{"cmd", "advance"}, {"seconds", 0.5}});
  ASSERT_TRUE(bot.Click("SettingUI", "ExitGameButton_N"));
  bot.Send({{"cmd", "advance"}, {"seconds", 4}});

  EXPECT_FALSE(bot.Shown("LuckyBoxUI", "ForgetBoxButton_N"));
  EXPECT_EQ(bot.State()["WinStage"], false);
  EXPECT_TRUE(bot.MenuOpen());
  ExpectCleanEnd(bot);
}

// A press on a challenge level starts it and fades the list out over half a second. A second
// press in that time (a double tap) used to start the level again over the first start: two
// units of stamina, and the first start's cars left standing unseen on the lot, where they took
// the presses meant for the cars (found through a replay of monkey seed 7 that ended
// elsewhere). The list takes one choice.
TEST(FoundFaults, ADoubleTapOnAChallengeLevelStartsItOnce) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {}});
  ASSERT_TRUE(bot.Boot());
  const Json strength = {
      {"cmd", "get"}, {"object", "StrengthPanel"}, {"component", "StrengthUI"}, {"field", "curStrength"}};
  const int stamina = bot.Send(strength)["value"];
  ASSERT_TRUE(bot.Click("GameUI", "ChallengeButton"));
  ASSERT_TRUE(bot.Wait({{"widget", {{"panel", "ChallengeUI"}, {"name", "Level1"}}}}, 2));
  bot.Send({{"cmd", "advance"}, {"seconds", 0.6}});
  bot.Send({{"cmd", "logs"}});
  ASSERT_TRUE(bot.Click("ChallengeUI", "Level1"));
  bot.Click("ChallengeUI", "Level1", true);  // the list is still there, fading out
  ASSERT_TRUE(bot.WaitForParkingBoard(20));

  EXPECT_EQ(bot.Send(strength)["value"], stamina - 1) << "one start, one unit of stamina";
  int builds = 0;
  const Json lines = bot.Send({{"cmd", "logs"}})["lines"];
  for (const Json& line : lines) builds += line["text"].get<std::string>().rfind("总车数", 0) == 0 ? 1 : 0;
  EXPECT_EQ(builds, 1) << "the level was built once";
  EXPECT_TRUE(bot.ReturnToMenu());
  ExpectCleanEnd(bot);
}

// The block guide pauses the clock while it is open. Opened while a board was still being built
// (here over a restarted board), the board's start switched the clock on under it, and the time
// ran out behind the guide (monkey seed 1). The guide keeps the clock paused until it closes.
TEST(FoundFaults, TheBlockGuideOpenedDuringTheBuildKeepsTheClockPaused) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {}});
  ASSERT_TRUE(bot.Boot());
  bot.Send({{"cmd", "prefs"}, {"set", {{"FirstBlockModel", "true"}}}});
  ASSERT_TRUE(bot.StartFromMenu(GameType::Block));
  ASSERT_EQ(bot.Send({{"cmd", "waitBlock"}, {"timeout", 10}})["ready"], true);
  ASSERT_TRUE(bot.Click("GameUI", "ReplayButton"));  // the board is hidden and dealt again
  bot.Send({{"cmd", "step"}, {"frames", 2}});
  ASSERT_TRUE(bot.Click("BlockModelPanel", "GuideBtn_N"));
  bot.Send({{"cmd", "timeScale"}, {"value", 10}});
  bot.Send({{"cmd", "advance"}, {"seconds", 3}});
  bot.Send({{"cmd", "timeScale"}, {"value", 1}});

  const Json s = bot.State();
  EXPECT_EQ(s["isActiveTimeCountDown"], false);
  EXPECT_DOUBLE_EQ(s["curTimeCountDown"].get<double>(), s["maxTimeCountDown"].get<double>()) << "the new board's clock";
  EXPECT_EQ(bot.Send({{"cmd", "block"}})["hud"]["addTime"], false);
  ASSERT_TRUE(bot.Click("BlockModelPanel", "GuideCloseBtn_N"));
  const Json b = bot.Send({{"cmd", "waitBlock"}, {"timeout", 10}});
  EXPECT_EQ(b["ready"], true);
  EXPECT_EQ(bot.State()["isActiveTimeCountDown"], true) << "closing the guide starts the clock";
  EXPECT_TRUE(bot.PlayOneMove()) << "the board takes moves";
  EXPECT_TRUE(bot.ReturnToMenu());
  ExpectCleanEnd(bot);
}

// A skip hides the cars and shows the level-complete panel; the replay button still shows while
// the cars go. A replay pressed then brought the level back, and the skipped level's panel came
// up over the replayed cars; collecting it and going home let its lucky box open over the menu
// (monkey seed 12). The replay waits, like the way home, until the cars are hidden.
TEST(FoundFaults, AReplayPressedWhileASkipHidesTheCarsIsIgnored) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {"--dev", "VideoSeconds=1"}});
  ASSERT_TRUE(bot.Boot());
  ASSERT_TRUE(bot.StartFromMenu(GameType::Main));
  ASSERT_TRUE(bot.WaitForParkingBoard(20));
  ASSERT_TRUE(bot.Click("GameUI", "SkipButton"));
  ASSERT_TRUE(bot.Wait({{"gone", "StandInVideo"}}, 5));
  bot.Send({{"cmd", "step"}, {"frames", 2}});
  bot.Click("GameUI", "ReplayButton", true);
  ASSERT_TRUE(bot.Wait({{"widget", {{"panel", "Parking"}, {"name", "GetNormalButton"}}}}, 10));
  bot.Send({{"cmd", "advance"}, {"seconds", 1}});
  EXPECT_EQ(bot.State()["carsOnLot"], 0) << "no cars under the level-complete panel";
  EXPECT_TRUE(bot.ReturnToMenu());
  EXPECT_FALSE(bot.Shown("LuckyBoxUI", "ForgetBoxButton_N"));
  ExpectCleanEnd(bot);
}

// A sea game builds the lot's environment anew in its own skin. Block mode used to keep the
// environment of its first board and built a later board on the destroyed one (a use after
// free that ended the program; monkey seeds 2, 4, 5 and 6).
TEST(FoundFaults, ABlockGameAfterASeaGameBuildsOnTheLotThatStands) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {}});
  ASSERT_TRUE(bot.Boot());
  for (GameType type : {GameType::Block, GameType::Sea, GameType::Block}) {
    ASSERT_TRUE(bot.StartFromMenu(type)) << e2e::TypeName(type);
    bot.Send({{"cmd", "advance"}, {"seconds", 2}});
    bot.AnswerInterruptions();  // the block guide of the first block game
    ASSERT_TRUE(bot.ReturnToMenu()) << e2e::TypeName(type);
    bot.Send({{"cmd", "advance"}, {"seconds", 3}});  // the board has gone
  }
  ASSERT_TRUE(bot.StartFromMenu(GameType::Block));
  Json b;
  for (int i = 0; i < 5 && b["ready"] != true; ++i) b = bot.Send({{"cmd", "waitBlock"}, {"timeout", 10}});
  EXPECT_EQ(b["ready"], true) << b["hud"].dump() << " " << b["IsCanMouse"];
  EXPECT_EQ(bot.State()["environment"]["object"], "Parking");
  ExpectCleanEnd(bot);
}

// The menu's skip button shows during a block game too. Its video used to skip the board the
// parking way, onto the lot's level-complete panel, after which the menu could not be reached
// (monkey seed 3). A block board has no skip: the press is ignored and the board plays on.
TEST(FoundFaults, TheSkipButtonLeavesABlockBoardAlone) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {"--dev", "VideoSeconds=1"}});
  ASSERT_TRUE(bot.Boot());
  ASSERT_TRUE(bot.StartFromMenu(GameType::Block));
  bot.Send({{"cmd", "advance"}, {"seconds", 2}});
  bot.AnswerInterruptions();
  if (bot.Shown("GameUI", "SkipButton")) bot.Click("GameUI", "SkipButton", true);
  bot.AnswerInterruptions();  // a video, if one was asked for
  bot.Send({{"cmd", "advance"}, {"seconds", 2}});
  const Json b = bot.Send({{"cmd", "waitBlock"}, {"timeout", 10}});
  EXPECT_TRUE(b["ready"].get<bool>()) << "the board plays on";
  EXPECT_FALSE(bot.Shown("Parking", "GetNormalButton")) << "no level-complete panel";
  EXPECT_TRUE(bot.ReturnToMenu());
  ExpectCleanEnd(bot);
}
