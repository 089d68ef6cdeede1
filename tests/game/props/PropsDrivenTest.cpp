// Rounds played through the real program and the driver: the moves run out and the add-moves
// offer opens over a paused clock; the stand-in video gives the moves and play goes on; declining
// the next offer ends the level on the lose screen. And each of the other four props used once on
// a level with long cars: cars taken away, time added when the clock runs out, a long car
// shortened by a tap, a car made see-through by a tap. And the hint banner on the main series'
// second level, not on its first.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using testsupport::DrivenGame;

namespace {

class PropsDriven : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<DrivenGame>(std::vector<std::string>{
        "--scene", "SceneTest", "--data-dir", data.str(), "--utc", "2026-12-24T10:00:00Z", "--dev", "VideoSeconds=1"});
    // The drag tutorial of the first level counts as done: these rounds are about the props.
    Send({{"cmd", "prefs"}, {"set", {{"DragCarTutorial", 1}}}});
    // The loading screen hands over to the menu.
    ASSERT_TRUE(Wait({{"state", "StartStage"}, {"value", true}}, 10));
  }
  Json Send(const Json& c) {
    Json r = game->Send(c);
    EXPECT_TRUE(r["ok"]) << c << " -> " << r;
    return r;
  }
  bool Wait(Json condition, double timeout) {
    condition["cmd"] = "waitFor";
    condition["timeout"] = timeout;
    return game->Send(condition)["ok"].get<bool>();
  }
  void Message(const std::string& method, const std::string& argument = "") {
    Json m = {{"cmd", "message"}, {"object", "GameManager"}, {"method", method}};
    if (!argument.empty()) m["argument"] = argument;
    Send(m);
  }
  Json State() { return Send({{"cmd", "state"}})["state"]; }
  Json Props() { return Send({{"cmd", "props"}}); }
  Json Cars() { return Send({{"cmd", "cars"}})["cars"]; }
  Json Widget(const std::string& name) {
    return Send({{"cmd", "widget"}, {"panel", "GameStatesPanel"}, {"name", name}});
  }
  bool Shown(const std::string& name) { return Widget(name)["shown"].get<bool>(); }
  void Click(const std::string& panel, const std::string& name) {
    Send({{"cmd", "click"}, {"widget", {{"panel", panel}, {"name", name}}}});
  }
  std::string PropButton(int index) {
    return "UI/Canvas/GameStatesPanel/Content/PropPanel_N/Prop" + std::to_string(index + 1) + "_S/PropButton_N";
  }
  // Waits until the level's cars stand, the clock runs and the board takes touches.
  void WaitForPlay() {
    ASSERT_TRUE(Wait({{"state", "isActiveTimeCountDown"}, {"value", true}}, 20));
    for (int i = 0; i < 600; ++i) {
      Json touch = game->Send({{"cmd", "get"}, {"object", "TouchHandler"}, {"component", "UITouchHandler"}});
      bool ready = touch["fields"]["isActive"] == true;
      for (const Json& c : Cars()) ready = ready && c["isActive"].get<bool>();
      if (ready) return;
      Send({{"cmd", "step"}, {"frames", 6}});
    }
    FAIL() << "the level never became playable";
  }
  // The stand-in video that a get button opens, watched to the end.
  void WatchVideo(const std::string& getButton) {
    Send({{"cmd", "advance"}, {"seconds", 0.1}});  // the offer's mask and pulse are up
    Click("GameStatesPanel", getButton);
    EXPECT_TRUE(Send({{"cmd", "widget"}, {"panel", "StandInVideo"}, {"name", "Close_N"}})["shown"]);
    Send({{"cmd", "advance"}, {"seconds", 1.3}});
  }
  // A car, and the screen direction in which another car stands in its lane: a swipe that way
  // bounces it back and keeps it on the lot.
  bool BlockedCar(Json& car, double& dx, double& dy) {
    Json cars = Cars();
    auto length = [](const Json& c) { return std::stod(c["kind"].get<std::string>().substr(10)); };
    for (const Json& a : cars)
      for (const Json& b : cars) {
        if (a["name"] == b["name"]) continue;
        const bool alongX = a["angle"] == 90 || a["angle"] == 270;
        const bool bAlongX = b["angle"] == 90 || b["angle"] == 270;
        const double across = alongX ? std::abs(a["position"][2].get<double>() - b["position"][2].get<double>())
                                     : std::abs(a["position"][0].get<double>() - b["position"][0].get<double>());
        const double bAcross = (alongX == bAlongX) ? 3 : length(b);
        if (across >= (3 + bAcross) / 2) continue;
        dx = b["screen"][0].get<double>() - a["screen"][0].get<double>();
        dy = b["screen"][1].get<double>() - a["screen"][1].get<double>();
        const double n = std::hypot(dx, dy);
        dx = dx / n * 120;
        dy = dy / n * 120;
        car = a;
        return true;
      }
    return false;
  }
  // Swipes the blocked car until the moves are gone (or `most` swipes).
  void SpendMoves(int most) {
    Json car;
    double dx = 0, dy = 0;
    ASSERT_TRUE(BlockedCar(car, dx, dy)) << Cars();
    for (int i = 0; i < most && State()["curStepRemain"].get<int>() > 0; ++i) {
      for (const Json& c : Cars())
        if (c["name"] == car["name"]) car = c;
      const double x = car["screen"][0], y = car["screen"][1];
      Send({{"cmd", "drag"}, {"from", {x, y}}, {"to", {x + dx, y + dy}}, {"frames", 4}});
      Send({{"cmd", "waitCars"}, {"timeout", 10}});
    }
  }

  testsupport::TempDir data;
  std::unique_ptr<DrivenGame> game;
};

