// The car on a real lot: which way a swipe drives it, what a move costs, the bounce back onto
// the grid and the shake of what it hit.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/tween/TweenService.h"
#include "game/flow/GameState.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/parking/MovableController.h"
#include "tests/game/parking/CarTestScene.h"

using engine::Vector2;
using engine::Vector3;
using game::GameState;
using game::MovableController;
using parkingtest::CarScene;

namespace {

class Car : public CarScene {
 protected:
  bool Standing(MovableController* c) { return !c->isMoving && !c->isCollisionMovement; }
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : rt().Service<engine::AudioSystem>().plays())
      if (p.clip == clip) ++n;
    return n;
  }
};

void ExpectNear(Vector3 a, Vector3 b, const std::string& what, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

}  // namespace

TEST_F(Car, OnlyTheSignOfTheComponentAlongItsAxisPicksTheWay) {
  struct Case {
    int angle;
    Vector2 delta;
    Vector3 direction;
    bool backwards;
  };
  const Case cases[] = {
      {0, {0, -100}, {0, 0, 1}, false},  // finger up: +z, the way the car faces
      {0, {0, 100}, {0, 0, -1}, true},   // finger down: reversing
      {0, {0, 0}, {0, 0, 1}, false},     // an exactly-0 component drives to the positive axis
      {0, {-500, 1}, {0, 0, -1}, true},  // mostly sideways: only the vertical sign counts
      {0, {500, -1}, {0, 0, 1}, false},  {180, {0, -100}, {0, 0, 1}, true},  // faces -z
      {90, {-100, 0}, {1, 0, 0}, false},                                     // finger right: +x
      {90, {0, 0}, {1, 0, 0}, false},    {90, {100, -900}, {-1, 0, 0}, true}, {270, {-100, 0}, {1, 0, 0}, true},
      {-90, {-100, 0}, {1, 0, 0}, true}, {-270, {100, 0}, {-1, 0, 0}, true},
  };
  MovableController* car = PlaceCar("Movable3x5", 6, 5, 0);
  for (const Case& c : cases) {
    const auto& data = records.emplace_back(car->Data().element, Vector2{6, 5}, c.angle, false);
    car->Init(data);
    car->SetIsActive(true);
    car->TryMove(c.delta);
    std::string what =
        "angle " + std::to_string(c.angle) + " delta " + std::to_string(c.delta.x) + "," + std::to_string(c.delta.y);
    ExpectNear(car->movementDirection, c.direction, what);
    EXPECT_EQ(car->isMovingBackwards, c.backwards) << what;
    EXPECT_TRUE(car->isMoving) << what;
  }
}

TEST_F(Car, NegativeAnglesArePlacedLikeTheirPositiveTwins) {
  MovableController* a = PlaceCar("Movable3x6", 2, 3, 270);
  MovableController* b = PlaceCar("Movable3x6", 2, 3, -90);
  MovableController* c = PlaceCar("Movable3x6", 2, 3, 90);
  MovableController* d = PlaceCar("Movable3x6", 2, 3, -270);
  ExpectNear(a->Position(), b->Position(), "270 / -90");
  ExpectNear(c->Position(), d->Position(), "90 / -270");
  // The corner is taken through the rotated half footprint plus the one-cell correction.
  ExpectNear(a->Position(), {5, 0, 12.5f}, "270");
  ExpectNear(c->Position(), {0, 0, 10.5f}, "90");
}

