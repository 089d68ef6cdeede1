// Picking levels by type, position and day, and the lookups with their failure answers.

#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "game/level/LevelDatabase.h"
#include "game/level/SkinCatalogue.h"

using namespace game;

namespace {

/// A database of four pools of seven levels named "p<position>-<entry>", two challenge levels,
/// one sea level and one board.
LevelDatabase SmallDatabase() {
  // The names carry position and entry, so a test can read from the name which entry the day
  // picked.
  LevelDatabase db;
  for (int p = 0; p < 4; ++p) {
    game::LevelTap tap;
    for (int i = 0; i < 7; ++i) {
      auto l = std::make_shared<Level>();
      l->name = "p" + std::to_string(p) + "-" + std::to_string(i);
      tap.levels.push_back(l);
    }
    db.LevelTap.push_back(tap);
  }
  for (const char* n : {"c0", "c1"}) {
    auto l = std::make_shared<Level>();
    l->name = n;
    // The outer braces make the pool and the inner ones its list. A pool of one gives the same
    // level on every day.
    db.ChallengeLevelTap.push_back({{l}});
  }
  auto s = std::make_shared<Level>();
  s->name = "s0";
  db.SeaLevelTap.push_back({{s}});
  db.BlockLevelTap.push_back(std::make_shared<BlockLevel>());
  db.cameraFOVs = {45, 50, 55};
  db.environmentControllers = {"environments/Parking"};
  db.kinds = KindCatalogue::Standard();
  return db;
}

// Sets the game type for one block through the shared LevelContext hook. The destructor clears the
// hook instead of restoring an earlier one, so these scopes must not be nested.
struct TypeScope {
  explicit TypeScope(LevelType t) {
    // The type is captured by value because the hook is called after the constructor has returned.
    LevelContext::levelType = [t] { return t; };
  }
  ~TypeScope() { LevelContext::levelType = nullptr; }
};

// Holds the shared clock at one moment. The destructor brings the system clock back even when an
// ASSERT leaves the test early, so later tests do not inherit the fixed date.
struct ClockScope {
  explicit ClockScope(engine::DateTime t) { engine::UtcClock::SetFixed(t); }
  ~ClockScope() { engine::UtcClock::UseSystem(); }
};

}  // namespace

TEST(LevelDatabase, DayNumbersFromTicks) {
  using engine::DateTime;
  EXPECT_EQ(LevelDatabase::DayIndex(DateTime::FromParts(1970, 1, 1)), 0);
  EXPECT_EQ(LevelDatabase::DayIndex(DateTime::FromParts(1970, 1, 1, 23, 59, 59)), 0);
  EXPECT_EQ(LevelDatabase::DayIndex(DateTime::FromParts(1970, 1, 2)), 1);
  // The first number is the tick count at the start of 1970 and the second that of one day, so
  // this is one tick into day 20445.
  EXPECT_EQ(LevelDatabase::DayIndex({621355968000000000LL + 864000000000LL * 20445 + 1}), 20445);
  // Before 1970 the day number still rounds down, so the pick stays inside the pool.
  EXPECT_EQ(LevelDatabase::DayIndex(DateTime::FromParts(1969, 12, 31, 12)), -1);
  // In C++ -1 % 7 is -1, which is no valid entry; the pick must be brought back into 0..6, here to
  // 6.
  EXPECT_EQ(LevelDatabase::PickIndex(0, -1, 7), 6);
  EXPECT_EQ(LevelDatabase::PickIndex(1, 2, 7), 6);
  // An empty pool has no remainder to take, so the answer is -1 instead of a division by zero.
  EXPECT_EQ(LevelDatabase::PickIndex(3, 5, 0), -1);
}

TEST(LevelDatabase, TheDayPicksEachPositionFromItsPool) {
  LevelDatabase db = SmallDatabase();
  engine::LogCapture log;
  // 2025-12-23 is day 20445, which leaves 5 when divided by 7; 20441 leaves 1.
  ClockScope clock(engine::DateTime::FromParts(2025, 12, 19, 13, 0, 0));
  // Guards the expected names below: 20441 = 7 * 2920 + 1. If the date is changed, they must
  // change with it.
  ASSERT_EQ(LevelDatabase::DayIndex(engine::DateTime::UtcNow()) % 7, 1);
  const char* expected[] = {"p0-1", "p1-5", "p2-6", "p3-1"};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(db.GetLevel(p, LevelType::main)->name, expected[p]) << p;
  EXPECT_TRUE(log.Contains("第2关是类型 6"));
  // The pick follows the clock across midnight UTC.
  engine::UtcClock::SetFixed(engine::DateTime::FromParts(2025, 12, 20, 0, 0, 1));
  // Day 20442 leaves 2, so position 0 moves on from entry 1 to entry 2. The ClockScope above also
  // undoes this second fixed time.
  EXPECT_EQ(db.GetLevel(0, LevelType::main)->name, "p0-2");
}

