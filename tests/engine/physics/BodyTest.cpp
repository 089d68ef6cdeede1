// Bodies the simulation moves: a coin falling, bouncing and pulled to a gather point; a car
// freed, knocked over by a push at a point, landing, and frozen again.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::PhysicsTest;
using Lines = std::vector<std::string>;

namespace {

// A coin as the reward screen uses one: it notes its first floor contact, then pulls itself
// towards the gather point with a constant force until the gather trigger takes it.
class CoinProbe : public Component {
 public:
  Transform* gather = nullptr;
  double firstFloorContact = -1;
  double gathered = -1;
  float impactSpeed = 0;
  float highestAfterBounce = -1;
  void OnCollisionEnter(const Collision& c) override {
    if (firstFloorContact < 0 && c.gameObject->CompareTag("Floor")) {
      firstFloorContact = Runtime::Current().fixedTime;
      impactSpeed = c.relativeVelocity.magnitude();
    }
  }
  void OnTriggerEnter(Collider* other) override {
    if (gathered < 0 && other->CompareTag("CoinsGatherPoint")) gathered = Runtime::Current().fixedTime;
  }
  void FixedUpdate() override {
    if (firstFloorContact < 0) return;
    double since = Runtime::Current().fixedTime - firstFloorContact;
    if (since < 0.7) {
      highestAfterBounce = std::max(highestAfterBounce, transform()->position().y);
      return;
    }
    gameObject()->GetComponent<ConstantForce>()->force =
        (gather->position() - transform()->position()).normalized() * 50.0f;
  }
};

}  // namespace

TEST_F(PhysicsTest, CoinFallsBouncesOnTheFloorAndIsPulledIntoTheGatherTrigger) {
  GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  floor->tag = "Floor";
  floor->GetComponent<BoxCollider>()->material.bounciness = 0.8f;
  GameObject* gather = Box("gather", {4, 0.5f, 0}, {1, 1, 1}, 0, true);
  gather->tag = "CoinsGatherPoint";

  GameObject* coin = rt().CreateGameObject("coin");
  coin->transform()->SetPosition({0, 3, 0});
  auto* shape = coin->AddComponent<CylinderCollider>();
  shape->radius = 0.3f;
  shape->height = 0.06f;
  shape->material.bounciness = 0.8f;
  coin->AddComponent<Rigidbody>()->mass = 0.1f;
  coin->AddComponent<ConstantForce>();
  auto* probe = coin->AddComponent<CoinProbe>();
  probe->gather = gather->transform();

  rt().Advance(4);

  // Free fall from 2.97 (its lowest point) takes sqrt(2 h / g) = 0.778 s.
  ASSERT_GT(probe->firstFloorContact, 0);
  EXPECT_NEAR(probe->firstFloorContact, std::sqrt(2 * 2.97 / 9.81), 0.05);
  EXPECT_NEAR(probe->impactSpeed, std::sqrt(2 * 9.81 * 2.97), 0.5);
  EXPECT_GT(probe->highestAfterBounce, 0.5f);  // it bounced well clear of the floor
  ASSERT_GT(probe->gathered, probe->firstFloorContact + 0.7);
  EXPECT_LT(probe->gathered, probe->firstFloorContact + 2.0);
}

