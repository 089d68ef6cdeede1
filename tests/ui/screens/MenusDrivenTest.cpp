// The menus played through the real program and the driver from a fresh data folder: the consent,
// the loading and a tap on the lot, a whole main series cleared by the driver-only bot to the win
// screen and home again (with the window's focus lost and found on the way, and a replay pressed
// while the last car drives off, which changes nothing); a challenge level picked from the list
// and won, which opens the next one; a skin bought in the store with coins from a video, worn by the
// cars of the next level and still in use after a restart; settings switched off that stay off
// after a restart.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/DrivenGame.h"
#include "tests/support/DriverBot.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using testsupport::DrivenGame;

namespace {

class MenusDriven : public ::testing::Test {
 protected:
  void Start(std::vector<std::string> extra = {"--scene", "SceneTest"}) {
    std::vector<std::string> args = {"--data-dir",           data.str(), "--utc",
                                     "2026-12-24T10:00:00Z", "--dev",    "VideoSeconds=1"};
    args.insert(args.end(), extra.begin(), extra.end());
    game = std::make_unique<DrivenGame>(args);
    bot = std::make_unique<testsupport::DriverBot>(*game);
  }
  Json Send(const Json& c) {
    Json r = game->Send(c);
    EXPECT_TRUE(r["ok"]) << c << " -> " << r;
    return r;
  }
  Json State() { return Send({{"cmd", "state"}})["state"]; }
  Json Widget(const std::string& panel, const std::string& name) {
    return Send({{"cmd", "widget"}, {"panel", panel}, {"name", name}});
  }
  void Click(const std::string& panel, const std::string& name) {
    Send({{"cmd", "click"}, {"widget", {{"panel", panel}, {"name", name}}}});
  }
  bool WaitState(const std::string& field, const Json& value, double timeout = 10) {
    Json r = game->Send({{"cmd", "waitFor"}, {"state", field}, {"value", value}, {"timeout", timeout}});
    return r["ok"] == true;
  }
  bool ActiveSelf(const std::string& path) {
    Json f = Send({{"cmd", "find"}, {"path", path}});
    return !f["objects"].empty() && f["objects"][0]["activeSelf"].get<bool>();
  }
  // The loading is done and the start panel's intro has made the menu touchable.
  void WaitForMenu() {
    ASSERT_TRUE(WaitState("StartStage", true));
    for (int i = 0; i < 100; ++i) {
      Json touch = Send({{"cmd", "get"}, {"object", "TouchHandler"}, {"component", "UITouchHandler"}});
      Json menu =
          Send({{"cmd", "get"}, {"object", "GameUI"}, {"component", "GameUIController"}, {"field", "isActive"}});
      if (touch["fields"]["Enabled"] == true && touch["fields"]["isActive"] == true && menu["value"] == true) return;
      Send({{"cmd", "step"}, {"frames", 6}});
    }
    FAIL() << "the menu never took touches";
  }
  Json Level(const std::string& type, int index) {
    return Send({{"cmd", "levels"}, {"type", type}, {"index", index}})["level"];
  }
  void Play(const Json& level, int carsLeft = 0) {
    ASSERT_TRUE(bot->WaitPlayable(20)) << level["name"] << ": " << State();
    std::string error;
    ASSERT_GE(bot->PlayUntil(level, carsLeft, error), 0) << error;
  }

  testsupport::TempDir data;
  std::unique_ptr<DrivenGame> game;
  std::unique_ptr<testsupport::DriverBot> bot;
};

}  // namespace

