// The measures of a level and the two simulated players.

#include <gtest/gtest.h>

#include "game/level/KindCatalogue.h"
#include "game/level/tools/LevelGenerator.h"
#include "game/level/tools/LevelStats.h"

using namespace game;

// On a lot with one ring: the measures fit together, no player ever wins below the shortest
// solution, the clear-exit player always wins with moves to spare, and the same seed replays the
// same games.
TEST(LevelStats, MeasuresARingLotAndKeepsThePlayersHonest) {
  KindCatalogue kinds = KindCatalogue::Standard();
  GenerateOptions o;
  o.width = 30, o.depth = 36, o.cars = 16, o.rings = 1, o.seed = 4;
  GenerateResult g = GenerateParkingLevel(kinds, o);
  ASSERT_TRUE(g.ok) << g.error;
  ASSERT_EQ(g.placedRings, 1);
  LevelStats st = MeasureLevel(g.level, 100);
  ASSERT_TRUE(st.solved) << st.error;
  EXPECT_EQ(st.cars, 16);
  EXPECT_TRUE(st.proved);
  EXPECT_EQ(st.minimumSwipes, 17);
  EXPECT_EQ(st.movesAside, 1);
  EXPECT_EQ(st.rounds, g.solution.rounds);
  EXPECT_GE(st.freeAtStart, 1);
  EXPECT_LE(st.freeAtStart, 12);      // the ring's four cars are held in
  EXPECT_GE(st.bounceOnlySwipes, 4);  // each ring car is held against a bollard at one end
  EXPECT_GE(st.clearExitWinRate, st.randomWinRate);

  SolverBoard b;
  std::string why;
  ASSERT_TRUE(SolverBoard::FromLevel(g.level, b, why));
  for (SimulatedPlayer who : {SimulatedPlayer::Random, SimulatedPlayer::ClearExit}) {
    std::vector<int> games = PlaySimulated(b, who, 100, 5000, 9);
    EXPECT_EQ(games, PlaySimulated(b, who, 100, 5000, 9));
    EXPECT_EQ(WinRate(games, st.minimumSwipes - 1), 0.0f);
    for (int s : games) {
      if (s >= 0) {
        EXPECT_GE(s, st.minimumSwipes);
      }
    }
  }
  EXPECT_EQ(WinRate(PlaySimulated(b, SimulatedPlayer::ClearExit, 100, 5000, 9), 5000), 1.0f);
  EXPECT_EQ(WinRate({}, 10), 0.0f);
}
