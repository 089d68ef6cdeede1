// The player data store: stamina restored with the offline refill, the day counter across UTC
// midnight, the tutorial flag, and the prop rules.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/DataManager.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::DateTime;
using engine::PlayerPrefs;
using game::DataManager;

const DateTime kNoon = DateTime::FromParts(2026, 12, 24, 12, 0, 0);

class DataManagerTest : public testsupport::RuntimeTest {
 protected:
  void TearDown() override {
    engine::UtcClock::UseSystem();
    RuntimeTest::TearDown();
  }
  // A restart at `now` with what the last run stored.
  DataManager* StartAt(DateTime now) {
    engine::UtcClock::SetFixed(now);
    if (data_) rt().DestroyImmediate(data_->gameObject());
    data_ = rt().CreateGameObject("DataManager")->AddComponent<DataManager>();
    data_->Init();
    data_->SaveStrengthData();  // the stamina panel saves as soon as it has the record
    return data_;
  }
  void Store(int count, float left, const std::string& when, int lastDay, int dayNum) {
    PlayerPrefs::SetInt("curStrength", count);
    PlayerPrefs::SetFloat("curRestoreStrengthTime", left);
    PlayerPrefs::SetString("oldDateTime", when);
    PlayerPrefs::SetInt("lastDay", lastDay);
    PlayerPrefs::SetInt("dayNum", dayNum);
  }
  DataManager* data_ = nullptr;
};

