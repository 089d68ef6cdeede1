// Every level the game ships: it loads, stays on its lot, can be cleared within its move limit
// with a margin, and the series have the shape the game expects.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelFiles.h"
#include "game/level/TutorialDatabase.h"
#include "game/level/tools/CameraFraming.h"
#include "game/level/tools/LevelGenerator.h"
#include "game/level/tools/LevelSolver.h"
#include "game/level/tools/LevelStats.h"
#include "tests/support/TestSupport.h"

using namespace game;

namespace {

const LevelDatabase& Shipped() {
  static LevelDatabase db;
  static bool loaded = [] {
    engine::Log::SetConsole(false);
    LevelLoadReport report;
    bool ok = LoadLevelDatabase(testsupport::GameContent() + "/levels", db, report);
    EXPECT_TRUE(report.ok()) << report.errors.front();
    return ok;
  }();
  EXPECT_TRUE(loaded);
  return db;
}

}  // namespace

TEST(ShippedLevels, EveryLevelCanBeClearedWithinItsMoveLimit) {
  for (const auto& [label, level] : Shipped().AllLevels()) {
    SCOPED_TRACE(label + " " + level->name);
    std::vector<std::string> errors;
    EXPECT_TRUE(ValidateLevelLayout(*level, errors)) << errors.front();
    SolveResult r = SolveLevel(*level);
    ASSERT_TRUE(r.solved()) << r.error;
    EXPECT_GE(r.length(), level->MovableCount());
    EXPECT_GE(level->maxStepRemain, r.length() + MinimumMoveMargin(r.length()));
    // At least two seconds per swipe of the solution.
    EXPECT_GE(level->maxTimeCountDown, 2.0f * static_cast<float>(r.length()));
  }
}

TEST(ShippedLevels, TheSeriesHaveTheirShape) {
  const LevelDatabase& db = Shipped();
  ASSERT_EQ(db.LevelsCount(), 4);
  for (int p = 0; p < 4; ++p) EXPECT_EQ(db.LevelTap[size_t(p)].levels.size(), 7u) << p;
  EXPECT_GE(db.ChallengeLevelsCount(), 18);
  EXPECT_EQ(db.SeaLevelsCount(), 2);
  ASSERT_EQ(db.BlockLevelsCount(), 2);
  EXPECT_EQ(db.BlockLevelTap[0]->levelSize, engine::Vector2Int(4, 3));
  EXPECT_EQ(db.BlockLevelTap[1]->levelSize, engine::Vector2Int(10, 12));
  EXPECT_EQ(db.BlockLevelTap[1]->camareAngle, engine::Vector3(90, 0, 0));
  EXPECT_FLOAT_EQ(db.BlockLevelTap[1]->camarePos.x, 15);
  // Over the board, a little toward its far edge so that the HUD's top rows leave it free, and
  // near enough that the 100-unit pick ray reaches every corner.
  for (const auto& b : db.BlockLevelTap) {
    engine::Vector3 c = b->camarePos;
    const float depth = 5.0f * b->levelSize.y, width = 3.0f * b->levelSize.x;
    EXPECT_GE(c.z, depth / 2) << b->name;
    EXPECT_LE(c.z, depth / 2 + 4) << b->name;
    for (float x : {0.0f, width})
      for (float z : {0.0f, depth}) EXPECT_LT((engine::Vector3{x, 0, z} - c).magnitude(), 100) << b->name;
  }
  // Position 0 is small, the finale large: the prop tables' band of 80 cars and more applies.
  for (const auto& l : db.LevelTap[0].levels) EXPECT_LE(l->MovableCount(), 15) << l->name;
  for (const auto& l : db.LevelTap[3].levels) EXPECT_GE(l->MovableCount(), 80) << l->name;
  for (int p = 1; p < 4; ++p)
    for (const auto& l : db.LevelTap[size_t(p)].levels)
      EXPECT_GT(l->MovableCount(), db.LevelTap[size_t(p - 1)].levels.back()->MovableCount() / 2) << l->name;
}

TEST(ShippedLevels, EveryFirstLevelHasTheTutorialCarWithAClearWayOut) {
  for (const auto& level : Shipped().LevelTap[0].levels) {
    SCOPED_TRACE(level->name);
    int found = -1;
    for (size_t i = 0; i < level->movableObjects.size(); ++i) {
      const auto& c = level->movableObjects[i];
      engine::Vector3 w = PlaceElement(c.position, c.angle, c.isDefault, c.element->Size(), level->size.y);
      if (std::fabs(w.x - 14.5f) < 0.1f && std::fabs(w.z - 12.5f) < 0.1f) found = static_cast<int>(i);
    }
    ASSERT_GE(found, 0);
    SolverBoard b;
    std::string why;
    ASSERT_TRUE(SolverBoard::FromLevel(*level, b, why));
    Swipe s;
    // The tutorial hand swipes to the right; every other car is frozen meanwhile.
    ASSERT_TRUE(TrySwipe(b, InitialState(b), found, 1, s));
    EXPECT_TRUE(s.exits);
    EXPECT_STREQ(s.ScreenDirection(b), "Right");
  }
}

