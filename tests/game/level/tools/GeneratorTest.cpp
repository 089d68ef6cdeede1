// Generated levels: solvable by construction, inside the lot, repeatable by seed.

#include <gtest/gtest.h>

#include "game/level/LevelFiles.h"
#include "game/level/tools/LevelGenerator.h"

using namespace game;

TEST(Generator, LevelsAreSolvableAndWellFormedAtEveryDifficulty) {
  KindCatalogue kinds = KindCatalogue::Standard();
  for (float difficulty : {0.0f, 0.5f, 1.0f}) {
    for (uint64_t seed : {1u, 2u, 3u}) {
      SCOPED_TRACE(testing::Message() << "difficulty " << difficulty << " seed " << seed);
      GenerateOptions o;
      o.width = 30, o.depth = 40, o.cars = 30, o.obstacles = 4, o.walkers = 1, o.difficulty = difficulty;
      o.seed = seed;
      GenerateResult r = GenerateParkingLevel(kinds, o);
      ASSERT_TRUE(r.ok) << r.error;
      // The car and obstacle counts are exact, so a level that quietly leaves some out fails even
      // when ok is true.
      EXPECT_EQ(r.level.MovableCount(), 30);
      EXPECT_EQ(r.level.ObstaclesCount(), 4);
      // A walker goes only where no car drives; a crowded lot may have no such run, and says so.
      EXPECT_EQ(r.level.MovementCount(), r.placedWalkers);
      bool told = false;
      for (const auto& why : r.shortfalls) told = told || why.find("walkers fit") != std::string::npos;
      // The message and the count must agree both ways: one walker was asked for, so the shortfall
      // is told exactly when none was placed.
      EXPECT_EQ(told, r.placedWalkers < 1);
      std::vector<std::string> errors;
      // The streamed text is evaluated only when the check fails, so front() is not called on an
      // empty list after a level passes.
      EXPECT_TRUE(ValidateLevelLayout(r.level, errors)) << errors.front();
      // The finished level is solved afresh instead of relying on the solution the generator
      // returned. Both are meant to be shortest, so the lengths must match, though the moves
      // themselves may differ.
      SolveResult again = SolveLevel(r.level);
      ASSERT_TRUE(again.solved());
      EXPECT_TRUE(again.optimal);
      EXPECT_EQ(again.length(), r.solution.length());
      EXPECT_GE(r.level.maxStepRemain, again.length() + MinimumMoveMargin(again.length()));
    }
  }
}

TEST(Generator, TheSameSeedMakesTheSameLevel) {
  KindCatalogue kinds = KindCatalogue::Standard();
  GenerateOptions o;
  o.cars = 12;
  o.seed = 77;
  // Two separate runs are compared as written JSON, so a difference in any written field shows,
  // and so does any state carried over from the first run to the second.
  EXPECT_EQ(WriteLevelJson(GenerateParkingLevel(kinds, o).level), WriteLevelJson(GenerateParkingLevel(kinds, o).level));
  o.seed = 78;
  EXPECT_NE(WriteLevelJson(GenerateParkingLevel(kinds, o).level).dump(), "");
}

TEST(Generator, AFixedCarKeepsItsPlaceAndAClearWayOut) {
  KindCatalogue kinds = KindCatalogue::Standard();
  GenerateOptions o;
  o.width = 21, o.depth = 27, o.cars = 14, o.seed = 5, o.difficulty = 1;
  o.fixedCars.push_back({"Movable3x5", {16, 13}, 90, 1});
  GenerateResult r = GenerateParkingLevel(kinds, o);
  ASSERT_TRUE(r.ok) << r.error;
  // The fixed car is expected first in the list; the swipe below also addresses it as car 0.
  const auto& car = r.level.movableObjects[0];
  // The last argument is the lot's depth and must follow o.depth above. The expected centre, x
  // 14.5 and z 12.5, is where the shipped-levels test looks for the tutorial car.
  engine::Vector3 w = PlaceElement(car.position, car.angle, false, car.element->Size(), 27);
  EXPECT_NEAR(w.x, 14.5f, 1e-4f);
  EXPECT_NEAR(w.z, 12.5f, 1e-4f);
  SolverBoard b;
  std::string why;
  // The swipe below reads this board, so a failed conversion has to stop the test here.
  ASSERT_TRUE(SolverBoard::FromLevel(r.level, b, why));
  Swipe s;
  ASSERT_TRUE(TrySwipe(b, InitialState(b), 0, 1, s));
  EXPECT_TRUE(s.exits);  // with every other car still standing
}

