// Contacts and trigger entries: who hears them, how often, with which layers, in which order.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::PhysicsTest;
using Lines = std::vector<std::string>;

// The wall's near face is at x = 2.5 and the car's half width is 0.5, so they touch at x = 2,
// after 0.4 s at speed 5. The overlap lasts many physics steps, yet each side may report it only
// once.
TEST_F(PhysicsTest, FrozenBoxMovedIntoStaticBoxReportsOneContactToBothSides) {
  GameObject* car = Box("car", {0, 0.5f, 0});
  Freeze(car);
  Drive(car, {5, 0, 0});
  std::vector<Collision> seen;
  // The Recorder keeps a raw pointer to this local vector, so the vector has to outlive every step
  // the test runs.
  car->GetComponent<physicstest::Recorder>()->collisions = &seen;
  GameObject* wall = Box("wall", {3, 0.5f, 0}, {1, 1, 3});
  // Static scenery overlapping other static scenery reports nothing.
  Box("post", {3, 0.5f, 1.5f});

  rt().Advance(1.5);  // the car keeps pushing into the wall for a second

  EXPECT_EQ(events, (Lines{"car hit wall", "wall hit car"}));
  ASSERT_EQ(seen.size(), 1u);
  const Collision& c = seen[0];
  EXPECT_EQ(c.collider, wall->GetComponent<BoxCollider>());
  EXPECT_EQ(c.transform, wall->transform());
  // The wall has a collider but no Rigidbody, so the contact names its collider and transform
  // while the body stays null.
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_GE(c.contactCount(), 1);
  EXPECT_NEAR(c.GetContact(0).normal.x, -1.0f, 1e-3f);  // from the wall towards the car
  EXPECT_EQ(c.GetContact(0).thisCollider, car->GetComponent<BoxCollider>());
  // The body stayed where code put it: the wall did not push it back.
  EXPECT_NEAR(car->transform()->position().x, 7.5f, 0.05f);
}

// The fronts start at z = 1.5 and z = 4.5 and close at 8 units per second, so they meet after
// 0.375 s. Two seconds also cover the boxes passing right through each other, which must add no
// further lines.
TEST_F(PhysicsTest, TwoDrivenBoxesBothReportAndTheBodyObjectHearsItsChildCollider) {
  // Car a: body on the root, collider on a child, listeners on both.
  GameObject* a = rt().CreateGameObject("a");
  a->SetLayer(Layer("Movable"));
  Freeze(a);
  Listen(a);
  GameObject* part = rt().CreateGameObject("part", a->transform());
  part->SetLayer(Layer("Movable"));
  part->AddComponent<BoxCollider>()->size = {1, 1, 3};
  Listen(part);
  // Moving the root after the child is attached carries the child's collider along, since the part
  // has no position of its own set.
  a->transform()->SetPosition({0, 0.5f, 0});
  Drive(a, {0, 0, 4});
  GameObject* b = Box("b", {0, 0.5f, 6}, {1, 1, 3}, Layer("Movable"));
  Freeze(b);
  Drive(b, {0, 0, -4});

  rt().Advance(2);

  // Each side once; the other party is named by its body's object.
  EXPECT_EQ(events, (Lines{"part hit b", "a hit b", "b hit a"}));
}

// Parked, road and rock stand in a row along x, and the car would touch them at x = 1, 3 and 5.
// The layer alone decides how far it gets: a Hyaline car ignores the parked one and runs on to the
// rock, a Movable car ends at the first.
TEST_F(PhysicsTest, HyalinePassesThroughMovableButHitsObstaclesAndEntersTriggers) {
  // The expected lines below rest on the project's own collision matrix, so the two pairs they
  // need are checked first.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layer("Hyaline"), Layer("Movable")));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layer("Hyaline"), Layer("Obstacle")));
  struct Case {
    const char* layer;
    Lines expected;
  };
  for (const Case& k : {Case{"Hyaline", {"car entered road", "road entered car", "car hit rock", "rock hit car"}},
                        Case{"Movable", {"car hit parked", "parked hit car"}}}) {
    SCOPED_TRACE(k.layer);
    events.clear();
    GameObject* car = Box("car", {0, 0.5f, 0}, {1, 1, 1}, Layer(k.layer));
    Freeze(car);
    // The car stops at its first contact, as the game's cars do.
    struct Stopper : Component {
      physicstest::Mover* mover = nullptr;
      // Only contacts stop the car. Entering the road is a trigger event, which this component
      // does not handle, so the Hyaline car keeps its speed until the rock. Without the stop, the
      // Movable car would drive on and add the road's lines.
      void OnCollisionEnter(const Collision&) override { mover->velocity = Vector3::zero(); }
    };
    car->AddComponent<Stopper>()->mover = Drive(car, {6, 0, 0});
    GameObject* parked = Box("parked", {2, 0.5f, 0}, {1, 1, 1}, Layer("Movable"));
    Freeze(parked);
    GameObject* road = Box("road", {4, 0.5f, 0}, {1, 2, 2}, 0, true);
    GameObject* rock = Box("rock", {6, 0.5f, 0}, {1, 1, 1}, Layer("Obstacle"));

    rt().Advance(2);

    EXPECT_EQ(events, k.expected);
    // The next case builds objects with the same names in the same places, so these must be gone
    // before it starts.
    for (GameObject* g : {car, parked, road, rock}) rt().DestroyImmediate(g);
  }
}

