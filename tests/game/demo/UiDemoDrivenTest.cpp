// The demonstration panel played through the real program: found by name, clicked by name and by
// a tap at its place on the screen, its text read back; its toast shown and gone.

#include <gtest/gtest.h>

#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using testsupport::DrivenGame;

namespace {

class UiDemoDriven : public ::testing::Test {
 protected:
  Json Widget(const std::string& panel, const std::string& name) {
    Json w = game.Send({{"cmd", "widget"}, {"panel", panel}, {"name", name}});
    EXPECT_TRUE(w["ok"]) << w;
    return w;
  }
  testsupport::TempDir data;
  DrivenGame game{{"--scene", "UiDemo", "--data-dir", data.str(), "--size", "450x1000"}};
};

TEST_F(UiDemoDriven, ClickingAButtonByNameChangesTheCounterText) {
  Json shown = game.Send({{"cmd", "waitFor"}, {"widget", {{"panel", "DemoPanel"}, {"name", "Add_N"}}}, {"timeout", 2}});
  ASSERT_TRUE(shown["ok"]) << shown;
  // The panel's data loads cleanly.
  Json errors = game.Send({{"cmd", "logs"}, {"level", "warning"}});
  EXPECT_TRUE(errors["lines"].empty()) << errors;
  EXPECT_EQ(Widget("DemoPanel", "Count_N")["text"], "点击次数：0");
  EXPECT_EQ(Widget("DemoPanel", "Rule_N")["text"], "剩余<color='#0062ff'>5</color>步");
  Json add = Widget("DemoPanel", "Add_N");
  EXPECT_EQ(add["enabled"], true);
  EXPECT_EQ(add["text"], "点一下");

  Json c = game.Send({{"cmd", "click"}, {"widget", {{"panel", "DemoPanel"}, {"name", "Add_N"}}}});
  ASSERT_TRUE(c["ok"]) << c;
  EXPECT_EQ(Widget("DemoPanel", "Count_N")["text"], "点击次数：1");

  // A tap at the button's place on the screen goes through the same event system.
  Json centre = Widget("DemoPanel", "Add_N")["center"];
  Json t = game.Send({{"cmd", "tap"}, {"x", centre[0]}, {"y", centre[1]}});
  ASSERT_TRUE(t["ok"]) << t;
  EXPECT_EQ(Widget("DemoPanel", "Count_N")["text"], "点击次数：2");
  // A tap on the background changes nothing; neither does a drag across the screen.
  game.Send({{"cmd", "tap"}, {"x", 20}, {"y", 20}});
  game.Send({{"cmd", "drag"}, {"from", {225, 100}}, {"to", {225, 900}}, {"frames", 5}});
  EXPECT_EQ(Widget("DemoPanel", "Count_N")["text"], "点击次数：2");

  Json missing = game.Send({{"cmd", "click"}, {"widget", {{"panel", "DemoPanel"}, {"name", "Nope_N"}}}});
  EXPECT_FALSE(missing["ok"]);
}

TEST_F(UiDemoDriven, AFieldTakesTypedTextAfterATapOnIt) {
  ASSERT_TRUE(game.Send({{"cmd", "step"}, {"frames", 2}})["ok"]);
  EXPECT_EQ(Widget("DemoPanel", "Name_N")["inputText"], "");
  EXPECT_EQ(Widget("Name_N", "Placeholder")["shown"], true);
  ASSERT_TRUE(game.Send({{"cmd", "click"}, {"widget", {{"panel", "DemoPanel"}, {"name", "Name_N"}}}})["ok"]);
  Json typed = game.Send({{"cmd", "type"}, {"text", "金币123456789"}});
  ASSERT_TRUE(typed["ok"]) << typed;
  EXPECT_EQ(typed["selected"], "UI/Canvas/DemoPanel/Content/Name_N");
  game.Send({{"cmd", "type"}, {"backspaces", 1}});
  EXPECT_EQ(Widget("DemoPanel", "Name_N")["inputText"], "金币12345");  // eight at most, one erased
  EXPECT_EQ(Widget("Name_N", "Text")["text"], "金币12345");
  EXPECT_EQ(Widget("Name_N", "Placeholder")["shown"], false);
}

TEST_F(UiDemoDriven, TheToastButtonShowsAToastThatGoesAway) {
  ASSERT_TRUE(game.Send({{"cmd", "step"}, {"frames", 2}})["ok"]);
  ASSERT_TRUE(game.Send({{"cmd", "click"}, {"widget", {{"panel", "DemoPanel"}, {"name", "Toast_N"}}}})["ok"]);
  game.Send({{"cmd", "step"}, {"frames", 6}});  // fading in
  Json label = Widget("ToastCanvas", "Label");
  EXPECT_EQ(label["text"], "金币不足");
  EXPECT_EQ(label["shown"], true);
  game.Send({{"cmd", "advance"}, {"seconds", 0.5}});  // returned after 0.4 s
  EXPECT_EQ(Widget("ToastManager", "Label")["shown"], false);
}

}  // namespace
