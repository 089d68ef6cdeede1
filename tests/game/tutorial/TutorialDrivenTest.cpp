// The first start of the game from a fresh data folder, played through the real program: the
// consent, the loading screen and the start of the main series; on main level 0 the hand shows
// the swipe over the one car that may move, the bot makes the swipe the hand shows, the car
// drives out and the level goes on with every car free. A second start on the same data folder
// (a new process) never shows the tutorial again.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using testsupport::DrivenGame;

namespace {

class TutorialDriven : public ::testing::Test {
 protected:
  void Start() {
    game = std::make_unique<DrivenGame>(
        std::vector<std::string>{"--data-dir", data.str(), "--utc", "2026-12-24T10:00:00Z"});
  }
  Json Send(const Json& c) {
    Json r = game->Send(c);
    EXPECT_TRUE(r["ok"]) << c << " -> " << r;
    return r;
  }
  Json Hand() { return Send({{"cmd", "widget"}, {"panel", "TutorialUI"}, {"name", "DragCarTutorialHand_N"}}); }
  Json Drag() { return Send({{"cmd", "tutorial"}})["drag"]; }
  Json Cars() { return Send({{"cmd", "cars"}})["cars"]; }
  // The loading screen's hand-over to the menu, then a press of the main play button's entry.
  void PlayMain() {
    ASSERT_TRUE(Send({{"cmd", "waitFor"}, {"state", "StartStage"}, {"value", true}, {"timeout", 10}})["ok"]);
    Send({{"cmd", "message"}, {"object", "GameManager"}, {"method", "StartGame_MainType"}});
    ASSERT_TRUE(Send({{"cmd", "waitFor"}, {"state", "isActiveTimeCountDown"}, {"value", true}, {"timeout", 10}})["ok"]);
  }
  // Runs until the board takes drags (the touch handler wakes 4 s after the scene starts) and the
  // cars have finished their bounce.
  void WaitForBoard() {
    for (int i = 0; i < 100; ++i) {
      Json touch = Send({{"cmd", "get"}, {"object", "TouchHandler"}, {"component", "UITouchHandler"}});
      Json s = Send({{"cmd", "state"}})["state"];
      if (touch["fields"]["isActive"] == true && s["isActiveTimeCountDown"] == true) {
        Send({{"cmd", "advance"}, {"seconds", 1}});
        return;
      }
      Send({{"cmd", "step"}, {"frames", 10}});
    }
    FAIL() << "the board never took touches";
  }

  testsupport::TempDir data;
  std::unique_ptr<DrivenGame> game;
};

}  // namespace

TEST_F(TutorialDriven, TheFirstStartTeachesTheSwipeOnMainLevelZeroAndNoLaterStartDoes) {
  Start();
  ASSERT_TRUE(Send({{"cmd", "waitFor"}, {"widget", {{"panel", "Yinsi"}, {"name", "AgreeButton"}}}})["ok"]);
  Send({{"cmd", "click"}, {"widget", "AgreeButton"}});
  PlayMain();
  Json level = Send({{"cmd", "levels"}, {"type", "main"}, {"index", 0}})["level"];
  ASSERT_TRUE(Send({{"cmd", "waitFor"},
                    {"widget", {{"panel", "TutorialUI"}, {"name", "DragCarTutorialHand_N"}}},
                    {"timeout", 2}})["ok"]);
  WaitForBoard();

  // One car may move; the rest are frozen.
  Json drag = Drag();
  ASSERT_EQ(drag["running"], true);
  EXPECT_EQ(drag["done"], false);
  const std::string tutorialCar = drag["car"];
  int frozen = 0;
  for (const Json& c : Cars()) {
    if (c["name"] == tutorialCar)
      EXPECT_EQ(c["isActive"], true);
    else
      frozen += c["isActive"] == false ? 1 : 0;
  }
  EXPECT_EQ(frozen, static_cast<int>(level["cars"].size()) - 1);

  // The bot follows the hand: where it presses, and which way it slides.
  Json from, later;
  for (int i = 0; i < 200; ++i) {  // the start of a round: the hand stands still at its press
    Json a = Hand()["center"];
    Send({{"cmd", "step"}, {"frames", 3}});
    Json b = Hand()["center"];
    if (a == b) {
      from = b;
      Send({{"cmd", "advance"}, {"seconds", 0.6}});
      later = Hand()["center"];
      if (later != from) break;
    }
  }
  ASSERT_TRUE(from.is_array() && later.is_array());
  float fx = from[0], fy = from[1], dx = later[0].get<float>() - fx, dy = later[1].get<float>() - fy;
  const float length = std::sqrt(dx * dx + dy * dy);
  ASSERT_GT(length, 5.0f) << "the hand does not move";
  dx *= 120 / length;
  dy *= 120 / length;
  Json onCar = Send({{"cmd", "raycast"}, {"x", fx}, {"y", fy}, {"layers", {"Movable"}}});
  ASSERT_EQ(onCar["hit"], true) << "the hand presses on no car";
  Send({{"cmd", "drag"}, {"from", {fx, fy}}, {"to", {fx + dx, fy + dy}}, {"frames", 4}});
  Send({{"cmd", "waitCars"}, {"timeout", 20}});

  // The car has gone, the tutorial is done and saved, and the level goes on with every car free.
  drag = Drag();
  EXPECT_EQ(drag["running"], false);
  EXPECT_EQ(drag["done"], true);
  EXPECT_EQ(drag["shown"], false);
  EXPECT_FALSE(Hand()["shown"].get<bool>());
  EXPECT_EQ(Send({{"cmd", "prefs"}, {"key", "DragCarTutorial"}})["value"]["int"], 1);
  Json s = Send({{"cmd", "state"}})["state"];
  EXPECT_EQ(s["level"]["name"], level["name"]);
  EXPECT_EQ(s["isGameStage"], true);
  EXPECT_EQ(s["isActiveTimeCountDown"], true);
  EXPECT_EQ(s["remainingCars"], static_cast<int>(level["cars"].size()) - 1);
  Json cars = Cars();
  for (const Json& c : cars) {
    if (c["name"] == tutorialCar)
      EXPECT_NE(c["stage"], "WAITING") << "the tutorial car is on its way out";
    else
      EXPECT_EQ(c["isActive"], true) << c["name"];
  }
  EXPECT_EQ(game->Close(), 0);

  // A second start: the consent is remembered and the tutorial never comes back.
  Start();
  Send({{"cmd", "step"}, {"frames", 2}});
  PlayMain();
  Send({{"cmd", "advance"}, {"seconds", 2}});
  drag = Drag();
  EXPECT_EQ(drag["running"], false);
  EXPECT_EQ(drag["done"], true);
  EXPECT_FALSE(Hand()["shown"].get<bool>());
  for (const Json& c : Cars()) EXPECT_EQ(c["isActive"], true) << c["name"];
  EXPECT_EQ(game->Close(), 0);
}