// Both targets have their near face at z = 3.5, and the car's front starts at 1.5, so at speed 5
// it reaches them together after 0.4 s. Their x ranges overlap around zero, which puts both in the
// car's path.
TEST_F(PhysicsTest, ContactsInOneStepAreSeparateEventsInCreationOrder) {
  GameObject* car = Box("car", {0, 0.5f, 0}, {1, 1, 3});
  Freeze(car);
  Drive(car, {0, 0, 5});
  for (auto* r : {car->GetComponent<physicstest::Recorder>()}) r->stamped = true;
  GameObject* first = Box("first", {0.4f, 0.5f, 4});
  GameObject* second = Box("second", {-0.4f, 0.5f, 4});
  first->GetComponent<physicstest::Recorder>()->stamped = true;
  second->GetComponent<physicstest::Recorder>()->stamped = true;

  rt().Advance(1);

  ASSERT_EQ(events.size(), 4u);
  // The stamp is taken from the first line rather than fixed in the test. Building the expected
  // lines from it proves that all four events fell in one frame, whichever frame that was.
  std::string frame = events[0].substr(0, events[0].find(' '));
  EXPECT_EQ(events, (Lines{frame + " car hit first", frame + " first hit car", frame + " car hit second",
                           frame + " second hit car"}));
}

TEST_F(PhysicsTest, SwitchedOffColliderLeavesAndComesBackAsANewPair) {
  GameObject* car = Box("car", {0, 0.5f, 0});
  Freeze(car);
  GameObject* gate = Box("gate", {0.5f, 0.5f, 0}, {1, 1, 1}, 0, true);
  rt().Step(3);
  EXPECT_EQ(events, (Lines{"car entered gate", "gate entered car"}));
  auto* box = gate->GetComponent<BoxCollider>();
  box->SetEnabled(false);
  rt().Step(3);
  // At x = 0.9 the ray can meet only the gate, which spans 0 to 1, because the car ends at 0.5. A
  // miss therefore shows that queries skip a disabled collider too.
  EXPECT_FALSE(Physics::Raycast(Ray({0.9f, 5, 0}, Vector3::down()), 10));
  box->SetEnabled(true);
  rt().Step(3);
  // Two lines from the first entry and two from the second: switching the collider off forgets the
  // pair, and leaving writes no line.
  EXPECT_EQ(events.size(), 4u);
  // A callback that switches the other party off stops the other half of the event.
  struct Closer : Component {
    void OnTriggerEnter(Collider* other) override { other->gameObject()->SetActive(false); }
  };
  car->AddComponent<Closer>();
  GameObject* trap = Box("trap", {-0.5f, 0.5f, 0}, {1, 1, 1}, 0, true);
  events.clear();
  rt().Step(3);
  // The car's side is called first and deactivates the trap, so the line "trap entered car" never
  // comes. The gate is still overlapped from before, so it makes no new entry and Closer leaves it
  // alone.
  EXPECT_EQ(events, (Lines{"car entered trap"}));
  EXPECT_FALSE(trap->activeSelf());
}

TEST_F(PhysicsTest, KinematicAndStaticPairsFollowTheReportingRules) {
  // A kinematic body reports trigger entries but no contacts with static colliders.
  GameObject* k = Box("kinematic", {0, 0.5f, 0});
  auto* rb = k->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  Box("wall", {0.5f, 0.5f, 0});
  Box("zone", {-0.5f, 0.5f, 0}, {1, 1, 1}, 0, true);
  // A static trigger over a static collider reports nothing.
  Box("area", {5, 0.5f, 0}, {1, 1, 1}, 0, true);
  Box("stone", {5.2f, 0.5f, 0});
  rt().Step(5);
  EXPECT_EQ(events, (Lines{"kinematic entered zone", "zone entered kinematic"}));
}

