// Each screen the menu opens covers the whole menu; its close button must give the menu back,
// so that a game can be started again. (The rank panel once had a close button that nothing
// was bound to: opened once, it kept the player in the menu for good.)

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/bot/PlayBot.h"
#include "tests/support/TestSupport.h"

namespace {

struct MenuScreen {
  const char* name;
  const char* opener;  // the menu's button
  const char* panel;
  const char* close;
};

void PrintTo(const MenuScreen& s, std::ostream* os) { *os << s.name; }

class MenuScreens : public ::testing::TestWithParam<MenuScreen> {};

}  // namespace

TEST_P(MenuScreens, CloseButtonGivesTheMenuBack) {
  const MenuScreen& s = GetParam();
  testsupport::TempDir data;
  e2e::PlayBot bot({data.str(), 1, "2026-12-24T10:00:00Z", {}});
  ASSERT_TRUE(bot.Boot());
  ASSERT_TRUE(bot.Click("GameUI", s.opener));
  ASSERT_TRUE(bot.Wait({{"widget", {{"panel", s.panel}, {"name", s.close}}}}, 3));
  bot.Send({{"cmd", "advance"}, {"seconds", 0.6}});
  EXPECT_FALSE(bot.MenuOpen()) << "the screen covers the menu";
  ASSERT_TRUE(bot.Click(s.panel, s.close));
  bot.Send({{"cmd", "advance"}, {"seconds", 1}});
  EXPECT_FALSE(bot.Shown(s.panel, s.close));
  EXPECT_TRUE(bot.MenuOpen());
  // The menu takes presses again: the screen opens a second time, and after it the play button
  // starts the main series.
  ASSERT_TRUE(bot.Click("GameUI", s.opener));
  EXPECT_TRUE(bot.Wait({{"widget", {{"panel", s.panel}, {"name", s.close}}}}, 3)) << "opens again";
  bot.Send({{"cmd", "advance"}, {"seconds", 0.6}});
  ASSERT_TRUE(bot.Click(s.panel, s.close));
  bot.Send({{"cmd", "advance"}, {"seconds", 1}});
  EXPECT_TRUE(bot.Click("GameUI", "MainPlayButton"));
  EXPECT_TRUE(bot.Wait({{"state", "isGameStage"}, {"value", true}}, 5));
  EXPECT_EQ(bot.ErrorLines(), std::vector<std::string>{});
  EXPECT_EQ(bot.problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(FromTheMenu, MenuScreens,
                         ::testing::Values(MenuScreen{"Settings", "SettingButton", "SettingUI", "CloseSettingButton_N"},
                                           MenuScreen{"Store", "ShopButton", "SkinStoreUI", "CloseStoreButton_N"},
                                           MenuScreen{"Rank", "RankButton", "RankPanel", "CloseRank_N"},
                                           MenuScreen{"ChallengeList", "ChallengeButton", "ChallengeUI", "CloseBtn_N"}),
                         [](const ::testing::TestParamInfo<MenuScreen>& p) { return p.param.name; });
