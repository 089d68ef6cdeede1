// A phone's screen on the desktop program: the size of a 390 x 844 phone at 2 pixels a point,
// with the safe-area insets of one with a notch and a home bar (--safe-area, and the `safeArea`
// verb while it runs). The menu's and the HUD's bars and buttons stay inside the safe area,
// the full-screen backgrounds still cover the whole screen, and new insets move the HUD at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/bot/PlayBot.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Json;

constexpr int kWidth = 780, kHeight = 1688;
constexpr float kTop = 94, kBottom = 68;

struct Widget {
  const char* panel;
  const char* name;
};

// What the player must see whole and reach: the top bars, the buttons along the edges.
const Widget kMenu[] = {{"StrengthPanel", "StrengthBar"}, {"StrengthPanel", "CoinBar"},  {"GameUI", "SettingButton"},
                        {"GameUI", "MainPlayButton"},     {"GameUI", "ChallengeButton"}, {"GameUI", "SeaLvButton"}};
const Widget kHud[] = {{"StrengthPanel", "StrengthBar"}, {"StrengthPanel", "CoinBar"},
                       {"GameStatesPanel", "StepBox"},   {"GameStatesPanel", "TimeBox"},
                       {"GameStatesPanel", "PropBack"},  {"GameUI", "SkipButton"},
                       {"GameUI", "SettingButton"}};

Json RectOf(e2e::PlayBot& bot, const Widget& w) {
  Json r = bot.Send({{"cmd", "widget"}, {"widget", {{"panel", w.panel}, {"name", w.name}}}});
  EXPECT_EQ(r["shown"], true) << w.panel << "/" << w.name;
  return r["rect"];
}

// Every widget lies within [bottom, top] of the screen's height, and within its width.
void ExpectInside(e2e::PlayBot& bot, const std::vector<Widget>& widgets, float bottom, float top) {
  for (const Widget& w : widgets) {
    Json r = RectOf(bot, w);
    ASSERT_TRUE(r.is_array()) << w.name;
    const float x = r[0], y = r[1], width = r[2], height = r[3];
    EXPECT_GE(x, -0.5f) << w.name;
    EXPECT_LE(x + width, kWidth + 0.5f) << w.name;
    EXPECT_GE(y, bottom - 0.5f) << w.name << " reaches into the bottom inset";
    EXPECT_LE(y + height, top + 0.5f) << w.name << " reaches into the top inset";
  }
}

}  // namespace

TEST(PhoneScreen, BarsAndButtonsStayInsideTheSafeAreaAndBackgroundsCoverTheScreen) {
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(),
                    1,
                    "2026-12-24T10:00:00Z",
                    {"--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--safe-area",
                     "0," + std::to_string(kTop) + ",0," + std::to_string(kBottom)}});
  bot.Send({{"cmd", "step"}, {"frames", 2}});
  Json area = bot.Send({{"cmd", "safeArea"}});
  EXPECT_EQ(area["safeArea"], Json::array({0, kBottom, kWidth, kHeight - kBottom - kTop}));

  // The consent's backdrop still covers the whole screen, its window stays inside.
  Json backdrop = bot.Send({{"cmd", "widget"}, {"widget", {{"panel", "Yinsi"}, {"name", "Background"}}}})["rect"];
  EXPECT_EQ(backdrop, Json::array({0, 0, kWidth, kHeight}));
  ExpectInside(bot, {{"Yinsi", "Window"}, {"Yinsi", "AgreeButton"}}, kBottom, kHeight - kTop);

  ASSERT_TRUE(bot.Boot());
  ExpectInside(bot, std::vector<Widget>(std::begin(kMenu), std::end(kMenu)), kBottom, kHeight - kTop);
  ASSERT_TRUE(bot.StartFromMenu(e2e::GameType::Main));
  ASSERT_TRUE(bot.WaitForParkingBoard(10));
  const std::vector<Widget> hud(std::begin(kHud), std::end(kHud));
  ExpectInside(bot, hud, kBottom, kHeight - kTop);

  // Deeper insets while playing (a phone turned to another notch): the HUD moves with them.
  bot.Send({{"cmd", "safeArea"}, {"top", 200}, {"bottom", 150}});
  ExpectInside(bot, hud, 150, kHeight - 200);
  // Without insets the same bars sit nearer the edges than the insets allowed: they moved.
  bot.Send({{"cmd", "safeArea"}, {"top", 0}});
  Json bar = RectOf(bot, {"StrengthPanel", "StrengthBar"});
  EXPECT_GT(bar[1].get<float>() + bar[3].get<float>(), kHeight - kTop);
  Json props = RectOf(bot, {"GameStatesPanel", "PropBack"});
  EXPECT_LT(props[1].get<float>(), kBottom);

  EXPECT_EQ(bot.ErrorLines(), std::vector<std::string>{});
  EXPECT_EQ(bot.problems(), std::vector<std::string>{});
}