TEST_F(MenusDriven, FromTheConsentThroughAWholeMainSeriesToTheWinScreenAndHome) {
  Start({});
  ASSERT_TRUE(Send({{"cmd", "waitFor"}, {"widget", {{"panel", "Yinsi"}, {"name", "AgreeButton"}}}})["ok"]);
  Send({{"cmd", "click"}, {"widget", "AgreeButton"}});
  Send({{"cmd", "step"}, {"frames", 2}});
  ASSERT_EQ(Send({{"cmd", "scene"}})["scene"], "SceneTest");
  EXPECT_TRUE(Widget("LoadingUI", "BGImage_N")["shown"]);
  WaitForMenu();
  EXPECT_TRUE(Widget("GameUI", "MainPlayButton")["shown"]);

  // A tap on the lot starts the main series.
  Json tap = Send({{"cmd", "tap"}, {"x", 225}, {"y", 500}});
  EXPECT_EQ(tap["hit"], "BoardTouch/TouchHandler") << "the middle of the screen is the lot";
  ASSERT_TRUE(WaitState("isGameStage", true));
  for (int position = 0; position < 4; ++position) {
    SCOPED_TRACE("position " + std::to_string(position));
    ASSERT_TRUE(WaitState("CurrentLevelId", position, 20)) << State();
    Json level = Level("main", position);
    ASSERT_TRUE(bot->WaitPlayable(20)) << State();
    ASSERT_EQ(State()["level"]["name"], level["name"]);
    EXPECT_EQ(Widget("GameUI", "LevelText")["text"], "第   " + std::to_string(position + 1) + "   关");
    if (position == 1) {
      // The window loses the player's attention: the countdown and the music wait for the return.
      Send({{"cmd", "focus"}, {"focused", false}});
      Json before = State();
      EXPECT_FALSE(before["isActiveTimeCountDown"]);
      EXPECT_TRUE(Send({{"cmd", "audio"}})["music"]["mute"]);
      Send({{"cmd", "advance"}, {"seconds", 2}});
      EXPECT_EQ(State()["curTimeCountDown"], before["curTimeCountDown"]);
      Send({{"cmd", "focus"}, {"focused", true}});
      EXPECT_TRUE(State()["isActiveTimeCountDown"]);
      EXPECT_FALSE(Send({{"cmd", "audio"}})["music"]["mute"]);
    }
    if (position < 3) {
      Play(level);
      if (HasFatalFailure()) return;
      continue;
    }
    // The last level: a replay pressed while its last car drives off changes nothing.
    Play(level, 1);
    if (HasFatalFailure()) return;
    Play(level, 0);
    if (HasFatalFailure()) return;
    const int moves = State()["curStepRemain"];
    Click("GameUI", "ReplayButton");
    Json replay = Widget("GameUI", "ReplayButton");
    EXPECT_TRUE(replay["enabled"]) << "the replay was ignored and left the button as it was";
    EXPECT_EQ(State()["curStepRemain"], moves);
  }
  ASSERT_TRUE(Send({{"cmd", "waitFor"},
                    {"widget", {{"panel", "WinGameUI"}, {"name", "ReturnHomeButton_N"}}},
                    {"timeout", 20}})["ok"])
      << State();
  EXPECT_GE(State()["CoinsCount"].get<int>(), 6 + 48) << "a coin per car";
  Click("WinGameUI", "ReturnHomeButton_N");
  ASSERT_TRUE(WaitState("isActive", true, 10));
  Json s = State();
  EXPECT_EQ(s["stage"], "menu");
  EXPECT_EQ(s["CurrentLevelId"], 0);
  Send({{"cmd", "advance"}, {"seconds", 1}});
  EXPECT_TRUE(Widget("GameUI", "MainPlayButton")["shown"]);
  EXPECT_FALSE(Widget("GameUI", "LevelText")["shown"]);
  EXPECT_EQ(game->Close(), 0);
}

TEST_F(MenusDriven, AChallengeLevelWonFromTheListOpensTheNextOne) {
  Start();
  WaitForMenu();
  Click("GameUI", "ChallengeButton");
  Send({{"cmd", "advance"}, {"seconds", 0.6}});
  const std::string frame = "UI/Canvas/ChallengeUI/Content/ChallengeMain_N/Viewport/CheckFrame_N/";
  EXPECT_TRUE(ActiveSelf(frame + "Level2/mask/black")) << "the second level is locked";
  // A tap on the locked level changes nothing; the first one starts.
  Send({{"cmd", "click"}, {"widget", frame + "Level2"}});
  EXPECT_FALSE(State()["isGameStage"]);
  Send({{"cmd", "click"}, {"widget", frame + "Level1"}});
  ASSERT_TRUE(WaitState("isGameStage", true));
  EXPECT_EQ(State()["levelType"], "challenge");

  Play(Level("challenge", 0));
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Send(
      {{"cmd", "waitFor"}, {"widget", {{"panel", "WinGameUI"}, {"name", "NextLvButton_N"}}}, {"timeout", 20}})["ok"])
      << State();
  EXPECT_EQ(State()["Unlock_ChallengeLevelId"], 1);

  Send({{"cmd", "message"}, {"object", "GameManager"}, {"method", "ReturnMainInterface"}});
  WaitForMenu();
  Send({{"cmd", "advance"}, {"seconds", 1}});  // the win screen slides away
  Click("GameUI", "ChallengeButton");
  Send({{"cmd", "advance"}, {"seconds", 0.6}});
  EXPECT_TRUE(ActiveSelf(frame + "Level1/true"));
  EXPECT_FALSE(ActiveSelf(frame + "Level2/mask/black")) << "the second level is open";
  EXPECT_TRUE(ActiveSelf(frame + "Level3/mask/black"));
}