// Runs one busy scene in two separate runtimes and compares the text they produce. Events carry
// frame numbers, so a contact that comes a frame late fails the test just as a swapped order does.
TEST_F(PhysicsTest, TheSameSceneGivesTheSameEventsInTheSameOrder) {
  auto run = [this] {
    events.clear();
    Box("floor", {0, -0.5f, 0}, {40, 1, 40})->tag = "Floor";
    for (int i = 0; i < 6; ++i) {
      GameObject* car = Box("car" + std::to_string(i), {i * 1.5f, 0.5f, 0}, {1, 1, 2.5f}, Layer("Movable"));
      Freeze(car);
      // Odd cars drive towards +z and even ones towards -z, each at its own cone. Half lengths of
      // 1.25 and 0.5 put the contacts at z = 3.25 and -2.25, after about 1.08 s and 0.75 s, well
      // inside the 3 s run.
      Drive(car, {0, 0, i % 2 ? 3.0f : -3.0f});
      car->GetComponent<physicstest::Recorder>()->stamped = true;
      Box("cone" + std::to_string(i), {i * 1.5f, 0.5f, i % 2 ? 5.0f : -4.0f}, {1, 1, 1}, Layer("Obstacle"))
          ->GetComponent<physicstest::Recorder>()
          ->stamped = true;
    }
    for (int i = 0; i < 12; ++i) {
      GameObject* coin =
          Box("coin" + std::to_string(i), {i * 0.7f - 2, 2.0f + i * 0.3f, 0.3f * (i % 3)}, {0.5f, 0.1f, 0.5f});
      auto* rb = coin->AddComponent<Rigidbody>();
      rb->mass = 0.1f;
      coin->GetComponent<BoxCollider>()->material.bounciness = 0.8f;
      coin->GetComponent<physicstest::Recorder>()->stamped = true;
    }
    rt().Advance(3);
    Lines out = events;
    for (GameObject* g : rt().AllObjects())
      if (g->name.rfind("coin", 0) == 0) {
        // The final coin positions join the event lines, so drift that changes no event still
        // shows. The text form keeps six decimals, which sets how fine the comparison is.
        Vector3 p = g->transform()->position();
        out.push_back(g->name + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z));
      }
    return out;
  };
  Lines first = run();
  // The old runtime is destroyed before the new one is built. Assigning over it directly would
  // construct the second while the first was still alive.
  rt_.reset();
  rt_ = std::make_unique<Runtime>([&] {
    RuntimeOptions o;
    o.contentDir = testsupport::GameContent();
    o.dataDir = data.str();
    o.fixedFrameTime = 1.0 / 60.0;
    return o;
  }());
  Lines second = run();
  // Guards against two nearly empty runs passing as equal. Twelve lines are coin positions, so
  // more than 30 means at least 19 recorded events.
  EXPECT_GT(first.size(), 30u);
  EXPECT_EQ(first, second);
}

TEST_F(PhysicsTest, ScenesBuildBodiesAndCollidersFromTheirFields) {
  Json car = Json::parse(R"({
    "name": "car", "layer": "Movable", "transform": { "position": [0, 0.5, 0] },
    "components": [
      { "type": "Rigidbody", "mass": 2, "useGravity": false, "constraints": 126, "drag": 0.5 },
      { "type": "BoxCollider", "size": [1, 1, 2], "center": [0, 0, 0.5] } ] })");
  Json road = Json::parse(R"({
    "name": "road", "transform": { "position": [0, 0.5, 4] },
    "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [4, 1, 1],
                      "material": { "bounciness": 0.5 } } ] })");
  GameObject* c = rt().InstantiateJson(car, nullptr, "car");
  GameObject* r = rt().InstantiateJson(road, nullptr, "road");
  ASSERT_TRUE(c && r);
  auto* rb = c->GetComponent<Rigidbody>();
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeAll);
  EXPECT_FLOAT_EQ(rb->mass, 2);
  EXPECT_FALSE(rb->useGravity);
  EXPECT_FLOAT_EQ(r->GetComponent<BoxCollider>()->material.bounciness, 0.5f);
  // The JSON holds no Recorder, so listeners are added here, before the first step can produce an
  // event.
  Listen(c);
  Listen(r);
  // The collider's centre lies 0.5 ahead of the object: its front meets the road at z = 2.
  c->transform()->SetPosition({0, 0.5f, 1.9f});
  // The car's front is at 1.9 + 0.5 + 1 = 3.4, and the road begins at 4 - 0.5 = 3.5, so a gap of
  // 0.1 remains.
  rt().Step(2);
  EXPECT_TRUE(events.empty());
  c->transform()->SetPosition({0, 0.5f, 2.1f});
  // The front is now at 3.6, which is 0.1 inside the road.
  rt().Step(2);
  EXPECT_EQ(events, (Lines{"car entered road", "road entered car"}));
}

TEST_F(PhysicsTest, ABrokenLayerMatrixIsReportedWithTheFile) {
  testsupport::TempDir dir;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the Runtime below reads it.
  std::ofstream(dir.path / "project.json")
      << R"({ "layers": { "8": "Movable" }, "ignoreLayerCollisions": [["Movable", "Nowhere"], [8, 8]] })";
  RuntimeOptions o;
  o.contentDir = dir.str();
  o.dataDir = data.str();
  Runtime other(o);
  // The fixture's own runtime exists as well, so the matrix is asked of this runtime's world
  // directly instead of through the static Physics calls.
  PhysicsWorld& w = other.Service<PhysicsWorld>();
  EXPECT_TRUE(log.Contains("project.json: ignoreLayerCollisions[0]", LogLevel::Error));
  // This entry comes after the broken one: a bad pair is reported and skipped without dropping the
  // rest. It also shows that layers may be given by number.
  EXPECT_TRUE(w.GetIgnoreLayerCollision(8, 8));
  EXPECT_FALSE(w.GetIgnoreLayerCollision(8, 0));
}