TEST(ShippedLevels, ChallengesRiseAndShowTheirWholeLot) {
  const LevelDatabase& db = Shipped();
  int previous = 0;
  for (int i = 0; i < db.ChallengeLevelsCount(); ++i) {
    const Level& l = *db.GetLevel(i, LevelType::challenge);
    SCOPED_TRACE(l.name);
    EXPECT_GE(l.MovableCount(), previous);
    previous = l.MovableCount();
    EXPECT_TRUE(std::filesystem::exists(testsupport::GameContent() + "/" + l.sprite)) << l.sprite;
    EXPECT_LE(LotScreenExtent(l.size, l.camarePos, l.camareAngle, static_cast<float>(db.GetCameraFOV(i))), 1.0f);
  }
  for (int i = 0; i < db.SeaLevelsCount(); ++i) {
    const Level& l = *db.GetLevel(i, LevelType::sea);
    EXPECT_LE(LotScreenExtent(l.size, l.camarePos, l.camareAngle, static_cast<float>(db.GetCameraFOV(i))), 1.0f);
  }
  // The fixed poses of main positions 1 to 3 show their lots too.
  const engine::Vector3 poses[] = {{0, 140, -7}, {0, 175, -8.9f}, {0, 209.7f, -11.7f}};
  for (int p = 1; p < 4; ++p)
    for (const auto& l : db.LevelTap[size_t(p)].levels) {
      engine::Vector3 pos = poses[p - 1];
      pos.x = l->size.x / 2;
      EXPECT_LE(LotScreenExtent(l->size, pos, {75, 0, 0}, static_cast<float>(db.GetCameraFOV(p))), 1.0f) << l->name;
    }
}

TEST(ShippedLevels, TheStepTutorialLoads) {
  TutorialDatabase t;
  std::vector<std::string> errors;
  ASSERT_TRUE(LoadTutorialDatabase(testsupport::GameContent() + "/levels/tutorials.json", Shipped(), t, errors));
  EXPECT_TRUE(errors.empty());
  ASSERT_FALSE(t.tutorials.empty());
  const TutorialInfo* first = t.Find(Shipped().GetLevel(0, LevelType::challenge));
  ASSERT_NE(first, nullptr);
  EXPECT_GE(first->StepsCount(), 1);
  EXPECT_EQ(t.Find(nullptr), nullptr);
}

// The challenge list gets harder level by level: a player who always takes a car with a clear way
// out wins every try of the first level and far fewer of the last, and its win rate never rises
// from one level to the next by more than the noise of 200 tries. Every level needs moves aside
// from the fourth on, and none is cramped below the careful player's margin.
TEST(ShippedLevels, TheChallengeListGetsHarderLevelByLevel) {
  const LevelDatabase& db = Shipped();
  const float kNoise = 0.1f;  // about two standard deviations of a rate near one half
  float previous = 1;
  std::vector<float> rates;
  for (int i = 0; i < db.ChallengeLevelsCount(); ++i) {
    const Level& l = *db.GetLevel(i, LevelType::challenge);
    SCOPED_TRACE(l.name);
    LevelStats st = MeasureLevel(l, 200);
    ASSERT_TRUE(st.solved && st.proved) << st.error;
    EXPECT_LE(st.clearExitWinRate, previous + kNoise);
    EXPECT_GE(st.moveLimit, st.minimumSwipes + MinimumMoveMargin(st.minimumSwipes));
    if (i >= 3) {
      EXPECT_GE(st.movesAside, 1);
    }
    previous = st.clearExitWinRate;
    rates.push_back(st.clearExitWinRate);
  }
  ASSERT_GE(rates.size(), 18u);
  EXPECT_EQ(rates.front(), 1.0f);
  EXPECT_LE(rates.back(), 0.5f);
}

// Main position 0 stays an easy lot of cars that simply leave; positions 1 to 3 need more cars
// moved aside, the finale most.
TEST(ShippedLevels, TheMainSeriesRisesFromTheTutorialLot) {
  const LevelDatabase& db = Shipped();
  int previous = -1;
  for (int p = 0; p < 4; ++p) {
    int least = INT32_MAX;
    for (const auto& l : db.LevelTap[size_t(p)].levels) {
      SolveResult r = SolveLevel(*l);
      ASSERT_TRUE(r.solved() && r.optimal) << l->name;
      least = std::min(least, r.length() - l->MovableCount());
    }
    if (p == 0) {
      EXPECT_EQ(least, 0);
    } else {
      EXPECT_GT(least, previous) << "position " << p;
    }
    previous = least;
  }
}
