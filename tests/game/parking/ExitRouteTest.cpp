// The way out: where a car turns onto the road, how long the turn takes, two cars on one road,
// the coin at the end of the wait, the level's finish started once, and the end out of view.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/parking/MovableController.h"
#include "game/parking/MovementController.h"
#include "tests/game/parking/CarTestScene.h"

using engine::Vector2;
using engine::Vector3;
using game::FinishStage;
using game::GameState;
using game::MovableController;
using parkingtest::CarScene;

namespace {

class ExitRoute : public CarScene {
 protected:
  FinishStage Stage(MovableController* c) { return c->Snap().stage; }
  /// Runs until the car's route reaches `stage`; the pose saved when it began.
  game::FinishSnap RunToStage(MovableController* c, FinishStage stage, double seconds = 5) {
    EXPECT_TRUE(RunUntil([&] { return Stage(c) >= stage; }, seconds)) << static_cast<int>(stage);
    return c->Snap();
  }
  int LogCount(const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines)
      if (line.text.find(text) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace

TEST_F(ExitRoute, AReversingCarTurnsBeyondTheEdgeAForwardOneAtIt) {
  struct Case {
    int angle;
    Vector2 swipe;
    bool backwards;
    Vector3 turnAt;  // where the car stands when its turn begins
  };
  // The cars stand at grid corner (6, 5): centre x 7.5 facing +z, 5.5 facing -z.
  const Case cases[] = {
      {0, ToPlusZ(), false, {7.5f, 0, 15}},
      {0, ToMinusZ(), true, {7.5f, 0, -1.5f}},
      {180, ToPlusZ(), true, {5.5f, 0, 16.5f}},
      {180, ToMinusZ(), false, {5.5f, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    MovableController* car = PlaceCar("Movable3x5", 6, 5, c.angle);
    car->TryMove(c.swipe);
    EXPECT_EQ(car->isMovingBackwards, c.backwards);
    game::FinishSnap snap = RunToStage(car, FinishStage::ROTATING);
    EXPECT_NEAR(snap.position.x, c.turnAt.x, 1e-3f);
    EXPECT_NEAR(snap.position.z, c.turnAt.z, 1e-3f);
    // Onto the road, a quarter turn later.
    snap = RunToStage(car, FinishStage::FINISHING);
    float turned = std::fmod(snap.euler.y - static_cast<float>((c.angle + 360) % 360) + 360.0f, 360.0f);
    EXPECT_NEAR(turned, c.backwards ? 270.0f : 90.0f, 0.01f);
    car->Disable();
  }
}

TEST_F(ExitRoute, TheForwardTurnAtTopSpeedTakesAQuarterArcOverTheSpeed) {
  MovableController* car = PlaceCar("Movable3x5", 6, 5, 0);
  car->TryMove(ToPlusZ());
  RunToStage(car, FinishStage::ROTATING);
  ASSERT_FLOAT_EQ(car->speed, 20.0f) << "the car has reached its top speed";
  const float start = engine::Time::time();
  RunToStage(car, FinishStage::FINISHING);
  // 3.926991 / 20 = 0.196 s, ended on the first frame at or past it.
  EXPECT_NEAR(engine::Time::time() - start, 0.196f, 1.0f / 60 + 1e-3f);
}

TEST_F(ExitRoute, ATurnDrivenAtNoSpeedStillEnds) {
  // The turn divides by the speed: at 0 it is driven at the floor speed instead.
  MovableController* car = PlaceCar("Movable3x5", 6, 5, 0);
  for (bool reversing : {false, true}) {
    car->speed = 0;
    car->isMovingBackwards = reversing;
    engine::RoutineHandle turn = car->StartCoroutine(reversing ? car->BeckwardsCircle() : car->MoveInCircle());
    EXPECT_TRUE(RunUntil([&] { return !turn.IsRunning(); }, 5)) << reversing;
    EXPECT_TRUE(std::isfinite(car->Position().x) && std::isfinite(car->Position().z));
  }
}

TEST_F(ExitRoute, TheSecondCarOnARoadWaitsAndIsPaidWhenItsWaitEnds) {
  // Two cars side by side leave forwards onto the top road, the second a moment later.
  MovableController* first = PlaceCar("Movable3x5", 3, 5, 0);
  MovableController* second = PlaceCar("Movable3x5", 6, 5, 0);
  GameState::remainingCars = 2;
  const int coins = GameState::getCoinAmount;
  first->TryMove(ToPlusZ());
  rt().Advance(0.05);
  second->TryMove(ToPlusZ());
  ASSERT_TRUE(RunUntil([&] { return second->IsWaitingForOtherCarToPass(); }, 2));
  EXPECT_EQ(second->Road(), first->Road());
  EXPECT_EQ(Stage(second), FinishStage::WAITING);
  EXPECT_EQ(GameState::remainingCars, 1) << "only the first car has been paid";
  EXPECT_EQ(GameState::getCoinAmount, coins + 1);

  ASSERT_TRUE(RunUntil([&] { return !second->IsWaitingForOtherCarToPass(); }, 5));
  EXPECT_EQ(Stage(second), FinishStage::MOVING_IN_PARKING);
  EXPECT_EQ(GameState::remainingCars, 0);
  EXPECT_EQ(GameState::getCoinAmount, coins + 2);
  // It was let go once the first had moved on: more than a car length nearer the end point,
  // or farther than half their lengths plus 10.
  Vector3 end = second->Snap().finishPosition;
  float d1 = Vector3::Distance(second->Position(), end), d2 = Vector3::Distance(first->Position(), end);
  EXPECT_TRUE(d1 > d2 + 5 || Vector3::Distance(first->Position(), second->Position()) >= 15);
}

TEST_F(ExitRoute, TheLevelFinishStartsOnceWhenTheLastCarsTurn) {
  game::LevelController::isFinish = false;
  MovableController* a = PlaceCar("Movable3x5", 0, 5, 0);
  MovableController* b = PlaceCar("Movable3x5", 12, 5, 180);
  a->TryMove(ToPlusZ());
  b->TryMove(ToMinusZ());
  ASSERT_TRUE(RunUntil([&] { return Stage(a) == FinishStage::FINISHING && Stage(b) == FinishStage::FINISHING; }));
  EXPECT_TRUE(game::LevelController::isFinish);
  EXPECT_EQ(LogCount("开始隐藏障碍物"), 1) << "the finishing routine hides the obstacles once";
}

TEST_F(ExitRoute, ACarThatLeavesTheViewEndsItsRouteThere) {
  MovableController* car = PlaceCar("Movable3x5", 6, 5, 0);
  auto& audio = rt().Service<engine::AudioSystem>();
  car->TryMove(ToPlusZ());
  ASSERT_TRUE(RunUntil([&] { return car->IsFinishing(); }, 2));
  ASSERT_TRUE(RunUntil([&] { return !car->IsFinishing(); }, 10));
  Vector3 end = car->Snap().finishPosition;
  EXPECT_GT(Vector3::Distance(car->Position(), end), 50) << "ended well before its end point";
  int finish = 0;
  for (const auto& p : audio.plays())
    if (p.clip == "finishAudioClip") ++finish;
  EXPECT_EQ(finish, 1);
}

TEST_F(ExitRoute, AWalkersTriggerIsNoRoad) {
  // A walker standing in the car's lane, its controller switched off so that it neither walks
  // nor stops the car: the car drives into the volume its trigger reaches ahead, which must not
  // start the car's way out.
  const auto& kinds = rt().Service<game::LevelDatabaseService>().database.kinds;
  engine::GameObject* go = rt().Instantiate("walkers/Walker");
  ASSERT_NE(go, nullptr);
  auto* walker = go->GetComponent<game::MovementController>();
  game::MovementData path(kinds.GetMovement("Walker1x1"), std::vector<Vector2>{{7, 1}, {7, 2}}, false);
  walker->Init(path);
  walker->Disable();
  walker->SetEnabled(false);
  MovableController* car = PlaceCar("Movable3x5", 6, 5, 0);
  car->TryMove(ToPlusZ());
  ASSERT_TRUE(RunUntil([&] { return !car->isMoving || car->IsFinishing(); }, 2));
  // Stopped by the walker's body, not taken onto a road.
  EXPECT_FALSE(car->IsFinishing());
  EXPECT_EQ(car->Road(), nullptr);
  EXPECT_EQ(Stage(car), FinishStage::WAITING);
}