TEST(Generator, ImpossibleRequestsAreAnsweredPlainly) {
  KindCatalogue kinds = KindCatalogue::Standard();
  GenerateOptions o;
  o.width = 2;
  EXPECT_FALSE(GenerateParkingLevel(kinds, o).ok);
  // The width is put back to a usable value so that the unknown kind is the only reason left for a
  // refusal.
  o.width = 20;
  o.fixedCars.push_back({"Movable3x7", {0, 0}, 0, 1});
  GenerateResult r = GenerateParkingLevel(kinds, o);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "fixed car kind \"Movable3x7\" is not in the catalogue");
  // More cars than fit: the level holds what fits and says so through placedCars.
  GenerateOptions crowd;
  crowd.width = 10, crowd.depth = 10, crowd.cars = 50;
  GenerateResult c = GenerateParkingLevel(kinds, crowd);
  // A shortage is not a failure: ok stays true here, while the two requests above are refused
  // outright.
  ASSERT_TRUE(c.ok);
  EXPECT_LT(c.placedCars, 50);
  EXPECT_EQ(c.level.MovableCount(), c.placedCars);
}

TEST(Generator, FairLimitsLeaveAMargin) {
  Level l;
  // A shortest solution of 10 swipes gets a limit of 15, five to spare where the minimum margin is
  // 3; one of 90 gets 126, thirty-six to spare where the minimum is 9.
  SetFairLimits(l, 10);
  EXPECT_EQ(l.maxStepRemain, 15);
  EXPECT_FLOAT_EQ(l.maxTimeCountDown, 80);
  SetFairLimits(l, 90);
  EXPECT_EQ(l.maxStepRemain, 126);
  EXPECT_FLOAT_EQ(l.maxTimeCountDown, 480);
  EXPECT_EQ(MinimumMoveMargin(10), 3);
  EXPECT_EQ(MinimumMoveMargin(90), 9);
}

TEST(Generator, EachRingNeedsOneCarMovedAside) {
  KindCatalogue kinds = KindCatalogue::Standard();
  for (uint64_t seed : {1u, 2u}) {
    GenerateOptions o;
    o.width = 36, o.depth = 46, o.cars = 30, o.rings = 1, o.difficulty = 0.8f, o.seed = seed;
    GenerateResult r = GenerateParkingLevel(kinds, o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.level.MovableCount(), 30);
    EXPECT_EQ(r.level.ObstaclesCount(), 4);  // the ring's bollards
    std::vector<std::string> errors;
    EXPECT_TRUE(ValidateLevelLayout(r.level, errors)) << errors.front();
    SolveResult s = SolveLevel(r.level);
    ASSERT_TRUE(s.solved());
    EXPECT_TRUE(s.optimal);
    // Thirty cars leave with one swipe each and the ring costs one more, which makes 31; the count
    // of slides below confirms that the extra swipe is a move aside.
    EXPECT_EQ(s.length(), 31);
    int slides = 0;
    // A swipe that does not exit leaves its car standing on the lot, so it counts as a slide.
    for (const auto& m : s.moves) slides += m.exits ? 0 : 1;
    EXPECT_EQ(slides, 1);
  }
}

// What is asked for is placed, or the answer says what is missing; and the level handed out is
// always one the solver has cleared, shortest proved, however many rings it holds.
TEST(Generator, PlacesWhatIsAskedOrSaysWhatIsMissing) {
  KindCatalogue kinds = KindCatalogue::Standard();
  struct Case {
    int w, d, cars, rings, obstacles;
    int placedRings;
    const char* shortfall;  // "" when everything fits
  } cases[] = {
      {78, 90, 100, 2, 3, 2, ""},
      {200, 200, 200, 10, 6, 10, ""},
      {60, 60, 60, 3, 0, 3, ""},
      {16, 20, 8, 1, 0, 0, "only 0 of 1 rings fit"},
      {40, 40, 12, 3, 0, 2, "only 2 of 3 rings fit"},
      {10, 10, 60, 0, 0, 0, "cars fit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.d << " cars " << c.cars << " rings " << c.rings);
    GenerateOptions o;
    o.width = c.w, o.depth = c.d, o.cars = c.cars, o.rings = c.rings, o.obstacles = c.obstacles, o.seed = 11;
    GenerateResult r = GenerateParkingLevel(kinds, o);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.placedRings, c.placedRings);
    if (*c.shortfall) {
      ASSERT_FALSE(r.shortfalls.empty());
      // Only the first shortfall is matched, and only by part of its text, so the order in which
      // the generator reports several shortages matters here.
      EXPECT_NE(r.shortfalls[0].find(c.shortfall), std::string::npos) << r.shortfalls[0];
    } else {
      EXPECT_TRUE(r.shortfalls.empty()) << r.shortfalls[0];
      // The car count is held to the request only when nothing is missing; with a shortfall, the
      // solution length below is checked against placedCars instead.
      EXPECT_EQ(r.level.MovableCount(), c.cars);
    }
    ASSERT_TRUE(r.solution.solved());
    EXPECT_TRUE(r.solution.optimal);
    // One swipe per car plus one slide per ring: the first case gives 100 + 2 = 102. Rings that
    // did not fit add nothing, so the 16x20 lot needs just one swipe per placed car.
    EXPECT_EQ(r.solution.length(), r.placedCars + r.placedRings);
    SolveResult again = SolveLevel(r.level);
    EXPECT_EQ(again.length(), r.solution.length());
  }
}
