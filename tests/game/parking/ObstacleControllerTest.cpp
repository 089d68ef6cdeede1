// Obstacles: lot and sea materials, the pose cycle of a barrier that waits for the car under it,
// and the side a hit comes from.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelController.h"
#include "game/level/Level.h"
#include "game/level/LevelDatabase.h"
#include "game/parking/ObstacleController.h"
#include "tests/support/TestSupport.h"

using engine::Vector3;
using game::GameState;
using game::LevelType;
using game::ObstacleController;

namespace {

// Checks obstacles inside a running engine that loads the game's content. SetUp publishes the
// fixture's own level through a static pointer, and TearDown takes it back, so an obstacle
// initialised by a test finds a current level. Some obstacles come from shipped prefabs, while the
// barrier is put together by hand so that its pose times are known, and the clock is then advanced
// by fixed amounts to look at it between two changes. The hit side is checked as a plain function
// of direction and yaw, with no object needed.
class Obstacles : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    // Set after the base SetUp and before a test creates an obstacle; the pointer refers to a
    // member, so it is valid only as long as this fixture.
    game::LevelController::CurrentLevel = &level;
  }
  void TearDown() override {
    game::LevelController::CurrentLevel = nullptr;
    // Static state outlives the fixture, and the material test ends on the sea type, which would
    // otherwise carry over into the next test.
    GameState::levelType = LevelType::main;
    RuntimeTest::TearDown();
  }
  const game::Obstacle* Kind(const std::string& name) {
    return rt().Service<game::LevelDatabaseService>().database.kinds.GetObstacle(name);
  }
  /// A parked car: a frozen box on the "Movable" layer.
  engine::GameObject* Car(Vector3 at) {
    engine::GameObject* car = engine::GameObject::Create("Car");
    car->SetLayer(8);
    car->transform()->SetPosition(at);
    auto* box = car->AddComponent<engine::BoxCollider>();
    // With the centre at height 1 the box spans y 0.2 to 1.8 and reaches 2.35 to either side along
    // z.
    box->size = {2.8f, 1.6f, 4.7f};
    box->center = {0, 1, 0};
    auto* rb = car->AddComponent<engine::Rigidbody>();
    rb->useGravity = false;
    // Without gravity and with every axis frozen, the car stays put until a test calls
    // SetPosition.
    rb->constraints = engine::RigidbodyConstraints::FreezeAll;
    return car;
  }
  game::Level level{engine::Vector2{15, 15}};
};

}  // namespace

TEST_F(Obstacles, MaterialFollowsTheSeriesAndAnObstacleWithoutMaterialsKeepsItsOwn) {
  struct Case {
    LevelType type;
    bool withMaterials;
    std::string expected;
  };
  const Case cases[] = {{LevelType::main, true, "Plain"},
                        {LevelType::sea, true, "PlainSea"},
                        {LevelType::challenge, true, "Plain"},
                        {LevelType::sea, false, "Plain"}};
  for (const Case& c : cases) {
    GameState::levelType = c.type;
    engine::GameObject* go = rt().Instantiate("obstacles/Bollard");
    ASSERT_NE(go, nullptr);
    auto* obstacle = go->GetComponent<ObstacleController>();
    ASSERT_NE(obstacle, nullptr);
    if (!c.withMaterials) obstacle->materials.clear();
    // Grid rows count down from the far edge: on the 15-deep level row 4 starts at z 15 - 4 = 11,
    // and the quarter turn makes the three cells run along z.
    obstacle->Init(game::ObstacleData(Kind("Bollard3x1"), {2, 4}, 90, false));
    auto* renderer = obstacle->collidablePart->gameObject()->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial()->name, c.expected) << static_cast<int>(c.type);
    // Placed on its cells: a bollard of 3 x 1 across the lot at grid (2, 4) covers x 2..3, z 8..11.
    EXPECT_NEAR(obstacle->Position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(obstacle->Position().z, 9.5f, 1e-4f);
  }
}