TEST_F(PhysicsTest, FreedCarFliesTumblesLandsAndIsFrozenAgainWithoutDrift) {
  GameObject* floor = Box("floor", {0, -0.5f, 0}, {60, 1, 60});
  floor->tag = "Floor";
  GameObject* car = Box("car", {0, 0.5f, 0}, {1, 1, 2.5f}, Layer("Movable"));
  car->GetComponent<physicstest::Recorder>()->stamped = true;
  Rigidbody* rb = Freeze(car);
  rt().Advance(0.5);
  EXPECT_EQ(car->transform()->position(), Vector3(0, 0.5f, 0));

  // A walker hands the car to the simulation and strikes it off-centre.
  rb->constraints = RigidbodyConstraints::None;
  rb->useGravity = true;
  rb->drag = 0.5f;
  rb->angularDrag = 0.5f;
  rb->AddForceAtPosition(Vector3(1, 0.8f, 0.1f) * 600.0f, car->transform()->position() + Vector3(0, 0, 1));
  float highest = 0, mostTilt = 0;
  for (int i = 0; i < 60 * 5; ++i) {
    rt().Step(1);
    highest = std::max(highest, car->transform()->position().y);
    mostTilt = std::max(mostTilt, Quaternion::Angle(car->transform()->rotation(), Quaternion::identity()));
  }
  EXPECT_GT(highest, 2.0f);
  EXPECT_GT(mostTilt, 45.0f);
  EXPECT_GT(car->transform()->position().x, 3.0f);
  EXPECT_LT(rb->velocity.magnitude(), 0.2f);  // at rest again on the floor
  EXPECT_LT(car->transform()->position().y, 1.5f);
  // It reported touching the floor at the start and again on landing.
  int floorContacts = 0;
  for (const std::string& e : events) floorContacts += e.find("car hit floor") != std::string::npos;
  EXPECT_GE(floorContacts, 2);

  rb->constraints = RigidbodyConstraints::FreezeAll;
  rb->useGravity = false;
  rb->velocity = Vector3::zero();
  rb->angularVelocity = Vector3::zero();
  rt().Step(1);
  Vector3 p = car->transform()->position();
  Quaternion q = car->transform()->rotation();
  rt().Advance(3);
  EXPECT_EQ(car->transform()->position(), p);
  EXPECT_EQ(car->transform()->rotation(), q);
  // Moved by code again, it follows its transform.
  car->transform()->SetPosition(p + Vector3(0, 0, 5));
  rt().Step(2);
  EXPECT_EQ(car->transform()->position(), p + Vector3(0, 0, 5));
}

