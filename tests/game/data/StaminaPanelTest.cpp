// The stamina panel and the lack-of-stamina offer, built from their templates: spending, the
// refill clock, the video rewards, and the offer with and without a continuation.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/DateTime.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "game/data/DataManager.h"
#include "game/data/LackOfStrengthUI.h"
#include "game/data/StrengthUI.h"
#include "tests/support/TestSupport.h"
#include "ui/core/UIManager.h"

namespace {

using engine::PlayerPrefs;
using game::LackOfStrengthUI;
using game::StrengthUI;

// Checks the clock text, then plays the stamina panel and its offer in a small runtime, through
// public calls and simulated time. A start spends one unit; at zero it is refused and opens the
// offer. The offer's video adds ten units, then runs the continuation given with the refused start
// or, if there was none, the next-level callback. SetUp places both panels before the data store,
// whose record arrives a moment later, and the panel counts only once it has that record.
TEST(CheckTimeToString, MinutesAndTwoDigitSeconds) {
  struct Case {
    int seconds;
    const char* text;
  } cases[] = {{0, "0:00"}, {9, "0:09"}, {10, "0:10"}, {65, "1:05"}, {300, "5:00"}, {600, "10:00"}, {3599, "59:59"}};
  // 65 seconds is one minute and 5 left over, so "1:05": the seconds are padded to two digits, the
  // minutes are not.
  for (const Case& c : cases) EXPECT_EQ(StrengthUI::CheckTimeToString(c.seconds), c.text);
}

class StaminaPanelTest : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override {
    // Instantiate below takes the two panel templates from this content.
    o.contentDir = testsupport::GameContent();
    o.developerSettings = {{"NoAdModel", "1"}};  // every video is watched at once
  }
  void SetUp() override {
    RuntimeTest::SetUp();
    // Fixed before the data store is added, so that its offline refill does not depend on the real
    // time.
    engine::UtcClock::SetFixed(engine::DateTime::FromParts(2026, 12, 24, 12, 0, 0));
    rt().CreateGameObject("UI")->AddComponent<ui::UIManager>();
    engine::GameObject* canvas = rt().CreateGameObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    ASSERT_NE(rt().Instantiate("StrengthPanel", canvas->transform()), nullptr);
    ASSERT_NE(rt().Instantiate("LackOfStrengthPanel", canvas->transform()), nullptr);
    rt().CreateGameObject("DataManager")->AddComponent<game::DataManager>();
    // These callbacks are static and hold this fixture, so each SetUp assigns them anew. They just
    // count, which means that no real level start spends stamina behind a test's back.
    LackOfStrengthUI::ReturnMainInterfaceCallback = [this](bool) { ++returns; };
    LackOfStrengthUI::NextLevelNewCallback = [this] { ++nextLevels; };
    rt().Advance(0.3);  // the data store hands over the record 0.25 s after the first frame
    panel = StrengthUI::Instance();
    lack = LackOfStrengthUI::Instance();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(lack, nullptr);
    // Shows that the record has arrived; before that the stamina values would mean nothing.
    ASSERT_TRUE(panel->IsRunning());
  }
  void TearDown() override {
    // The clock is shared by the whole process, so the fixed time must not reach the next test.
    engine::UtcClock::UseSystem();
    RuntimeTest::TearDown();
  }
  // A missing label reads as "?", which fails the comparison instead of breaking the test.
  std::string Text(const std::string& name) { return panel->GetText(name).value_or("?"); }
  StrengthUI* panel = nullptr;
  LackOfStrengthUI* lack = nullptr;
  int returns = 0, nextLevels = 0;
};

TEST_F(StaminaPanelTest, StartsSpendUnitsUntilTheOfferOpens) {
  EXPECT_EQ(Text("StrengthText_N"), "20");
  EXPECT_EQ(Text("RestoreStrengthTimeText_N"), "5:00");
  // One unit left: the first start takes it and succeeds with the offer still closed, and the
  // second finds zero and opens it.
  panel->SetCurStrength(1);
  EXPECT_TRUE(panel->StartGameByUseStrength());
  EXPECT_EQ(Text("StrengthText_N"), "0/20");
  // The spent unit is stored at once, not at exit.
  EXPECT_EQ(PlayerPrefs::GetInt("curStrength", -1), 0);
  EXPECT_FALSE(lack->IsShowPanel());
  EXPECT_FALSE(panel->StartGameByUseStrength());
  EXPECT_TRUE(lack->IsShowPanel());
  EXPECT_EQ(panel->CurStrength(), 0);
}

