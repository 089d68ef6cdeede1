// Amount tables by cars left, and the prop records a level hands out.

#include <gtest/gtest.h>

#include "game/level/Level.h"

using namespace game;

// The cases sit on both sides of each threshold. A count equal to 80, 60, 50, 40 or 30 belongs to
// the upper band, so 80 cars give amount 1 and 79 give amount 2. Under 30 the amount is still the
// sixth value, but the band is reported as 0.
TEST(PropTap, BandsByCarsLeft) {
  propTap t(1, 2, 3, 4, 5, 6);
  struct Case {
    int rest, amount, band;
  };
  const Case cases[] = {{120, 1, 1}, {80, 1, 1}, {79, 2, 2}, {60, 2, 2}, {59, 3, 3}, {50, 3, 3},
                        {49, 4, 4},  {40, 4, 4}, {39, 5, 5}, {30, 5, 5}, {29, 6, 0}, {0, 6, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(t.getCount(c.rest), c.amount) << c.rest;
    EXPECT_EQ(t.getCountRange(c.rest), c.band) << c.rest;
  }
  // The default table is read at its two ends: 10 cars fall under 30 and 90 fall in the band of 80
  // and more.
  EXPECT_EQ(propTap().getCount(10), 150);
  EXPECT_EQ(propTap().getCount(90), 200);
}

TEST(PropTap, MinusOneAsksTheLotForTheCarsLeft) {
  propTap t(1, 2, 3, 4, 5, 6);
  // The callback is static, so every propTap sees it, and it is cleared again below to keep it out
  // of later tests. Its 65 cars lie between 60 and 79, hence amount 2 and band 2.
  propTap::RestCarCount = [] { return 65; };
  EXPECT_EQ(t.getCount(-1), 2);
  EXPECT_EQ(t.getCountRange(-1), 2);
  propTap::RestCarCount = nullptr;
  // With no callback set, -1 ends up in the lowest band and gives the last amount.
  EXPECT_EQ(t.getCount(-1), 6);
}

TEST(Level, DefaultsOfANewLevelAndBoard) {
  Level l;
  EXPECT_EQ(l.size, engine::Vector2(15, 15));
  EXPECT_EQ(l.maxStepRemain, 1000);
  EXPECT_FLOAT_EQ(l.maxTimeCountDown, 600);
  EXPECT_FLOAT_EQ(l.movableScale, 1);
  EXPECT_FLOAT_EQ(l.obstacleScale, 1);
  EXPECT_FLOAT_EQ(l.movementScale, 1);
  EXPECT_EQ(l.camarePos, engine::Vector3(9.95f, 95, -46));
  EXPECT_EQ(l.camareAngle, engine::Vector3(55, 0, 0));
  auto props = l.propInfor();
  const propTap expected[] = {{40, 30, 25, 20, 15, 10},
                              {1, 1, 1, 1, 1, 1},
                              {200, 150, 120, 90, 90, 90},
                              {1, 1, 1, 1, 1, 1},
                              {1, 1, 1, 1, 1, 1}};
  // The limit of 5 matches the length of each list, and only the first entry of a list is compared
  // with the table above.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(props[i].MaxUseTimes, 5);
    EXPECT_EQ(props[i].CurUseTimes, 0);
    EXPECT_FALSE(props[i].IsActive);
    EXPECT_EQ(props[i].Count->front(), expected[i]);
  }
  EXPECT_EQ(Level({30, 40}).size, engine::Vector2(30, 40));
  BlockLevel b;
  EXPECT_EQ(b.levelSize, engine::Vector2Int(0, 0));
  EXPECT_EQ(b.camareAngle, engine::Vector3(90, 0, 0));
  auto bp = b.propInfor();
  EXPECT_EQ(bp[2].Count->front(), propTap(120, 90, 75, 60, 45, 45));
  EXPECT_EQ(bp[3].MaxUseTimes, 5);
}

TEST(Level, PropRecordsShareTheLevelListsButNotTheirCounters) {
  Level l;
  auto a = l.propInfor();
  auto b = l.propInfor();
  EXPECT_EQ(a[0].Count.get(), l.tapsPropGroup.get());
  EXPECT_EQ(a[0].Count.get(), b[0].Count.get());
  // Counters and the active flag belong to one record, so changing them in a must leave b as it
  // was handed out.
  a[0].CurUseTimes = 3;
  a[0].IsActive = true;
  EXPECT_EQ(b[0].CurUseTimes, 0);
  EXPECT_FALSE(b[0].IsActive);
  l.tapsPropGroup->push_back(propTap(9, 9, 9, 9, 9, 9));
  EXPECT_EQ(a[0].Count->size(), 6u);  // the list itself, not a copy
  // A fresh record takes its limit from the current list length: five entries plus the one just
  // pushed give 6.
  EXPECT_EQ(l.propInfor()[0].MaxUseTimes, 6);
}

TEST(Level, EditorHelpersReserveAndStoreEntries) {
  Level l;
  l.InitMovableSize(2);
  l.InitObstacles(1);
  MovableObject car;
  l.AddMovable(1, MovableObjectData(&car, {3, 4}, 90, true));
  l.AddMovable(2, MovableObjectData(&car, {3, 4}, 90, true));  // outside the reserved entries: ignored
  EXPECT_EQ(l.MovableCount(), 2);
  // Entry 0 was reserved but never filled, so it counts in MovableCount while its element stays
  // null.
  EXPECT_EQ(l.movableObjects[0].element, nullptr);
  EXPECT_EQ(l.movableObjects[1].element, &car);
  EXPECT_EQ(l.ObstaclesCount(), 1);
  EXPECT_EQ(l.MovementCount(), 0);
}