TEST(LevelDatabase, LookupsOutsideTheirRangeAnswerNone) {
  LevelDatabase db = SmallDatabase();
  EXPECT_EQ(db.GetLevel(-1, LevelType::main), nullptr);
  EXPECT_EQ(db.GetLevel(4, LevelType::main), nullptr);
  // No clock is fixed here; the pools with one level keep these names true on any day.
  EXPECT_EQ(db.GetLevel(1, LevelType::challenge)->name, "c1");
  EXPECT_EQ(db.GetLevel(2, LevelType::challenge), nullptr);
  EXPECT_EQ(db.GetLevel(0, LevelType::sea)->name, "s0");
  EXPECT_EQ(db.GetLevel(1, LevelType::sea), nullptr);
  // Boards are a separate type with their own lookup, GetBlockLevel, so the level lookup has none
  // to give for this type.
  EXPECT_EQ(db.GetLevel(0, LevelType::block), nullptr);
  EXPECT_EQ(db.GetLevel(0, LevelType::parking), nullptr);
  // A field of view is a plain number and cannot say "none", so an index outside the list gets the
  // usable value 50.
  EXPECT_EQ(db.GetCameraFOV(-1), 50);
  EXPECT_EQ(db.GetCameraFOV(3), 50);
  EXPECT_EQ(db.GetCameraFOV(2), 55);
  EXPECT_EQ(db.GetEnvironmentController(-1), nullptr);
  EXPECT_EQ(db.GetEnvironmentController(1), nullptr);
  EXPECT_EQ(*db.GetEnvironmentController(0), "environments/Parking");
  // The standard catalogue has six obstacle kinds, indices 0 to 5, so 6 is the first one outside.
  EXPECT_EQ(db.GetObstacle(6), nullptr);
  EXPECT_EQ(db.GetObstacle(3)->name, "MailBox2x2");
  EXPECT_EQ(db.GetMovableObject(-1), nullptr);
  EXPECT_EQ(db.GetMovableObject(2)->Size(), engine::Vector2(3, 9));
  EXPECT_EQ(db.GetMovement(1), nullptr);
  // Counts positions, not levels: the four pools hold 28 levels between them.
  EXPECT_EQ(db.LevelsCount(), 4);
  EXPECT_EQ(db.ChallengeLevelsCount(), 2);
  EXPECT_EQ(db.cameraFOVsCount(), 3);
  EXPECT_EQ(db.environmentControllersCount(), 1);
  EXPECT_EQ(db.ObstaclesCount(), 6);
  EXPECT_EQ(db.MovableObjectsCount(), 3);
  EXPECT_EQ(db.MovementsCount(), 1);
}

// The lookups without a type argument ask LevelContext for it. The inner blocks end each TypeScope
// before the next begins, and the last two checks run with the hook cleared.
TEST(LevelDatabase, TheGameTypeDecidesLevelsAndBoards) {
  LevelDatabase db = SmallDatabase();
  {
    TypeScope block(LevelType::block);
    EXPECT_EQ(db.GetLevel(0), nullptr);
    EXPECT_NE(db.GetBlockLevel(0), nullptr);
    EXPECT_EQ(db.GetBlockLevel(1), nullptr);
  }
  {
    TypeScope challenge(LevelType::challenge);
    EXPECT_EQ(db.GetLevel(0)->name, "c0");
    EXPECT_EQ(db.GetBlockLevel(0), nullptr);
  }
  EXPECT_EQ(db.GetBlockLevel(0), nullptr);  // main by default
  EXPECT_NE(db.GetLevel(0), nullptr);
}

TEST(LevelDatabase, AnEmptyPoolGivesNoneWithAnError) {
  LevelDatabase db = SmallDatabase();
  // Only the list is emptied. Position 2 still exists, so this is a different case from an index
  // out of range, and it logs an error.
  db.LevelTap[2].levels.clear();
  engine::LogCapture log;
  EXPECT_EQ(db.GetLevel(2, LevelType::main), nullptr);
  // The message counts from one, so position 2 is reported as level 3.
  EXPECT_TRUE(log.Contains("第3关没有关卡", engine::LogLevel::Error));
}