TEST_F(PropsDriven, OutOfMovesTheVideoGivesMovesAndDecliningTheNextOfferLoses) {
  Message("StartGame_MainType");
  WaitForPlay();
  const int cars = static_cast<int>(Cars().size());
  SpendMoves(100);
  ASSERT_EQ(State()["curStepRemain"], 0);
  Send({{"cmd", "step"}, {"frames", 2}});
  Json props = Props()["props"];
  EXPECT_TRUE(props[0]["offerOpen"]);
  EXPECT_TRUE(Shown("AddStepMain_N"));
  EXPECT_TRUE(Shown("AddStepMask_N")) << "the board is covered";
  EXPECT_FALSE(State()["isActiveTimeCountDown"]) << "the clock stands still";
  EXPECT_EQ(Widget("AddStepPropText_N")["text"], "已使用次数0/5");
  const int amount = props[0]["next"];

  WatchVideo("GetAddStepPropButton_N");
  Json s = State();
  EXPECT_EQ(s["curStepRemain"], amount);
  EXPECT_TRUE(s["isActiveTimeCountDown"]);
  EXPECT_EQ(Props()["props"][0]["CurUseTimes"], 1);
  Send({{"cmd", "advance"}, {"seconds", 0.6}});
  EXPECT_FALSE(Shown("AddStepMain_N"));
  EXPECT_EQ(Widget("CurStepRemainText_N")["text"], std::to_string(amount));

  // Play goes on: a swipe costs one of the new moves.
  SpendMoves(1);
  EXPECT_EQ(State()["curStepRemain"], amount - 1);
  EXPECT_EQ(static_cast<int>(Cars().size()), cars);

  SpendMoves(100);
  Send({{"cmd", "step"}, {"frames", 2}});
  ASSERT_TRUE(Shown("AddStepMain_N"));
  Click("GameStatesPanel", "NotGetAddStepPropButton_N");
  EXPECT_TRUE(Wait({{"widget", {{"panel", "LoseGameUI"}, {"name", "LoseGameMain_N"}}}}, 5));
  EXPECT_FALSE(State()["isActiveTimeCountDown"]);
}

