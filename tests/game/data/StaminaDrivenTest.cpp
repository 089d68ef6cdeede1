// The start of the program and the stamina road played through the real program from a fresh
// data folder: the consent screen, the login and the menu, twenty starts and the offer on the
// twenty-first, a stand-in video that restores the stamina, the refill seen after a restart, and
// a restart after the consent that goes straight to the game scene. Declining quits and stores
// nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using testsupport::DrivenGame;

namespace {

class StaminaDriven : public ::testing::Test {
 protected:
  void Start(const std::string& utc) {
    game = std::make_unique<DrivenGame>(
        std::vector<std::string>{"--data-dir", data.str(), "--utc", utc, "--dev", "VideoSeconds=1"});
  }
  Json Send(const Json& c) {
    Json r = game->Send(c);
    EXPECT_TRUE(r["ok"]) << c << " -> " << r;
    return r;
  }
  std::string Scene() { return Send({{"cmd", "scene"}})["scene"]; }
  std::string Text(const std::string& panel, const std::string& name) {
    return Send({{"cmd", "widget"}, {"panel", panel}, {"name", name}})["text"];
  }
  bool Shown(const std::string& panel, const std::string& name) {
    return Send({{"cmd", "widget"}, {"panel", panel}, {"name", name}})["shown"];
  }
  void WaitForMenu() {
    Send({{"cmd", "waitFor"}, {"state", "StartStage"}, {"value", true}, {"timeout", 5}});
    Send({{"cmd", "waitFor"}, {"log", "体力数据保存成功"}, {"timeout", 2}});
  }
  // A main game started and left again, as from the menu.
  void StartAndReturn() {
    Send({{"cmd", "message"}, {"object", "GameManager"}, {"method", "StartGame_MainType"}});
    Send({{"cmd", "step"}, {"frames", 2}});
    Send({{"cmd", "message"}, {"object", "GameManager"}, {"method", "ReturnMainInterface"}});
    Send({{"cmd", "advance"}, {"seconds", 1}});
  }
  testsupport::TempDir data;
  std::unique_ptr<DrivenGame> game;
};

TEST_F(StaminaDriven, FromTheConsentToTheMenuThenStaminaSpentRestoredAndRefilled) {
  Start("2026-12-24T10:00:00Z");
  EXPECT_EQ(Scene(), "Yinsi");
  EXPECT_TRUE(Send({{"cmd", "waitFor"}, {"widget", {{"panel", "Yinsi"}, {"name", "AgreeButton"}}}})["ok"]);
  // The permissions button asks the phone and the screen stays.
  Send({{"cmd", "click"}, {"widget", "PermissionsButton"}});
  EXPECT_EQ(Scene(), "Yinsi");
  Send({{"cmd", "click"}, {"widget", "AgreeButton"}});
  Send({{"cmd", "step"}, {"frames", 2}});
  EXPECT_EQ(Scene(), "SceneTest");
  EXPECT_TRUE(Shown("LoadingUI", "BGImage_N"));
  WaitForMenu();
  EXPECT_EQ(Text("StrengthPanel", "StrengthText_N"), "20");

  for (int i = 0; i < 20; ++i) StartAndReturn();
  EXPECT_EQ(Text("StrengthPanel", "StrengthText_N"), "0/20");
  EXPECT_FALSE(Shown("LackOfStrengthPanel", "GetStrengthByADButton_N"));
  Send({{"cmd", "message"}, {"object", "GameManager"}, {"method", "StartGame_MainType"}});
  Send({{"cmd", "step"}, {"frames", 2}});
  EXPECT_TRUE(Shown("LackOfStrengthPanel", "GetStrengthByADButton_N"));

  // The stand-in video, watched to the end: stamina to half the cap, and the start runs again.
  Send({{"cmd", "click"}, {"widget", {{"panel", "LackOfStrengthPanel"}, {"name", "GetStrengthByADButton_N"}}}});
  EXPECT_TRUE(Shown("StandInVideo", "Close_N"));
  Send({{"cmd", "advance"}, {"seconds", 1.2}});
  EXPECT_FALSE(Shown("LackOfStrengthPanel", "GetStrengthByADButton_N"));
  EXPECT_EQ(Text("StrengthPanel", "StrengthText_N"), "9/20");
  Json prefs = Send({{"cmd", "prefs"}, {"key", "curStrength"}});
  EXPECT_EQ(prefs["value"]["int"], 9);
  EXPECT_EQ(game->Close(), 0);

  // 650 s later: two units back (300 s each) and 50 s into the next one.
  Start("2026-12-24T10:11:00Z");
  Send({{"cmd", "step"}, {"frames", 1}});
  EXPECT_EQ(Scene(), "SceneTest");  // the consent is remembered: the game scene after one frame
  WaitForMenu();
  EXPECT_EQ(Text("StrengthPanel", "StrengthText_N"), "11/20");
  EXPECT_EQ(game->Close(), 0);
}

TEST_F(StaminaDriven, DecliningTheConsentQuitsAndStoresNothing) {
  Start("2026-12-24T10:00:00Z");
  Send({{"cmd", "step"}, {"frames", 2}});
  Json c = game->Send({{"cmd", "click"}, {"widget", "DeclineButton"}});
  EXPECT_TRUE(c["ok"]) << c;
  EXPECT_EQ(game->Close(), 0);
  std::string prefs;
  if (std::ifstream in{data.path / "prefs.json"}) prefs.assign(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(prefs.find("isAgree"), std::string::npos) << prefs;

  Start("2026-12-24T10:01:00Z");
  EXPECT_EQ(Scene(), "Yinsi");
  EXPECT_EQ(game->Close(), 0);
}

}  // namespace