TEST_F(Obstacles, ABarrierWaitsForTheCarUnderItBeforeClosing) {
  // A barrier: the arm rises (collider off), then comes down (collider on) again and again.
  engine::GameObject* go = engine::GameObject::Create("Barrier");
  go->SetLayer(9);
  engine::GameObject* arm = engine::GameObject::Create("Arm", go->transform());
  // The box sits on the barrier and not on the arm, so raising the arm does not move it; only its
  // enabled flag opens the way.
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->size = {3, 1, 1};
  box->center = {0, 0.5f, 0};
  auto* barrier = go->AddComponent<ObstacleController>();
  barrier->isMoving = true;
  barrier->movablePart = arm->transform();
  barrier->blockingCollider = box;
  game::MoveData open;
  open.position = {0, 3, 0};
  open.duration = 0.2f;
  open.isInteractable = false;
  game::MoveData closed = open;
  closed.position = {0, 0, 0};
  closed.duration = 1.0f;
  closed.isInteractable = true;
  barrier->movementData = {open, closed};
  barrier->Init(game::ObstacleData(Kind("Bollard3x1"), {6, 7}, 0, true));  // world (6, 0, 7)

  rt().Advance(0.1);
  EXPECT_FALSE(box->enabled());  // opening
  engine::GameObject* car = Car({6, 0, 7});
  // Now at 1.1 s. Without the car, closing would have begun at 0.2 s and the collider would be on
  // until 1.2 s, so finding it off shows the wait.
  rt().Advance(1.0);
  EXPECT_FALSE(box->enabled()) << "closed on the car";
  EXPECT_NEAR(arm->transform()->localPosition().y, 3, 1e-3f);

  // The car's box now starts at z 11.65, well past the barrier's, which ends at 7.5.
  car->transform()->SetPosition({6, 0, 14});  // drives out from under the arm
  int frames = 0;
  // The cap ends the loop if the barrier never closes.
  while (!box->enabled() && frames < 30) {
    rt().Frame();
    ++frames;
  }
  EXPECT_LE(frames, 7) << "re-tested every 0.1 s";
  rt().Advance(0.5);
  EXPECT_NEAR(arm->transform()->localPosition().y, 1.5f, 0.2f) << "half way down";
  EXPECT_TRUE(box->enabled());
  // 1.1 s after closing began: the 1 s descent is over and the 0.2 s opening is still under way,
  // the only stretch with the collider off.
  rt().Advance(0.6);
  EXPECT_FALSE(box->enabled()) << "and the cycle goes on";

  barrier->Disable();
  // A cycle still running would be closing again by now, with the collider on.
  rt().Advance(1.0);
  EXPECT_FALSE(box->enabled()) << "a disabled barrier stops its cycle";
}

TEST_F(Obstacles, AHitFiresTheTriggerOfItsSideAndTheShakeComesBackToRest) {
  struct Case {
    Vector3 direction;
    float yaw;
    const char* trigger;
  };
  // The yaw is taken out of the direction first: +x against an obstacle turned by 90 gives the
  // same trigger as +z against an unturned one.
  const Case cases[] = {
      {{0, 0, 1}, 0, "Collided 180 Degrees Trigger"},  {{0, 0, -1}, 0, "Collided Trigger"},
      {{1, 0, 0}, 0, "Collided 90 Degrees Trigger"},   {{-1, 0, 0}, 0, "Collided 270 Degrees Trigger"},
      {{1, 0, 0}, 90, "Collided 180 Degrees Trigger"}, {{0, 0, 1}, 45, ""},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(ObstacleController::HitTrigger(c.direction, c.yaw), c.trigger)
        << c.direction.x << "," << c.direction.z << " yaw " << c.yaw;

  engine::GameObject* go = rt().Instantiate("obstacles/RoadCone");
  auto* cone = go->GetComponent<ObstacleController>();
  cone->Init(game::ObstacleData(Kind("RoadCone2x2"), {4, 4}, 0, false));
  Vector3 rest = cone->collidablePart->localEulerAngles();
  cone->collidablePart->SetLocalEulerAngles({0, 0, 5});  // as a shake leaves it half way
  rest = {0, 0, 5};
  cone->Collide({0, 0, 1});  // no shake stages configured: the shake ends at once
  rt().Frame();
  EXPECT_FALSE(cone->IsTilting());
  // The part is compared with the 5 degrees it had when Collide was called.
  EXPECT_LT((cone->collidablePart->localEulerAngles() - rest).magnitude(), 1e-3f);
}
