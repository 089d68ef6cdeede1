// The game scene played through the real program and the driver: the reset record at start-up,
// a main game started and its level built, the way back to the menu, and the sea series' skins
// and lights with the return that restores them.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using testsupport::DrivenGame;

namespace {

// Plays the game scene from outside by sending JSON commands to the running program and reading
// its state back. Message calls a method on the GameManager object, WaitFor lets the program run
// until a state field has the wanted value, and State takes a snapshot that does not follow later
// changes. Each test has its own data directory and its own program, so nothing carries over.
// Tests that start a game go through ToMenu first.
class FlowDriven : public ::testing::Test {
 protected:
  Json State() {
    Json s = game.Send({{"cmd", "state"}});
    EXPECT_TRUE(s["ok"]) << s;
    return s["state"];
  }
  // The argument key is left out when the string is empty. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void Message(const std::string& method, const std::string& argument = "") {
    Json m = {{"cmd", "message"}, {"object", "GameManager"}, {"method", method}};
    if (!argument.empty()) m["argument"] = argument;
    Json r = game.Send(m);
    ASSERT_TRUE(r["ok"]) << r;
  }
  // The timeout is in seconds, and running out of it is reported with the field's name and the
  // last reply.
  void WaitFor(const std::string& field, const Json& value, double timeout = 5) {
    Json r = game.Send({{"cmd", "waitFor"}, {"state", field}, {"value", value}, {"timeout", timeout}});
    ASSERT_TRUE(r["ok"]) << field << " never became " << value << ": " << r;
  }
  // An object that is not found counts as inactive; the emptiness test must come first, or the
  // index 0 would reach into an empty list.
  bool ActiveSelf(const std::string& path) {
    Json f = game.Send({{"cmd", "find"}, {"path", path}});
    EXPECT_TRUE(f["ok"]) << f;
    return !f["objects"].empty() && f["objects"][0]["activeSelf"].get<bool>();
  }
  // The expected name is asked from the program because the level at a position can change with
  // the day.
  std::string LevelName(const std::string& type, int index) {
    Json l = game.Send({{"cmd", "levels"}, {"type", type}, {"index", index}});
    EXPECT_TRUE(l["ok"]) << l;
    return l["level"]["name"].get<std::string>();
  }
  // The loading screen's hand-over to the menu, once the scene has started.
  void ToMenu() {
    game.Send({{"cmd", "step"}, {"frames", 2}});
    Message("IsStartStage", "true");
    // The message only hands over; the menu stage itself is reported by StartStage, so wait for
    // that before starting a game.
    WaitFor("StartStage", true);
  }
  // Declared before the game because members are destroyed in reverse order: the program ends
  // before its data directory goes away.
  testsupport::TempDir data;
  DrivenGame game{{"--scene", "SceneTest", "--data-dir", data.str(), "--utc", "2026-12-24T10:00:00Z"}};
};

}  // namespace

TEST_F(FlowDriven, StartsOnTheGameSceneWithTheRecordReset) {
  Json scene = game.Send({{"cmd", "scene"}});
  EXPECT_EQ(scene["scene"], "SceneTest");
  game.Send({{"cmd", "step"}, {"frames", 2}});
  Json s = State();
  EXPECT_EQ(s["stage"], "loading");
  EXPECT_EQ(s["isActive"], true);
  EXPECT_EQ(s["isStartStage"], false);
  EXPECT_EQ(s["isGameStage"], false);
  EXPECT_EQ(s["isReturnActive"], true);
  EXPECT_EQ(s["WinStage"], false);
  EXPECT_EQ(s["levelType"], "main");
  EXPECT_EQ(s["CurrentLevelId"], 0);
  EXPECT_EQ(s["ActualLevelId"], 0);
  EXPECT_EQ(s["TurnsAfterRewardVideo"], 5);
  EXPECT_EQ(s["curStepRemain"], 1000);
  EXPECT_EQ(s["curTimeCountDown"], 600.0);
  EXPECT_EQ(s["HadUseTime"], 0.0);
  EXPECT_EQ(s["HadUseStep"], 0);
  // The level behind the loading screen is set, but no game has begun, so there are no cars left
  // to count.
  EXPECT_EQ(s["remainingCars"], 0);
  EXPECT_EQ(s["level"]["name"], LevelName("main", 0));
  Json errors = game.Send({{"cmd", "logs"}, {"level", "warning"}});
  EXPECT_TRUE(errors["lines"].empty()) << errors;
}

TEST_F(FlowDriven, AMainGameBuildsLevelZeroAndTheReturnBringsTheMenuLevelBack) {
  ToMenu();
  Message("StartGame_MainType");
  WaitFor("isActiveTimeCountDown", true);
  Json s = State();
  EXPECT_EQ(s["stage"], "playing");
  EXPECT_EQ(s["level"]["name"], LevelName("main", 0));
  // Three views of one number must agree: the counter that ends the game, the cars standing on the
  // lot and the level's own data.
  EXPECT_EQ(s["remainingCars"], s["level"]["cars"]);
  EXPECT_EQ(s["carsOnLot"], s["level"]["cars"]);
  EXPECT_EQ(s["curStepRemain"], s["level"]["maxStepRemain"]);
  Json logs = game.Send({{"cmd", "logs"}, {"peek", true}});
  EXPECT_NE(logs.dump().find("初始化场景 0"), std::string::npos) << logs;  // the transition
  Json bounced = game.Send({{"cmd", "waitFor"}, {"log", "车辆生成成功"}, {"timeout", 3}});
  EXPECT_TRUE(bounced["ok"]) << bounced;  // the cars' bounce has ended

  Message("ReturnMainInterface");
  // isActive is off during a game and comes back at the end of the return, so it marks the moment
  // when the menu state can be read.
  WaitFor("isActive", true);
  s = State();
  EXPECT_EQ(s["stage"], "menu");
  EXPECT_EQ(s["CurrentLevelId"], 0);
  EXPECT_EQ(s["levelType"], "main");
  EXPECT_EQ(s["level"]["name"], LevelName("main", 0));
}

TEST_F(FlowDriven, ASeaGameSwitchesSkinsAndLightsAndTheReturnRestoresThem) {
  ToMenu();
  // Taken before the sea game so that the skins can be compared after the return, whatever they
  // were.
  Json before = State();
  Message("StarGame_SeaType");
  // Read without waiting: skins and lights change within the call itself, while the game stage
  // follows later and needs the WaitFor below.
  Json s = State();
  EXPECT_EQ(s["environmentSkinProduct"], 11);
  EXPECT_EQ(s["characterSkinProduct"], 20);
  EXPECT_FALSE(ActiveSelf("GameManager/lightFrame/ParkingLights"));
  EXPECT_TRUE(ActiveSelf("GameManager/lightFrame/SeaLights"));
  WaitFor("isGameStage", true);
  EXPECT_EQ(State()["level"]["name"], LevelName("sea", 0));

  Message("ReturnMainInterface");
  WaitFor("isActive", true);
  game.Send({{"cmd", "advance"}, {"seconds", 0.5}});
  s = State();
  EXPECT_EQ(s["environmentSkinProduct"], before["environmentSkinProduct"]);
  EXPECT_EQ(s["characterSkinProduct"], before["characterSkinProduct"]);
  EXPECT_TRUE(ActiveSelf("GameManager/lightFrame/ParkingLights"));
  EXPECT_FALSE(ActiveSelf("GameManager/lightFrame/SeaLights"));
  EXPECT_EQ(s["environment"]["object"], "Parking");
}