TEST_F(PhysicsTest, ForcesVelocitiesAndDragActOnTheNextStep) {
  Physics::SetGravity(Vector3::zero());
  struct Case {
    const char* what;
    std::function<void(Rigidbody*)> push;
    Vector3 velocityAfterOneStep;
  };
  const Case cases[] = {
      {"force over one step",
       [](Rigidbody* b) {
         b->AddForce({100, 0, 0});
       },
       {1, 0, 0}},  // 100 N * 0.02 s / 2 kg
      {"acceleration ignores mass",
       [](Rigidbody* b) {
         b->AddForce({50, 0, 0}, ForceMode::Acceleration);
       },
       {1, 0, 0}},
      {"impulse",
       [](Rigidbody* b) {
         b->AddForce({0, 4, 0}, ForceMode::Impulse);
       },
       {0, 2, 0}},
      {"velocity change",
       [](Rigidbody* b) {
         b->AddForce({0, 0, 3}, ForceMode::VelocityChange);
       },
       {0, 0, 3}},
      {"velocity set by code",
       [](Rigidbody* b) {
         b->velocity = {2, 0, 0};
       },
       {2, 0, 0}},
      {"frozen axis keeps still",
       [](Rigidbody* b) {
         b->constraints = RigidbodyConstraints::FreezePositionX;
         b->velocity = {2, 1, 0};
       },
       {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = rt().CreateGameObject("body");
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = 2;
    rb->angularDrag = 0;
    rt().Step(1);
    PhysicsWorld& world = rt().Service<PhysicsWorld>();
    int64_t before = world.stepCount();
    c.push(rb);
    // Frames of 1/60 s run one physics step at most: stop right after the next one.
    while (world.stepCount() == before) rt().Step(1);
    ASSERT_EQ(world.stepCount(), before + 1);
    EXPECT_NEAR(rb->velocity.x, c.velocityAfterOneStep.x, 1e-3f);
    EXPECT_NEAR(rb->velocity.y, c.velocityAfterOneStep.y, 1e-3f);
    EXPECT_NEAR(rb->velocity.z, c.velocityAfterOneStep.z, 1e-3f);
    // The push is spent on that step: later steps leave the velocity as it is.
    rt().Step(6);
    ASSERT_GE(world.stepCount(), before + 5);
    EXPECT_NEAR(rb->velocity.x, c.velocityAfterOneStep.x, 1e-3f);
    EXPECT_NEAR(rb->velocity.y, c.velocityAfterOneStep.y, 1e-3f);
    EXPECT_NEAR(rb->velocity.z, c.velocityAfterOneStep.z, 1e-3f);
    rt().DestroyImmediate(go);
  }
  // Drag: velocity / (1 + drag * step) on every step.
  GameObject* go = rt().CreateGameObject("dragged");
  go->AddComponent<SphereCollider>();
  auto* rb = go->AddComponent<Rigidbody>();
  rb->drag = 5;
  rb->velocity = {10, 0, 0};
  rt().Advance(1);
  EXPECT_NEAR(rb->velocity.x, 10 * std::pow(1 / 1.1, 50), 0.05);
}

TEST_F(PhysicsTest, ABodyPartTurnedIntoATriggerStopsHoldingThingsUp) {
  Box("floor", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* shelf = rt().CreateGameObject("shelf");
  Freeze(shelf);
  shelf->transform()->SetPosition({0, 2, 0});
  GameObject* board = rt().CreateGameObject("board", shelf->transform());
  auto* boardBox = board->AddComponent<BoxCollider>();
  boardBox->size = {3, 0.2f, 3};
  GameObject* rail = rt().CreateGameObject("rail", shelf->transform());
  rail->transform()->SetLocalPosition({4, 0, 0});
  rail->AddComponent<BoxCollider>();
  GameObject* crate = Box("crate", {0, 3, 0});
  crate->AddComponent<Rigidbody>();
  rt().Advance(1.5);
  EXPECT_NEAR(crate->transform()->position().y, 2.6f, 0.02f);  // resting on the board
  boardBox->isTrigger = true;
  rt().Advance(1.5);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);  // on the floor below
}

// A pooled coin switched off and on again keeps its slot in the world (nothing is made anew) and
// behaves as a fresh one: it falls from where it is put, collides with the floor again, takes a
// size changed while it was off, and a coin destroyed while off leaves nothing behind.
TEST_F(PhysicsTest, ACoinSwitchedOffAndOnAgainFallsAndCollidesAsANewOne) {
  GameObject* floor = Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  floor->tag = "Floor";
  auto coin = [&](const std::string& name, float x) {
    GameObject* c = rt().CreateGameObject(name);
    c->transform()->SetPosition({x, 2, 0});
    auto* shape = c->AddComponent<CylinderCollider>();
    shape->radius = 0.3f;
    shape->height = 0.06f;
    c->AddComponent<Rigidbody>()->mass = 0.1f;
    Listen(c);
    return c;
  };
  GameObject* kept = coin("kept", 0);
  GameObject* gone = coin("gone", 3);
  rt().Advance(1.5);
  EXPECT_EQ(events, (Lines{"floor hit kept", "kept hit floor", "floor hit gone", "gone hit floor"}));

  auto& world = rt().Service<PhysicsWorld>();
  const auto before = world.stats();
  kept->SetActive(false);
  gone->SetActive(false);
  EXPECT_EQ(world.stats().colliders, before.colliders - 2);
  EXPECT_EQ(world.stats().parked, 4);  // two colliders and two bodies wait for their objects
  rt().Destroy(gone);
  rt().Step(1);
  EXPECT_EQ(world.stats().parked, 2);

  // Back on, higher up and three times wider: it falls again and lands on its new rim.
  events.clear();
  kept->transform()->SetPosition({0, 4, 0});
  kept->GetComponent<CylinderCollider>()->radius = 0.9f;
  kept->GetComponent<Rigidbody>()->velocity = Vector3::zero();
  kept->SetActive(true);
  EXPECT_EQ(world.stats().parked, 0);
  rt().Step(10);
  EXPECT_LT(kept->transform()->position().y, 4.0f);  // falling
  EXPECT_TRUE(events.empty());
  rt().Advance(2);
  EXPECT_EQ(events, (Lines{"floor hit kept", "kept hit floor"}));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0.8f, 5, 0}, Vector3::down()), hit, 10));
  EXPECT_EQ(hit.collider->gameObject(), kept);
}