TEST_F(StaminaPanelTest, TheClockGivesAUnitBackEveryPeriodUpToTheCap) {
  // Dropping below the cap sets the refill clock going from 300 s.
  panel->SetCurStrength(18);
  rt().Advance(1);
  EXPECT_EQ(Text("RestoreStrengthTimeText_N"), "4:59");
  // 300.5 s in total, just past the first period; the half second leaves room for frame steps.
  rt().Advance(299.5);
  EXPECT_EQ(panel->CurStrength(), 19);
  EXPECT_EQ(Text("StrengthText_N"), "19/20");
  rt().Advance(300);
  EXPECT_EQ(panel->CurStrength(), 20);
  EXPECT_FALSE(panel->IsRestoreStrength());
  EXPECT_EQ(Text("StrengthText_N"), "20");
  EXPECT_EQ(Text("RestoreStrengthTimeText_N"), "5:00");
  // Longer than a whole period, to show that a full panel earns nothing.
  rt().Advance(400);
  EXPECT_EQ(panel->CurStrength(), 20);
}

TEST_F(StaminaPanelTest, TheVideoButtonAddsFiveAboveTheCapToo) {
  panel->SetCurStrength(18);
  panel->RestoreStrengthByWatchADButton();
  // 18 + 5 = 23: the reward ignores the cap of 20, the text drops the "/20" and the refill stops.
  EXPECT_EQ(panel->CurStrength(), 23);
  EXPECT_EQ(Text("StrengthText_N"), "23");
  EXPECT_FALSE(panel->IsRestoreStrength());
  rt().Advance(301);
  EXPECT_EQ(panel->CurStrength(), 23);
}

TEST_F(StaminaPanelTest, TheOfferWithoutAContinuationStartsTheSameMainLevelAgain) {
  engine::SettingsStore::Set(2, 3);  // the next-level start already advanced the index
  panel->SetCurStrength(0);
  EXPECT_FALSE(panel->StartGameByUseStrength());
  lack->GetStrengthByADButtonEvent();
  // 0 + 10; the counting callback spends nothing, so all ten remain.
  EXPECT_EQ(panel->CurStrength(), 10);
  EXPECT_FALSE(lack->IsShowPanel());
  // The offer takes the index back from 3 to 2 before it calls the next-level start, which would
  // advance it again and so reach the same level.
  EXPECT_EQ(engine::SettingsStore::Get<int>(2, 0), 2);
  EXPECT_EQ(nextLevels, 1);
}

TEST_F(StaminaPanelTest, TheOfferResumesItsContinuationOnceAndADeclineDropsIt) {
  int resumed = 0;
  // Stands for a replay: it starts without a continuation, so a refusal inside it could not resume
  // itself.
  auto replay = [&] {
    ++resumed;
    panel->StartGameByUseStrength();  // spends its own unit
  };
  panel->SetCurStrength(0);
  EXPECT_FALSE(panel->StartGameByUseStrength(replay));
  lack->GetStrengthByADButtonEvent();
  EXPECT_EQ(resumed, 1);
  // 0 + 10 from the video, less the unit that the resumed start spends.
  EXPECT_EQ(panel->CurStrength(), 9);
  // Dropped once used, so a later video cannot run it again.
  EXPECT_FALSE(lack->HasStrengthBack());
  EXPECT_EQ(nextLevels, 0);

  // Declined: back to the menu, stamina unchanged, nothing left to resume later.
  panel->SetCurStrength(0);
  panel->StartGameByUseStrength(replay);
  // Declining calls the menu callback once and gives no stamina.
  lack->ForgetStrengthButtonEvent();
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(panel->CurStrength(), 0);
  EXPECT_FALSE(lack->HasStrengthBack());
  EXPECT_TRUE(log.Contains("不领取体力"));

  // A later start without a continuation never resumes the earlier one.
  panel->StartGameByUseStrength(replay);
  // Closing the panel directly drops the continuation as well, without the decline button.
  lack->SetIsShowPanel(false);
  EXPECT_FALSE(lack->HasStrengthBack());
  panel->StartGameByUseStrength(replay);
  // The newer start replaces the pending continuation with none, so the video takes the next-level
  // road: resumed stays at 1 and nextLevels becomes 1.
  panel->StartGameByUseStrength(nullptr);
  lack->GetStrengthByADButtonEvent();
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(nextLevels, 1);
}

}  // namespace