TEST_F(Car, AMoveBeforeActivationDuringABounceOrOnTheWayOutChangesNothing) {
  MovableController* car = PlaceCar("Movable3x5", 6, 5, 0);
  car->SetIsActive(false);
  car->TryMove(ToPlusZ());
  EXPECT_FALSE(car->isMoving);
  car->SetIsActive(true);
  car->isCollisionMovement = true;
  car->TryMove(ToPlusZ());
  EXPECT_FALSE(car->isMoving);
  car->isCollisionMovement = false;
  EXPECT_EQ(GameState::curStepRemain, 10);

  // On its way out: a new drag would zero the speed its turn is driven at.
  car->TryMove(ToPlusZ());
  ASSERT_TRUE(RunUntil([&] { return car->IsFinishing(); }));
  const int steps = GameState::curStepRemain;
  const float speed = car->speed;
  car->TryMove(ToMinusZ());
  EXPECT_EQ(GameState::curStepRemain, steps);
  EXPECT_EQ(car->speed, speed);
  EXPECT_FALSE(car->isMovingBackwards);
}

TEST_F(Car, AHemmedInCarBouncesInPlaceAndTheMoveIsStillCharged) {
  // Three cars nose to tail in one column: the middle one has no room either way.
  PlaceCar("Movable3x5", 6, 0, 0);
  MovableController* middle = PlaceCar("Movable3x5", 6, 5, 0);
  PlaceCar("Movable3x5", 6, 10, 0);
  const Vector3 start = middle->Position();
  const int used = GameState::HadUseStep;
  for (Vector2 swipe : {ToPlusZ(), ToMinusZ()}) {
    middle->TryMove(swipe);
    ASSERT_TRUE(middle->isMoving);
    ASSERT_TRUE(RunUntil([&] { return Standing(middle); }, 2));
    ExpectNear(middle->Position(), start, "back on its own cells");
  }
  EXPECT_EQ(GameState::curStepRemain, 8);
  EXPECT_EQ(GameState::HadUseStep, used + 2);
}

TEST_F(Car, TheLastMoveIsFreeUnlessAnObstacleIsInTheWay) {
  struct Case {
    bool obstacle;
    int stepsAfter;
  };
  for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
    SCOPED_TRACE(c.obstacle ? "obstacle ahead" : "way out free");
    for (auto* other : game::LevelObjectsSpawner::movables) other->Disable();
    game::LevelObjectsSpawner::movables.clear();
    GameState::remainingCars = 0;
    MovableController* car = PlaceCar("Movable3x5", 6, 5, 0);
    engine::GameObject* bin = c.obstacle ? TrashBin(7, 2) : nullptr;  // 1 cell ahead of its nose
    rt().Frame();
    GameState::curStepRemain = 1;
    car->TryMove(ToPlusZ());
    EXPECT_EQ(GameState::curStepRemain, c.stepsAfter);
    if (c.obstacle) {
      EXPECT_TRUE(RunUntil([&] { return Standing(car); }, 2)) << "stopped by the bin";
      rt().Destroy(bin);
    } else {
      EXPECT_TRUE(RunUntil([&] { return car->IsFinishing(); }, 2)) << "reached the road";
    }
  }
}

// The last-move test casts its ray one unit above the lot: every obstacle kind must stand in its
// way, as it stands in the car's (a low one under the ray would make a blocked last move free).
TEST_F(Car, TheLastMoveRayMeetsEveryObstacleKindAndEveryKindStopsTheCar) {
  const auto& kinds = rt().Service<game::LevelDatabaseService>().database.kinds;
  for (const auto& owned : kinds.obstacles) {
    const game::Obstacle* kind = owned.get();
    SCOPED_TRACE(kind->name);
    for (auto* other : game::LevelObjectsSpawner::movables) other->Disable();
    game::LevelObjectsSpawner::movables.clear();
    GameState::remainingCars = 0;
    MovableController* car = PlaceCar("Movable3x5", 6, 5, 0);  // cells x 6..8, y 5..9
    // Across the middle of the car's lane, its far side on row 4, just ahead of the nose.
    const float x = kind->Size().x >= 3 ? 6.0f : 7.0f;
    engine::GameObject* obstacle = PlaceObstacle(kind->name, x, 5.0f - static_cast<float>(kind->Size().y));
    rt().Frame();
    GameState::curStepRemain = 1;
    car->TryMove(ToPlusZ());
    EXPECT_EQ(GameState::curStepRemain, 0) << "the ray passed the obstacle: the move was free";
    EXPECT_TRUE(RunUntil([&] { return Standing(car); }, 2)) << "stopped by the obstacle";
    EXPECT_FALSE(car->IsFinishing()) << "drove through it";
    rt().Destroy(obstacle);
    rt().Frame();
  }
}

