// Walkers: back and forth along the path, turning back in front of a parked car, and knocking
// over a car driven into them, which costs 10 moves; a knocked-over car that never comes down is
// set back upright on its cells.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenService.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelController.h"
#include "game/level/Level.h"
#include "game/level/LevelDatabase.h"
#include "game/parking/MovableController.h"
#include "game/parking/MovementController.h"
#include "game/store/SkinStore.h"
#include "tests/support/TestSupport.h"

using engine::Vector2;
using engine::Vector3;
using game::GameState;
using game::MovableController;
using game::MovementController;

namespace {

class Walker : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    rt().Service<game::SkinStore>();
    game::LevelController::CurrentLevel = &level;
  }
  void TearDown() override {
    game::LevelController::CurrentLevel = nullptr;
    RuntimeTest::TearDown();
  }
  const game::KindCatalogue& kinds() { return rt().Service<game::LevelDatabaseService>().database.kinds; }
  MovementController* MakeWalker(std::vector<Vector2> path) {
    engine::GameObject* go = rt().Instantiate("walkers/Walker");
    auto* w = go->GetComponent<MovementController>();
    record = game::MovementData(kinds().GetMovement("Walker1x1"), std::move(path), false);
    w->Init(record);
    return w;
  }
  MovableController* MakeCar(Vector2 corner) {
    engine::GameObject* go = rt().Instantiate("cars/classic/Car3x5");
    auto* car = go->GetComponent<MovableController>();
    carRecord = game::MovableObjectData(kinds().Movable("Movable3x5"), corner, 0, false);
    car->Init(carRecord);
    return car;
  }
  game::Level level{Vector2{12, 12}};
  game::MovementData record;
  game::MovableObjectData carRecord;
};

}  // namespace

TEST_F(Walker, WalksOneUnitAStepAndTurnsBackAtBothEndsOfItsPath) {
  MovementController* w = MakeWalker({{2, 2}, {2, 4}});  // world z 10.5 down to 8.5 at x 2.5
  EXPECT_NEAR(w->FirstPosition().z, 9.5f, 1e-4f);
  EXPECT_NEAR(w->FirstPosition().x, 2.5f, 1e-4f);
  rt().Advance(1.0);
  EXPECT_NEAR(w->FirstPosition().z, 8.5f, 0.05f) << "one unit in the first 0.99 s";
  EXPECT_EQ(w->aimPoint, 1);
  rt().Advance(1.0);  // the second unit reaches the last point; the next step turns back
  EXPECT_NEAR(w->FirstPosition().z, 7.5f, 0.05f);
  rt().Advance(0.1);
  EXPECT_EQ(w->aimDir, -1);
  EXPECT_EQ(w->aimPoint, 0);
  EXPECT_NEAR(w->direction.z, 1, 1e-4f);
  EXPECT_NEAR(w->transform()->right().z, 1, 1e-3f) << "faces along its right axis";
  rt().Advance(2.0);
  EXPECT_NEAR(w->FirstPosition().z, 9.5f, 0.05f);
  rt().Advance(0.1);
  EXPECT_EQ(w->aimDir, 1) << "and forwards again at the first point";
  EXPECT_EQ(w->aimPoint, 1);

  w->Disable();
  Vector3 at = w->FirstPosition();
  rt().Advance(1.5);
  EXPECT_LT((w->FirstPosition() - at).magnitude(), 1.01f) << "a disabled walker finishes no new step";
  EXPECT_FALSE(engine::TweenService::Get().IsTweening(w->MoveId()));
}

TEST_F(Walker, TurnsBackInFrontOfAParkedCar) {
  MovementController* w = MakeWalker({{2, 1}, {2, 10}});  // from z 10.5 down towards z 1.5
  MovableController* car = MakeCar({1, 6});               // covers z 1..6 under the path
  rt().Advance(4.5);
  EXPECT_EQ(w->aimDir, -1);
  EXPECT_EQ(w->aimPoint, 0);
  EXPECT_GT(w->FirstPosition().z, 6.5f) << "never walked into the car";
  float z = w->FirstPosition().z;
  rt().Advance(1.0);
  EXPECT_GT(w->FirstPosition().z, z) << "walking back";
  EXPECT_FALSE(car->isAttack);
}

TEST_F(Walker, ACarDrivenIntoAWalkerIsKnockedOverForTenMovesAndSetBackIfItNeverLands) {
  GameState::curStepRemain = 4;  // fewer than 10 left: the loss is still 10
  GameState::HadUseStep = 3;
  std::vector<int> shown;
  MovementController::ShowStepReduceCallback = [&](int n) { shown.push_back(n); };
  MovementController* w = MakeWalker({{2, 1}, {2, 10}});
  MovableController* car = MakeCar({1, 6});
  Vector3 parked = car->Position();
  car->isMoving = true;  // the player drives it into the walker
  car->SetPosition({parked.x, 0, w->FirstPosition().z - 3.2f});
  rt().Frame();
  rt().Frame();
  EXPECT_FALSE(car->isMoving) << "stopped at once";
  EXPECT_EQ(GameState::curStepRemain, 4) << "charged after 0.4 s";
  rt().Advance(0.45);
  EXPECT_EQ(GameState::curStepRemain, 0);
  EXPECT_EQ(GameState::HadUseStep, 13);
  EXPECT_EQ(shown, std::vector<int>{10});
  EXPECT_NE(car->rb->constraints, engine::RigidbodyConstraints::FreezeAll);
  EXPECT_TRUE(car->rb->useGravity);
  rt().Advance(0.35);
  EXPECT_TRUE(car->isAttack);
  rt().Advance(0.5);
  EXPECT_GT(car->Position().y, 1.0f) << "flying";

  // No floor under it here: it never touches anything, so after a few seconds it is parked
  // upright on the cells it was knocked from.
  rt().Advance(MovementController::kRecoverAfter);
  EXPECT_FALSE(car->isAttack);
  EXPECT_EQ(car->rb->constraints, engine::RigidbodyConstraints::FreezeAll);
  EXPECT_FALSE(car->rb->useGravity);
  EXPECT_NEAR(car->Position().y, 0, 1e-4f);
  EXPECT_NEAR(car->Euler().x, 0, 1e-3f);
  EXPECT_NEAR(car->Position().x, parked.x, 1e-3f);
  EXPECT_NEAR(engine::Mathf::Repeat(car->Position().z - parked.z, 1.0f), 0, 1e-3f) << "on a whole cell";
  MovementController::ShowStepReduceCallback = nullptr;
}
