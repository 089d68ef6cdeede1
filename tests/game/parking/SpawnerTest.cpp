// The level objects spawner on small real lots: what the lists hold while a level is shown and
// after it is hidden, the step waits and timing estimates, the bounce pitches, the queries on an
// empty lot, the overlap test of transparent cars and their return to solid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelController.h"
#include "game/level/Level.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/level/LevelPoolHandler.h"
#include "game/parking/MovableController.h"
#include "game/parking/MovementController.h"
#include "game/parking/ObstacleController.h"
#include "game/store/SkinStore.h"
#include "tests/support/TestSupport.h"

using engine::Vector2;
using engine::Vector3;
using game::GameState;
using game::Level;
using game::LevelObjectsSpawner;
using game::LevelPoolHandler;
using game::MovableController;

namespace {

class Spawner : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    rt().Service<game::SkinStore>();
    game::LevelController::CurrentLevel = &level;
    host = engine::GameObject::Create("Spawner")->AddComponent<LevelObjectsSpawner>();
    LevelPoolHandler::InitPools();
  }
  void TearDown() override {
    game::LevelController::CurrentLevel = nullptr;
    RuntimeTest::TearDown();
  }
  const game::KindCatalogue& kinds() { return rt().Service<game::LevelDatabaseService>().database.kinds; }
  /// A car record of 3 x 5 standing along the lot with its corner at grid (x, y).
  void AddCar(float x, float y, int angle = 0, const char* kind = "Movable3x5") {
    level.movableObjects.emplace_back(kinds().Movable(kind), Vector2{x, y}, angle, false);
  }
  void AddObstacle(float x, float y) {
    level.obstacles.emplace_back(kinds().GetObstacle("FireHydrant1x1"), Vector2{x, y}, 0, false);
  }
  /// A lot of `cars` cars side by side (3 wide, in rows of 8) and `obstacles` hydrants.
  void Fill(int cars, int obstacles) {
    level = Level(Vector2{30, 40});
    for (int i = 0; i < cars; ++i) AddCar(static_cast<float>(3 * (i % 8)), static_cast<float>(6 + 6 * (i / 8)));
    for (int i = 0; i < obstacles; ++i) AddObstacle(static_cast<float>(26), static_cast<float>(2 + 2 * i));
  }
  void ShowAll() {
    host->StartCoroutine(LevelObjectsSpawner::SpawnBounceCars());
    host->StartCoroutine(LevelObjectsSpawner::SpawnBounceObstacles());
    host->StartCoroutine(LevelObjectsSpawner::SpawnBounceMovement());
  }
  Level level{Vector2{15, 15}};
  LevelObjectsSpawner* host = nullptr;
};

}  // namespace

TEST_F(Spawner, StepWaitsAndPitchesFollowTheGroupSize) {
  struct Case {
    int count;
    float step;
  };
  for (Case c : {Case{1, 0.05f}, Case{4, 0.05f}, Case{5, 0.03f}, Case{9, 0.03f}, Case{10, 0.016f}, Case{40, 0.016f}})
    EXPECT_FLOAT_EQ(LevelObjectsSpawner::StepFactor(c.count), c.step) << c.count;
  EXPECT_FLOAT_EQ(LevelObjectsSpawner::BouncePitch(0, 8), 0.75f);
  EXPECT_FLOAT_EQ(LevelObjectsSpawner::BouncePitch(7, 8), 1.1875f);  // the last of 8 cars
}

TEST_F(Spawner, DelayTimesOfTheLotAsItStands) {
  Fill(12, 3);
  LevelObjectsSpawner::SpawnObstacles(true);
  host->StartCoroutine(LevelObjectsSpawner::SpawnCars(true));
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 12);
  EXPECT_NEAR(LevelObjectsSpawner::GetDelayTime(), 3 * 0.05f + 12 * 0.016f + 0.25f, 1e-5f);  // 0.592
  EXPECT_TRUE(log.Contains("延迟时间  "));

  Fill(4, 6);
  LevelObjectsSpawner::SpawnObstacles(true);
  host->StartCoroutine(LevelObjectsSpawner::SpawnCars(true));
  EXPECT_NEAR(LevelObjectsSpawner::GetDelayTime(level), std::max(6 * 0.03f, 4 * 0.05f) + 0.25f, 1e-5f);  // 0.45
}