TEST_F(MenusDriven, ASkinBoughtInTheStoreIsWornByTheNextLevelsCarsAndKept) {
  Start();
  WaitForMenu();
  Click("GameUI", "ShopButton");
  Send({{"cmd", "step"}, {"frames", 2}});
  EXPECT_TRUE(Widget("SkinStoreUI", "CarGrid_N")["shown"]);
  // Too few coins: the toast, and nothing is spent.
  Click("SkinStoreUI", "RandomUnlockButton_N");
  Send({{"cmd", "step"}, {"frames", 2}});
  Json toast = Send({{"cmd", "find"}, {"name", "Toast"}});
  bool shown = false;
  for (const Json& o : toast["objects"])
    shown = shown || (o["active"] == true && o["path"].get<std::string>().find("ToastCanvas") != std::string::npos);
  EXPECT_TRUE(shown) << toast;
  EXPECT_EQ(State()["CoinsCount"], 0);

  // Coins for the stand-in video, watched to the end.
  Click("SkinStoreUI", "VideoCoinsButton_N");
  Send({{"cmd", "advance"}, {"seconds", 1.3}});
  EXPECT_EQ(State()["CoinsCount"], 200);
  Send({{"cmd", "prefs"}, {"set", {{"settings.6", 700}}}});
  Click("SkinStoreUI", "RandomUnlockButton_N");
  Json s = State();
  EXPECT_EQ(s["CoinsCount"], 200);
  const int skin = s["characterSkinProduct"];
  ASSERT_NE(skin, 1) << "a new car skin is in use";
  Click("SkinStoreUI", "CloseStoreButton_N");
  Send({{"cmd", "step"}, {"frames", 2}});
  EXPECT_FALSE(Widget("SkinStoreUI", "CarGrid_N")["shown"]);

  const std::string folder = skin == 2 ? "taxi" : skin == 3 ? "sport" : skin == 4 ? "truck" : "?";
  Click("GameUI", "MainPlayButton");
  ASSERT_TRUE(bot->WaitPlayable(20));
  Json cars = Send({{"cmd", "cars"}})["cars"];
  ASSERT_FALSE(cars.empty());
  for (const Json& c : cars)
    EXPECT_NE(c["name"].get<std::string>().find("cars/" + folder + "/"), std::string::npos) << c;
  EXPECT_EQ(game->Close(), 0);

  Start();
  WaitForMenu();
  EXPECT_EQ(State()["characterSkinProduct"], skin);
  EXPECT_EQ(State()["CoinsCount"], 200);
  EXPECT_EQ(game->Close(), 0);
}

TEST_F(MenusDriven, SettingsSwitchedOffStayOffAfterARestart) {
  Start();
  WaitForMenu();
  Click("GameUI", "SettingButton");
  Send({{"cmd", "advance"}, {"seconds", 0.6}});
  Click("SettingUI", "BGMSliderButton_N");
  Click("SettingUI", "VibrateSliderButton_N");
  Json audio = Send({{"cmd", "audio"}});
  EXPECT_EQ(audio["music"]["volume"], 0.0);
  EXPECT_FALSE(audio["vibration"]);
  Click("SettingUI", "CloseSettingButton_N");
  Send({{"cmd", "advance"}, {"seconds", 0.6}});
  EXPECT_EQ(game->Close(), 0);

  Start();
  WaitForMenu();
  audio = Send({{"cmd", "audio"}});
  EXPECT_EQ(audio["music"]["volume"], 0.0);
  EXPECT_EQ(audio["sound"]["volume"], 1.0);
  EXPECT_FALSE(audio["vibration"]);
  EXPECT_EQ(Widget("SettingUI", "BGMSliderButton_N")["sprite"], "SwitchKnobOff");
  // A level start raises only what is on.
  Click("GameUI", "MainPlayButton");
  ASSERT_TRUE(WaitState("isActiveTimeCountDown", true, 10));
  audio = Send({{"cmd", "audio"}});
  EXPECT_EQ(audio["music"]["volume"], 0.0);
  EXPECT_FALSE(audio["vibration"]);
  EXPECT_EQ(game->Close(), 0);
}

TEST_F(MenusDriven, TheSkipButtonEndsTheLevelAfterAWatchedVideo) {
  Start();
  WaitForMenu();
  Click("GameUI", "MainPlayButton");
  ASSERT_TRUE(bot->WaitPlayable(20));
  EXPECT_FALSE(Widget("GameUI", "ShopButton")["shown"]) << "the menu's buttons leave with the level's start";
  Click("GameUI", "SkipButton");
  EXPECT_TRUE(Widget("StandInVideo", "Close_N")["shown"]);
  Send({{"cmd", "advance"}, {"seconds", 1.3}});
  EXPECT_EQ(State()["TurnsAfterRewardVideo"], 0);
  // The level ends through the level-complete panel.
  EXPECT_TRUE(WaitState("WinStage", true, 10)) << State();
}
