// The grid-to-world rule for every angle, and the footprints it gives.

#include <gtest/gtest.h>

#include "game/level/Placement.h"

using namespace game;
using engine::Vector2;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(Placement, EveryAngleOfA3x5CarPivotsAroundItsCornerCell) {
  // A 3 x 5 car with its corner record at grid (10, 4) on a lot 20 deep; the footprint turns
  // around the centre of the corner cell (10.5, 4.5).
  struct Case {
    int angle;
    Vector3 world;
    GridRect cells;
  };
  const Case cases[] = {
      {0, {11.5f, 0, 13.5f}, {10, 4, 13, 9}},   {90, {8.5f, 0, 14.5f}, {6, 4, 11, 7}},
      {-270, {8.5f, 0, 14.5f}, {6, 4, 11, 7}},  {180, {9.5f, 0, 17.5f}, {8, 0, 11, 5}},
      {-180, {9.5f, 0, 17.5f}, {8, 0, 11, 5}},  {270, {12.5f, 0, 16.5f}, {10, 2, 15, 5}},
      {-90, {12.5f, 0, 16.5f}, {10, 2, 15, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    Vector3 w = PlaceElement({10, 4}, c.angle, false, {3, 5}, 20);
    ExpectNear(w, c.world);
    GridRect r = RecordFootprint({10, 4}, c.angle, false, {3, 5}, 20);
    EXPECT_NEAR(r.x0, c.cells.x0, 1e-4f);
    EXPECT_NEAR(r.y0, c.cells.y0, 1e-4f);
    EXPECT_NEAR(r.x1, c.cells.x1, 1e-4f);
    EXPECT_NEAR(r.y1, c.cells.y1, 1e-4f);
    // Every footprint still covers the corner cell it was given.
    EXPECT_TRUE(r.x0 <= 10 && r.x1 >= 11 && r.y0 <= 4 && r.y1 >= 5);
  }
}

TEST(Placement, CorrectionsAndOffsetsByAngle) {
  ExpectNear(AngleCorrection(0), {0, 0, 0});
  ExpectNear(AngleCorrection(90), {1, 0, 0});
  ExpectNear(AngleCorrection(-270), {1, 0, 0});
  ExpectNear(AngleCorrection(180), {1, 0, -1});
  ExpectNear(AngleCorrection(-180), {1, 0, -1});
  ExpectNear(AngleCorrection(270), {0, 0, -1});
  ExpectNear(AngleCorrection(-90), {0, 0, -1});
  ExpectNear(AngleCorrection(45), {0, 0, 0});
  // The offset is the half footprint turned with the car: yaw 90 turns +z into +x.
  ExpectNear(PlacementOffset(90, {3, 5}), {-2.5f, 0, -1.5f});
  ExpectNear(RotateYaw(90, {0, 0, 1}), {1, 0, 0});
  ExpectNear(RotateYaw(-90, {0, 0, 1}), {-1, 0, 0});
}

TEST(Placement, DefaultRecordsStandAtTheirWorldPointAndWalkersStartUnrotated) {
  ExpectNear(PlaceElement({14.5f, 12.5f}, 90, true, {3, 5}, 30), {14.5f, 0, 12.5f});
  GridRect r = RecordFootprint({14.5f, 12.5f}, 90, true, {3, 5}, 30);
  EXPECT_FLOAT_EQ(r.x0, 12);
  EXPECT_FLOAT_EQ(r.x1, 17);
  EXPECT_FLOAT_EQ(r.y0, 16);
  EXPECT_FLOAT_EQ(r.y1, 19);
  ExpectNear(MovementStart({4, 6}, {1, 1}, 20), {4.5f, 0, 13.5f});
}

TEST(Placement, TheTutorialCarRecordLandsOnItsWorldPoint) {
  // The record the main series' first levels use for the tutorial car.
  for (float depth : {27.0f, 30.0f, 33.0f}) {
    SCOPED_TRACE(depth);
    ExpectNear(PlaceElement({16, depth - 14}, 90, false, {3, 5}, depth), {14.5f, 0, 12.5f});
  }
}

TEST(Placement, GridAnglesAndAxes) {
  for (int a : {0, 90, 180, 270, -90, -180, -270}) EXPECT_TRUE(IsGridAngle(a)) << a;
  for (int a : {45, 360, -360, 450, 1}) EXPECT_FALSE(IsGridAngle(a)) << a;
  for (int a : {90, 270, -90, -270}) EXPECT_TRUE(DrivesAlongX(a)) << a;
  for (int a : {0, 180, -180}) EXPECT_FALSE(DrivesAlongX(a)) << a;
}

TEST(Placement, RectanglesThatOnlyTouchDoNotOverlap) {
  GridRect a{0, 0, 3, 5}, b{3, 0, 6, 5}, c{2.5f, 4, 4, 6};
  EXPECT_FALSE(a.Overlaps(b));
  EXPECT_TRUE(a.Overlaps(c));
  EXPECT_TRUE(a.Inside(3, 5));
  EXPECT_FALSE(b.Inside(5, 5));
}