TEST_F(Car, ABounceSnapsToTheNearestCellAndHalvesGoToTheEvenOne) {
  // The contact is handed to the car directly so that the car stands exactly where a case
  // needs it: the corner after the third of a cell taken back lands on .5 or near it.
  struct Case {
    float along;     // footprint corner coordinate on the axis at the contact
    float expected;  // corner after the snap
  };
  const float third = 1.0f / 3.0f;
  const Case cases[] = {{2.5f + third, 2}, {3.5f + third, 4}, {2.9f, 3}, {3.2f, 3}, {3.8f, 3}};
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  MovableController* car = PlaceCar("Movable3x5", 6, 5, 90);  // drives along x
  for (const Case& c : cases) {
    ASSERT_EQ(c.along == 2.5f + third ? (c.along - third) : 2.5f, 2.5f) << "the case must hit .5 exactly";
    car->Init(car->Data());
    car->SetIsActive(true);
    car->TryMove(ToPlusX());
    Vector3 corner{c.along, 0, 7};
    car->SetPosition(corner + car->offset);
    engine::Collision hit;
    hit.gameObject = wall;
    hit.transform = wall->transform();
    car->OnCollisionEnter(hit);
    Vector3 snapped = car->Position() - car->offset;
    EXPECT_FLOAT_EQ(snapped.x, c.expected) << c.along;
    EXPECT_FLOAT_EQ(snapped.z, 7) << c.along;
    ASSERT_TRUE(RunUntil([&] { return Standing(car); }, 2));
  }
}

TEST_F(Car, ASecondContactInTheSameStepOnlyShakesItsCar) {
  // Two parked cars side by side, both across the mover's path: both are touched in one step.
  MovableController* left = PlaceCar("Movable3x5", 1.5f, 2, 0);
  MovableController* right = PlaceCar("Movable3x5", 4.5f, 2, 0);
  MovableController* mover = PlaceCar("Movable3x5", 3, 9, 0);
  const Vector3 start = mover->Position();
  mover->TryMove(ToPlusZ());
  ASSERT_TRUE(RunUntil([&] { return Standing(mover); }, 3));
  rt().Advance(0.5);
  EXPECT_EQ(Plays("hornShort"), 1) << "one bounce, one horn";
  // The mover stands on whole cells again, flush behind the two cars, two cells on.
  Vector3 corner = mover->Position() - mover->offset;
  EXPECT_FLOAT_EQ(corner.x, 3);
  EXPECT_FLOAT_EQ(corner.z, start.z - mover->offset.z + 2);
  for (MovableController* shaken : {left, right}) {
    EXPECT_FALSE(shaken->IsTilting());
    ExpectNear(shaken->CollidablePart()->localEulerAngles(), {0, 90, 0}, "shake put back");
  }
}

TEST_F(Car, DisablingACarMidSpinCancelsItsRemoval) {
  // A pooled car taken back in the middle of its spin must not vanish from the next level.
  MovableController* car = PlaceCar("Movable3x5", 6, 5, 0);
  GameState::remainingCars = 5;
  car->FinishCar();
  EXPECT_EQ(GameState::remainingCars, 4) << "the coin and the count come at once";
  rt().Advance(0.3);
  car->Disable();
  car->gameObject()->SetActive(true);
  car->transform()->SetLocalScale({1, 1, 1});
  car->Init(car->Data());
  rt().Advance(1.0);
  EXPECT_FLOAT_EQ(car->transform()->localScale().x, 1);
  EXPECT_TRUE(car->gameObject()->activeSelf());
}