TEST_F(DataManagerTest, AFirstStartHasFullStaminaAndDayZero) {
  DataManager* d = StartAt(kNoon);
  EXPECT_EQ(d->StrengthData()->CurStrength(), 20);
  EXPECT_FLOAT_EQ(d->StrengthData()->CurRestoreStrengthTime(), 300);
  EXPECT_EQ(d->DayNum(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("dayNum", -1), 0);
  EXPECT_EQ(d->LastDay(), DataManager::Get1970ToNowDay(kNoon));
  EXPECT_TRUE(log.Contains("----------第0天-------------"));
}

TEST_F(DataManagerTest, StaminaEarnedWhileClosedIsCredited) {
  struct Case {
    int count;
    float left;
    double elapsed;
    int wantCount;
    float wantLeft;
  } cases[] = {
      {3, 100, 40, 3, 60},                    // the running period continues
      {3, 100, 100 + 2 * 300 + 50, 6, 250},   // that period, two whole ones, and part of the next
      {19, 100, 86400, 20, 300},              // capped
      {3, 100, 20.0 * 365 * 86400, 20, 300},  // years away never overflow the count
      {25, 100, 1000, 25, 300},               // above the cap (rewards) stays, no refill
      {3, 100, -500, 3, 100},                 // a clock set back gives and takes nothing
  };
  for (const Case& c : cases) {
    DateTime saved = kNoon;
    Store(c.count, c.left, saved.ToString(), DataManager::Get1970ToNowDay(saved), 1);
    DataManager* d = StartAt(saved.AddSeconds(c.elapsed));
    EXPECT_EQ(d->StrengthData()->CurStrength(), c.wantCount) << "elapsed " << c.elapsed;
    EXPECT_NEAR(d->StrengthData()->CurRestoreStrengthTime(), c.wantLeft, 0.01) << "elapsed " << c.elapsed;
  }
}

TEST_F(DataManagerTest, AnUnreadableSaveTimeCountsAsNow) {
  for (const char* text : {"", "yesterday", "2026-13-45 99:99:99x"}) {
    Store(3, 100, text, DataManager::Get1970ToNowDay(kNoon), 1);
    DataManager* d = StartAt(kNoon);
    EXPECT_EQ(d->StrengthData()->CurStrength(), 3) << text;
    EXPECT_FLOAT_EQ(d->StrengthData()->CurRestoreStrengthTime(), 100) << text;
  }
}

TEST_F(DataManagerTest, TheDayCounterGrowsOncePerNewUtcDay) {
  DateTime late = DateTime::FromParts(2026, 12, 24, 23, 59, 50);
  StartAt(late);
  EXPECT_EQ(StartAt(late.AddSeconds(5))->DayNum(), 0);   // same day
  EXPECT_EQ(StartAt(late.AddSeconds(20))->DayNum(), 1);  // past midnight
  EXPECT_EQ(StartAt(late.AddSeconds(30))->DayNum(), 1);
  EXPECT_EQ(StartAt(late.AddSeconds(10 * 86400))->DayNum(), 2);  // however many days between
  EXPECT_EQ(PlayerPrefs::GetInt("dayNum"), 2);
  EXPECT_EQ(DataManager::Get1970ToNowDay(DateTime::FromParts(1970, 1, 2, 0, 0, 0)), 1);
}

TEST_F(DataManagerTest, TheDragCarTutorialFlagIsRestoredAndSaved) {
  DataManager* d = StartAt(kNoon);
  ASSERT_NE(d->GetTutorialData(0), nullptr);
  EXPECT_FALSE(d->GetTutorialData(0)->IsFinish());
  EXPECT_EQ(d->GetTutorialData(1), nullptr);
  EXPECT_EQ(d->GetTutorialData(-1), nullptr);
  d->GetTutorialData(0)->SetIsFinish(true);
  d->SaveTutorialData();
  EXPECT_TRUE(StartAt(kNoon)->GetTutorialData(0)->IsFinish());
}

// The prop rules with recorded actions of the HUD, the catalogue and the lose screen.
class PropRulesTest : public DataManagerTest {
 protected:
  void SetUp() override {
    DataManagerTest::SetUp();
    data = StartAt(kNoon);
    auto list = std::make_shared<game::PropTapList>(game::RepeatPropTap(game::propTap(9, 9, 9, 9, 9, 7), 2));
    for (auto& p : data->PropInfors) p = game::PropInfor(list);
    game::PropActions& a = DataManager::Actions();
    a.ShowLosePanel = [this] { calls.push_back("lose"); };
    a.UseAddTimeCountDownPropButton = [this](int i, int s) { Call("hudTime", i, s); };
    a.UseRemoveCarPropButton = [this](int i, int n) { Call("hudRemove", i, n); };
    a.UseAddStepRemainPropButton = [this](int i) { Call("hudSteps", i, 0); };
    a.ActivateTimeCountDown = [this] { calls.push_back("countdown"); };
    a.AddStepRemain = [this](int n) { Call("addSteps", n, 0); };
    a.RemoveRandomCar = [this](int n) { Call("remove", n, 0); };
    a.AddTimeCountDown = [this](float s) { Call("addTime", static_cast<int>(s), 0); };
    a.ReduceCar = [this](int n) { Call("reduce", n, 0); };
    a.HyalineCar = [this](int n) { Call("hyaline", n, 0); };
  }
  void Call(const std::string& what, int a, int b) {
    calls.push_back(what + " " + std::to_string(a) + " " + std::to_string(b));
  }
  DataManager* data = nullptr;
  std::vector<std::string> calls;
};

TEST_F(PropRulesTest, JudgePropUsesAFreeChargeOffersAVideoOrLoses) {
  struct Case {
    int index;
    bool active, spent, isUse;
    bool want;
    std::vector<std::string> wantCalls;
  } cases[] = {
      {0, true, false, true, true, {"hudSteps 0 0"}},
      {1, true, false, true, true, {"hudRemove 1 2"}},
      {2, true, false, true, true, {"hudTime 2 50", "countdown"}},
      {3, true, false, true, true, {}},
      {0, false, false, true, false, {}},       // no free charge: the caller offers a video
      {2, true, false, false, false, {}},       // not asked to use it
      {0, false, true, false, true, {"lose"}},  // no use left loses, even when not asked to use
      {7, true, false, true, false, {}},        // out of range: refused, no crash
  };
  for (const Case& c : cases) {
    calls.clear();
    if (c.index < DataManager::kPropCount) {
      auto& p = data->PropInfors[static_cast<size_t>(c.index)];
      p.IsActive = c.active;
      p.CurUseTimes = c.spent ? p.MaxUseTimes : 0;
    }
    EXPECT_EQ(data->judgeProp(c.index, c.isUse), c.want) << "prop " << c.index;
    EXPECT_EQ(calls, c.wantCalls) << "prop " << c.index;
  }
}

TEST_F(PropRulesTest, UsePropAppliesTheAmountOfTheNextUseAndCountsIt) {
  data->UseProp(1);  // 7: the band below 30 cars (no spawner: 0 cars)
  data->UseProp(2);
  data->UseProp(4);
  EXPECT_EQ(calls, (std::vector<std::string>{"remove 7 0", "addTime 7 0", "countdown", "hyaline 7 0"}));
  EXPECT_EQ(data->PropInfors[1].CurUseTimes, 1);
  calls.clear();
  data->UseProp(1);
  data->UseProp(1);  // both uses spent: nothing
  EXPECT_EQ(calls, std::vector<std::string>{"remove 7 0"});
  EXPECT_EQ(data->PropInfors[1].CurUseTimes, 2);
}

TEST_F(PropRulesTest, AMissingScreenIsALogLineNotACrash) {
  DataManager::Actions() = game::PropActions();
  data->UseProp(0);
  EXPECT_TRUE(log.Contains("道具操作未接入：AddStepRemain"));
  EXPECT_EQ(data->PropInfors[0].CurUseTimes, 1);
}

}  // namespace
