// A skipped level played through the real program and the driver: the skip video, the coin
// rain, the panel's buttons, the five-fold video with its second rain, the lucky box and the next
// level, and a coin total that grows by exactly what the screens said.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using testsupport::DrivenGame;

namespace {

class RewardDriven : public ::testing::Test {
 protected:
  Json Send(const Json& command) {
    Json r = game.Send(command);
    EXPECT_TRUE(r["ok"]) << command << " -> " << r;
    return r;
  }
  Json State() { return Send({{"cmd", "state"}})["state"]; }
  void WaitFor(const Json& condition, double timeout = 10) {
    Json command = condition;
    command["cmd"] = "waitFor";
    command["timeout"] = timeout;
    Send(command);
  }
  std::string Text(const Json& widget) { return Send({{"cmd", "widget"}, {"widget", widget}})["text"]; }
  bool Shown(const Json& widget) { return Send({{"cmd", "widget"}, {"widget", widget}})["shown"].get<bool>(); }
  static int Number(const std::string& text) { return text.size() > 1 ? std::stoi(text.substr(1)) : -1; }

  testsupport::TempDir data;
  // The stand-in phone side plays each rewarded video for half a second and reports it watched.
  DrivenGame game{
      {"--scene", "SceneTest", "--data-dir", data.str(), "--utc", "2026-12-24T10:00:00Z", "--dev", "VideoSeconds=0.5"}};
};

}  // namespace

TEST_F(RewardDriven, ASkippedLevelRainsCoinsOffersTheVideoThenTheLuckyBoxAndTheNextLevel) {
  // The loading screen logs in, runs its bar and hands over to the menu by itself.
  WaitFor({{"state", "StartStage"}, {"value", true}});
  Send({{"cmd", "advance"}, {"seconds", 0.6}});
  Send({{"cmd", "message"}, {"object", "GameManager"}, {"method", "StartGame_MainType"}});
  WaitFor({{"state", "isActiveTimeCountDown"}, {"value", true}});
  Json before = State();
  const int cars = before["level"]["cars"];
  const int coins = before["CoinsCount"];
  ASSERT_GT(cars, 0);

  // The menu's skip button asks for a video; once it has been watched the level is skipped. The
  // in-game HUD's top bar covers most of the button, so the player taps the part that shows.
  Json skip = Send({{"cmd", "widget"}, {"widget", {{"panel", "GameUI"}, {"name", "SkipButton"}}}});
  const float x = skip["center"][0], y = skip["center"][1];
  bool tapped = false;
  for (float dx = 0; dx > -40 && !tapped; dx -= 4) {
    Json hit = Send({{"cmd", "press"}, {"x", x + dx}, {"y", y}});
    tapped = hit["hit"] == skip["path"];
    Send({{"cmd", "release"}, {"x", tapped ? x + dx : 10.0f}, {"y", tapped ? y : 10.0f}});
  }
  ASSERT_TRUE(tapped) << "no part of the skip button can be tapped";
  WaitFor({{"log", "获得" + std::to_string(cars) + "金币"}});
  Json coin = Send({{"cmd", "find"}, {"name", "Coin_0"}})["objects"][0];
  EXPECT_TRUE(coin["active"].get<bool>());
  Send({{"cmd", "step"}, {"frames", 6}});
  Json later = Send({{"cmd", "find"}, {"name", "Coin_0"}})["objects"][0];
  EXPECT_LT(later["position"][1].get<float>(), coin["position"][1].get<float>()) << "the coins fall";

  // Every coin arrives on its own; then the two buttons show and nothing has been paid yet.
  WaitFor({{"state", "WinStage"}, {"value", true}});
  const Json count = {{"panel", "Parking"}, {"name", "CoinsText"}};
  EXPECT_EQ(Text(count), "+" + std::to_string(cars));
  EXPECT_TRUE(Shown({{"panel", "Parking"}, {"name", "GetX3Button"}}));
  EXPECT_TRUE(Shown({{"panel", "Parking"}, {"name", "GetNormalButton"}}));
  EXPECT_EQ(State()["CoinsCount"], coins);

  // The five-fold video: four times as many coins rain, the count runs on to five times.
  Send({{"cmd", "advance"}, {"seconds", 0.6}});
  Json pressed = Send({{"cmd", "click"}, {"widget", {{"panel", "Parking"}, {"name", "GetX3Button"}}}});
  EXPECT_TRUE(pressed["submitted"].get<bool>());
  WaitFor({{"log", "打开幸运宝箱"}}, 20);
  EXPECT_EQ(Text(count), "+" + std::to_string(5 * cars));
  EXPECT_EQ(State()["CoinsCount"], coins + 5 * cars);

  // The lucky box: the first box is free and pays what it shows.
  const Json title = {{"panel", "LuckyBoxUI"}, {"name", "Title"}};
  WaitFor({{"widget", title}});
  const std::string box = "UI/LuckyBoxUI/Content/BoxRect/Box2_S";
  Send({{"cmd", "click"}, {"widget", box + "/BoxButton_N"}});
  const int prize = Number(Text(box + "/GetCoinPanel_N/GetCoinText_N"));
  EXPECT_TRUE(prize == 100 || prize == 200 || prize == 500) << prize;
  EXPECT_TRUE(Shown("UI/LuckyBoxUI/Content/BoxRect/Box1_S/BoxButton_N/ADImage_N")) << "the others need a video";
  EXPECT_EQ(State()["CoinsCount"], coins + 5 * cars + prize);

  // Leaving the box goes on to the next level of the series.
  Send({{"cmd", "click"}, {"widget", {{"panel", "LuckyBoxUI"}, {"name", "ForgetBoxButton_N"}}}});
  WaitFor({{"state", "CurrentLevelId"}, {"value", 1}});
  WaitFor({{"state", "isActiveTimeCountDown"}, {"value", true}});
  Json after = State();
  Json next = Send({{"cmd", "levels"}, {"type", "main"}, {"index", 1}})["level"];
  EXPECT_EQ(after["level"]["name"], next["name"]);
  EXPECT_FALSE(Shown(title));

  // What the screens said is exactly what the preference file holds.
  Json stored = Send({{"cmd", "prefs"}, {"key", "settings.6"}});
  EXPECT_EQ(stored["value"]["int"], coins + 5 * cars + prize) << stored;
}