TEST_F(Spawner, AShownLevelStandsActiveAndAHiddenOneIsBackInThePools) {
  Fill(8, 2);
  level.movements.emplace_back(kinds().GetMovement("Walker1x1"), std::vector<Vector2>{{28, 30}, {28, 36}}, false);
  auto& audio = engine::AudioSystem::Get();
  rt().Advance(0.2);  // clear of the sound throttle's start
  uint64_t mark = audio.lastSequence();
  GameState::isReturnActive = false;
  ShowAll();
  // The first step of each routine ran at once: the lists hold the new objects at scale 0.
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 8);
  ASSERT_EQ(LevelObjectsSpawner::obstacles.size(), 2u);
  ASSERT_EQ(LevelObjectsSpawner::movements.size(), 1u);
  for (MovableController* car : LevelObjectsSpawner::movables) {
    EXPECT_FLOAT_EQ(car->transform()->localScale().x, 0);
    EXPECT_FALSE(car->isActive);
  }
  rt().Advance(8 * 0.03 + 0.2);
  EXPECT_FALSE(LevelObjectsSpawner::GetCar(7)->isActive) << "cars wait for the last bounce";
  rt().Advance(0.6);
  for (MovableController* car : LevelObjectsSpawner::movables) {
    EXPECT_TRUE(car->isActive);
    EXPECT_NEAR(car->transform()->localScale().x, level.movableScale, 1e-4f);
  }
  EXPECT_TRUE(GameState::isReturnActive);
  // Spawn sounds rise along the row; those within 0.07 s of the last one are dropped.
  std::vector<float> pitches;
  for (const auto& p : audio.PlaysSince(mark))
    if (p.clip == "bounceSpawnAudioClip") pitches.push_back(p.pitch);
  ASSERT_GE(pitches.size(), 3u);
  EXPECT_FLOAT_EQ(pitches[0], 0.75f);
  for (size_t i = 1; i < pitches.size(); ++i) EXPECT_GT(pitches[i], pitches[i - 1]);

  std::vector<engine::GameObject*> shown;
  for (auto* c : LevelObjectsSpawner::movables) shown.push_back(c->gameObject());
  host->StartCoroutine(LevelObjectsSpawner::HideMovement(true));
  host->StartCoroutine(LevelObjectsSpawner::HideBounceObstacles(false));
  host->StartCoroutine(LevelObjectsSpawner::HideBounceCars(true));
  EXPECT_FALSE(GameState::isReturnActive);
  rt().Advance(8 * 0.03 + 0.6);
  EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());
  EXPECT_TRUE(LevelObjectsSpawner::obstacles.empty());
  EXPECT_TRUE(LevelObjectsSpawner::movements.empty());
  EXPECT_TRUE(GameState::isReturnActive);
  EXPECT_TRUE(LevelObjectsSpawner::IsFinishCar());
  EXPECT_FALSE(LevelObjectsSpawner::IsFinishObstacle());
  EXPECT_TRUE(LevelObjectsSpawner::IsFinishMovement());
  EXPECT_FALSE(LevelObjectsSpawner::CheckLevelIsFinish());
  for (engine::GameObject* go : shown) {
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1);
  }

  // The same level again takes the same pooled cars: nothing new is made.
  int made = LevelPoolHandler::GetMovablePool(kinds().Movable("Movable3x5"))->Count();
  ShowAll();
  EXPECT_EQ(LevelPoolHandler::GetMovablePool(kinds().Movable("Movable3x5"))->Count(), made);
}

TEST_F(Spawner, QueriesOnAnEmptyLot) {
  EXPECT_TRUE(LevelObjectsSpawner::CheckIsLastCar());
  EXPECT_FALSE(LevelObjectsSpawner::CheckCarIsMoving());
  EXPECT_EQ(LevelObjectsSpawner::GetRestCar(), 0);
  EXPECT_FALSE(LevelObjectsSpawner::CheckExsitLongCar());
  EXPECT_EQ(LevelObjectsSpawner::GetCar(0), nullptr);
  EXPECT_FALSE(LevelObjectsSpawner::judgeXiangJiao(nullptr));
  LevelObjectsSpawner::freshHyaline();  // nothing to do, nothing breaks
}