TEST_F(PropsDriven, EachOtherPropUsedOnceDoesWhatItSays) {
  Message("StartGame_ChallengeType", "3");
  WaitForPlay();
  ASSERT_EQ(State()["level"]["name"], "challenge-03");
  EXPECT_FALSE(Send({{"cmd", "widget"}, {"widget", PropButton(0)}})["shown"]);
  EXPECT_FALSE(Send({{"cmd", "widget"}, {"widget", PropButton(2)}})["shown"]);

  // Remove cars: one car (the amount of the level's first use) spins away 0.7 s after the video.
  const int before = State()["remainingCars"];
  Send({{"cmd", "click"}, {"widget", PropButton(1)}});
  EXPECT_EQ(Widget("RemoveCarText_N")["text"], "随机移除<color='#0062ff'>1</color>辆车");
  WatchVideo("GetRemoveCarPropButton_N");
  Send({{"cmd", "advance"}, {"seconds", 0.5}});
  EXPECT_EQ(State()["remainingCars"], before - 1);
  EXPECT_EQ(Props()["props"][1]["CurUseTimes"], 1);

  // Shorten: the next tap on a long car puts a short one in its place.
  auto longCars = [&] {
    int n = 0;
    for (const Json& c : Cars()) n += c["kind"] == "Movable3x9" && c["isActive"] == true;
    return n;
  };
  const int longBefore = longCars();
  ASSERT_GE(longBefore, 1);
  Send({{"cmd", "click"}, {"widget", PropButton(3)}});
  WatchVideo("GetReducePropButton_N");
  EXPECT_EQ(State()["IsReduceCar"], 1);
  EXPECT_FALSE(Send({{"cmd", "widget"}, {"widget", PropButton(3)}})["enabled"]) << "grey while the charge waits";
  Send({{"cmd", "advance"}, {"seconds", 0.6}});
  for (const Json& c : Cars())
    if (c["kind"] == "Movable3x9") {
      Send({{"cmd", "tap"}, {"x", c["screen"][0]}, {"y", c["screen"][1]}});
      break;
    }
  EXPECT_EQ(State()["IsReduceCar"], 0);
  Send({{"cmd", "advance"}, {"seconds", 1}});
  EXPECT_EQ(longCars(), longBefore - 1);
  EXPECT_EQ(State()["remainingCars"], before - 1) << "the short car takes the long one's place";

  // See-through: the next tap on a car that touches no other makes it see-through.
  Send({{"cmd", "click"}, {"widget", PropButton(4)}});
  WatchVideo("GetHyalinePropButton_N");
  EXPECT_EQ(State()["IsHyaline"], 1);
  Send({{"cmd", "advance"}, {"seconds", 0.6}});
  bool made = false;
  for (const Json& c : Cars()) {
    if (c["stage"] != "WAITING" || c["isActive"] != true) continue;
    Send({{"cmd", "tap"}, {"x", c["screen"][0]}, {"y", c["screen"][1]}});
    if (State()["IsHyaline"] == 0) {
      for (const Json& now : Cars())
        if (now["name"] == c["name"]) made = now["isHyaline"].get<bool>();
      break;
    }
  }
  EXPECT_TRUE(made) << Cars();

  // Add time: when the clock runs out the add-time offer opens; its video gives the seconds.
  Send({{"cmd", "timeScale"}, {"value", 30}});
  ASSERT_TRUE(Wait({{"widget", {{"panel", "GameStatesPanel"}, {"name", "AddTimeCountDownMain_N"}}}}, 10));
  Send({{"cmd", "timeScale"}, {"value", 1}});
  EXPECT_FALSE(State()["isActiveTimeCountDown"]);
  const int seconds = Props()["props"][2]["next"];
  WatchVideo("GetAddTimeCountDownPropButton_N");
  Json s = State();
  EXPECT_TRUE(s["isActiveTimeCountDown"]);
  EXPECT_GT(s["curTimeCountDown"].get<double>(), seconds - 2.0);
  EXPECT_EQ(Props()["props"][2]["CurUseTimes"], 1);
}

TEST_F(PropsDriven, TheHintBannerGreetsMainLevelsOneToThreeOnly) {
  auto bannerShown = [&] {
    return Send({{"cmd", "widget"}, {"panel", "TipPanel"}, {"name", "TipFrame_N"}})["shown"].get<bool>();
  };
  Message("StartGame_MainType");
  Send({{"cmd", "advance"}, {"seconds", 1}});
  EXPECT_FALSE(bannerShown()) << "the first level has the drag tutorial instead";
  Message("ReturnMainInterface");
  ASSERT_TRUE(Wait({{"state", "StartStage"}, {"value", true}}, 10));
  Send({{"cmd", "advance"}, {"seconds", 1}});
  Send({{"cmd", "prefs"}, {"set", {{"settings.2", 1}}}});  // the series goes on at its second level
  Message("StartGame_MainType");
  Send({{"cmd", "advance"}, {"seconds", 1}});
  EXPECT_TRUE(bannerShown());
  Send({{"cmd", "advance"}, {"seconds", 3.2}});
  EXPECT_FALSE(bannerShown()) << "gone four seconds after it came";
}

}  // namespace
