// The recording clock over consecutive levels, with its cap.

#include "game/data/RecordManager.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace {

class RecordManagerTest : public testsupport::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    record = rt().CreateGameObject("RecordManager")->AddComponent<game::RecordManager>();
  }
  // One level of `seconds`; the next level's start comes before the last one's stop, as at a
  // level hand-over.
  void Level(double seconds) {
    record->StartRecord();
    record->StartRecord();
    rt().Advance(seconds);
    record->StopRecord();
  }
  game::RecordManager* record = nullptr;
};

TEST_F(RecordManagerTest, TimeAddsUpOverLevelsUntilItPassesTheCapThenDropsAndStops) {
  Level(120);
  EXPECT_NEAR(record->CurRecordTime(), 120, 0.05);  // counted once, though started twice
  Level(120);
  EXPECT_NEAR(record->CurRecordTime(), 240, 0.05);
  record->StartRecord();
  rt().Advance(59.9);
  EXPECT_NEAR(record->CurRecordTime(), 299.9, 0.05);
  rt().Advance(0.2);  // past 300 s: the frame after it drops to 0
  EXPECT_EQ(record->CurRecordTime(), 0);
  EXPECT_FALSE(record->IsRecording());
  rt().Advance(10);
  EXPECT_EQ(record->CurRecordTime(), 0);
}

TEST_F(RecordManagerTest, AStopBeforeAnyStartOnlyWarns) {
  record->StopRecord();
  EXPECT_TRUE(log.Contains("计时器为空", engine::LogLevel::Warning));
  EXPECT_EQ(record->CurRecordTime(), 0);
}

}  // namespace