TEST_F(Spawner, OverlapTestAndTransparentCarsTurningSolid) {
  level = Level(Vector2{20, 20});
  AddCar(0, 6);        // 0: x 0..3
  AddCar(3, 6);        // 1: x 3..6, touches car 0 edge to edge
  AddCar(10, 6);       // 2: alone
  AddCar(10, 14, 90);  // 3: across the lot
  host->StartCoroutine(LevelObjectsSpawner::SpawnCars(true));
  auto car = [](int i) { return LevelObjectsSpawner::GetCar(i); };
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 4);
  // Neighbours on adjacent cells keep a gap (the colliders stay inside their cells).
  EXPECT_FALSE(LevelObjectsSpawner::judgeXiangJiao(car(0)));
  // Moved so that their colliders (2.8 wide) touch edge to edge: that counts as overlap.
  Vector3 p0 = car(0)->Position();
  car(1)->SetPosition(p0 + Vector3{2.8f, 0, 0});
  EXPECT_TRUE(LevelObjectsSpawner::judgeXiangJiao(car(0))) << "touching edges overlap";
  EXPECT_TRUE(LevelObjectsSpawner::judgeXiangJiao(car(1)));
  car(1)->SetPosition(p0 + Vector3{2.85f, 0, 0});
  EXPECT_FALSE(LevelObjectsSpawner::judgeXiangJiao(car(1)));
  // A car across the lot has its extents swapped: 4.7 along x, 2.8 along z.
  car(1)->SetPosition(car(3)->Position() + Vector3{(4.7f + 2.8f) / 2, 0, 0});
  EXPECT_TRUE(LevelObjectsSpawner::judgeXiangJiao(car(3)));
  car(1)->SetPosition(p0 + Vector3{2.85f, 0, 0});
  EXPECT_FALSE(LevelObjectsSpawner::judgeXiangJiao(car(2)));

  // A transparent car driven onto another stays transparent while they overlap.
  car(2)->HyalineModel();
  car(3)->HyalineModel();
  car(2)->SetPosition(car(3)->Position());
  LevelObjectsSpawner::freshHyaline();
  EXPECT_TRUE(car(2)->isHyaline);
  EXPECT_TRUE(car(3)->isHyaline);
  car(2)->SetPosition({11.5f, 0, 11.5f});
  LevelObjectsSpawner::freshHyaline();
  EXPECT_FALSE(car(2)->isHyaline);
  EXPECT_FALSE(car(3)->isHyaline);
}

TEST_F(Spawner, AHideCutShortByANewStartLeavesTheNewCarsStanding) {
  Fill(3, 0);
  host->StartCoroutine(LevelObjectsSpawner::SpawnCars(true));
  rt().Frame();
  host->StartCoroutine(LevelObjectsSpawner::HideBounceCars(true));
  rt().Advance(0.1);          // every car is shrinking
  host->StopAllCoroutines();  // a start cancels the hide and the lot is cleared for the new level
  LevelPoolHandler::ReturnEverythingToPool();
  host->StartCoroutine(LevelObjectsSpawner::SpawnCars(true));
  rt().Advance(1.0);
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 3);
  for (MovableController* car : LevelObjectsSpawner::movables) {
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(car->transform()->localScale().x, 1);
  }
}

TEST_F(Spawner, LongCarsAreMarkedForTheShortenPropAndASwapPutsAShortCarInPlace) {
  level = Level(Vector2{20, 20});
  AddCar(0, 12, 0, "Movable3x9");
  AddCar(6, 8);
  host->StartCoroutine(LevelObjectsSpawner::SpawnCars(true));
  MovableController* bus = LevelObjectsSpawner::GetCar(0);
  auto albedo = [](MovableController* car) { return car->movableRenderer->propertyBlock().GetColor("_Albedo"); };
  GameState::IsReduceCar = 1;
  EXPECT_TRUE(LevelObjectsSpawner::CheckExsitLongCar());
  engine::Color on = albedo(bus);
  GameState::IsReduceCar = 0;
  EXPECT_TRUE(LevelObjectsSpawner::CheckExsitLongCar());
  EXPECT_GT(on.r, albedo(bus).r) << "the highlight goes when no charge is pending";

  Vector3 at = bus->Position();
  LevelObjectsSpawner::ChangeOneCar(bus->Data(), at, bus->offset);
  ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 3);
  MovableController* small = LevelObjectsSpawner::GetCar(2);
  EXPECT_EQ(small->Data().element->name, "Movable3x5");  // the store's short car
  EXPECT_EQ(small->Data().angle, 0);
  EXPECT_NEAR((small->Position() - at).magnitude(), 0, 1e-4f);
  EXPECT_FALSE(small->isActive);
  rt().Advance(0.9);
  EXPECT_TRUE(small->isActive);
  EXPECT_FLOAT_EQ(small->transform()->localScale().x, 1);

  LevelObjectsSpawner::RemoveCar(bus);
  EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
  EXPECT_FALSE(bus->gameObject()->activeSelf());
}
