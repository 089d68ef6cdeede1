// Ray casts (layer masks, lengths, triggers, rays from the main camera) and box overlap tests.

#include <gtest/gtest.h>

#include "engine/core/DriverRegistry.h"
#include "engine/core/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physicstest::PhysicsTest;

// Every box but "around" lies along the z axis ahead of the ray, each one unit deep, so its near
// face is half a unit before its centre: zone at 2.5, near at 4.5, middle at 9.5, far at 14.5.
// Each case takes away the nearest candidates by trigger rule, layer mask or length, and the next
// box in line has to answer.
TEST_F(PhysicsTest, RayAnswersTheNearestColliderOnItsLayers) {
  Box("near", {0, 0, 5});
  Box("middle", {0, 0, 10}, {1, 1, 1}, Layer("Movable"));
  Box("far", {0, 0, 15}, {1, 1, 1}, Layer("Movable"));
  Box("zone", {0, 0, 3}, {1, 1, 1}, Layer("Movable"), true);
  Box("around", {0, 0, 0}, {2, 2, 2}, Layer("Obstacle"));  // holds the origin: never hit
  struct Case {
    const char* what;
    float maxDistance;
    int mask;
    QueryTriggerInteraction triggers;
    const char* hit;  // nullptr: nothing
    // Distance from the ray's origin to the near face, not to the centre; left at 0 and not
    // checked where nothing is hit.
    float distance;
  };
  int movable = LayerMask::GetMask({"Movable"});
  const Case cases[] = {
      {"every layer, triggers too", Mathf::Infinity, Physics::AllLayers, QueryTriggerInteraction::UseGlobal, "zone",
       2.5f},
      {"triggers left out", Mathf::Infinity, Physics::AllLayers, QueryTriggerInteraction::Ignore, "near", 4.5f},
      {"only Movable", 1000, movable, QueryTriggerInteraction::Ignore, "middle", 9.5f},
      {"too short", 9, movable, QueryTriggerInteraction::Ignore, nullptr, 0},
      {"a layer with nothing ahead", Mathf::Infinity, LayerMask::GetMask({"Obstacle"}),
       QueryTriggerInteraction::UseGlobal, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool any = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, c.maxDistance, c.mask, c.triggers);
    // An assertion rather than an expectation, because the lines below follow hit.collider, which
    // is null after a miss.
    ASSERT_EQ(any, c.hit != nullptr);
    if (!c.hit) {
      EXPECT_EQ(hit.collider, nullptr);
      continue;
    }
    EXPECT_EQ(hit.collider->gameObject()->name, c.hit);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    // The face that was struck looks back at the ray, so its normal points along -z.
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  }
  // With a length of 12 the far box, whose face is at 14.5, drops out. The trigger zone stays in
  // because no trigger rule is given, and the answers must come nearest first.
  auto all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 12, movable);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->gameObject()->name, "zone");
  EXPECT_EQ(all[1].collider->gameObject()->name, "middle");
}

// The collider sits on a child while the body is on its parent, so a hit has to be traced from the
// collider up to the body that carries it. No physics step runs in this test: each query must take
// up the moved transforms by itself.
TEST_F(PhysicsTest, RaysSeeObjectsWhereCodeMovedThemAndNameTheBodyObject) {
  GameObject* car = rt().CreateGameObject("car");
  Freeze(car);
  GameObject* part = rt().CreateGameObject("part", car->transform());
  part->AddComponent<BoxCollider>();
  car->transform()->SetPosition({0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));  // before any physics step
  EXPECT_EQ(hit.transform(), car->transform());
  EXPECT_EQ(hit.rigidbody(), car->GetComponent<Rigidbody>());
  car->transform()->SetPosition({3, 0, 5});
  // The place the car has just left must be empty at once; a query still using the old pose would
  // hit here.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
  ASSERT_TRUE(Physics::Raycast(Vector3(3, 0, 0), Vector3(0, 0, 1), hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

// Takes a point on each car through WorldToScreenPoint and back through ScreenPointToRay, so the
// ray must return to the car it started from. The view is narrow: about 22 units from the camera
// it reaches some 3.6 to each side, which just holds the cars, 3 to the left and right of the
// camera.
TEST_F(PhysicsTest, MainCameraRayThroughAScreenPointPicksTheCarUnderIt) {
  Screen::SetSize(450, 1000);
  GameObject* camObj = rt().CreateGameObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>()->SetFieldOfView(40);
  camObj->transform()->SetPosition({4, 20, -6});
  camObj->transform()->SetEulerAngles({60, 0, 0});
  Box("floor", {4, -0.5f, 6}, {30, 1, 30}, Layer("BlockSurface"));
  GameObject* left = Box("left", {1, 0.5f, 5}, {1, 1, 3}, Layer("Movable"));
  GameObject* right = Box("right", {7, 0.5f, 8}, {1, 1, 3}, Layer("Movable"));
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  int movable = LayerMask::GetMask({"Movable"});
  for (GameObject* car : {left, right}) {
    SCOPED_TRACE(car->name);
    // The middle of the car's top face: the centre is at y 0.5 and half the height is 0.5, which
    // is why the hit below is expected at y 1.
    Vector3 screen = cam->WorldToScreenPoint(car->transform()->position() + Vector3(0, 0.5f, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(screen), hit, 1000, movable));
    EXPECT_EQ(hit.transform(), car->transform());
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    // The same point against the surface layer only answers the floor beside or below.
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(screen), hit, 1000, LayerMask::GetMask({"BlockSurface"})));
    EXPECT_EQ(hit.collider->gameObject()->name, "floor");
  }
  // Close to the top edge the ray dips only about 40 degrees and comes down to the cars' height
  // near z 16.5, well past the far end of the right car at 9.5.
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay({5, 995, 0}), 1000, movable));
}

// The second argument is half the probe's size: {1, 0.5, 0.5} reaches from x -1 to 1, while "next"
// begins at x 1.1. The name lists are compared in order, so the overlaps must come back in a
// settled order, here the one in which the boxes were made.
TEST_F(PhysicsTest, OverlapBoxFindsCollidersOnItsLayersOnly) {
  Box("car", {0, 0.5f, 0}, {1, 1, 3}, Layer("Movable"));
  Box("cone", {0.2f, 0.5f, 0.5f}, {1, 1, 1}, Layer("Obstacle"));
  Box("next", {1.6f, 0.5f, 0}, {1, 1, 3}, Layer("Movable"));  // 0.1 beside the probe
  Box("road", {0, 0.5f, 0}, {4, 1, 1}, Layer("Movable"), true);
  // Turns the found colliders into names, so a failed comparison prints which objects were found
  // instead of pointers.
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject()->name);
    return out;
  };
  int movable = LayerMask::GetMask({"Movable"});
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(Physics::OverlapBox({0, 0.5f, 0}, {1, 0.5f, 0.5f}, Quaternion::identity(), movable,
                                      QueryTriggerInteraction::Ignore)),
            (Names{"car"}));
  EXPECT_EQ(names(Physics::OverlapBox({0, 0.5f, 0}, {1, 0.5f, 0.5f}, Quaternion::identity(), movable)),
            (Names{"car", "road"}));
  // Without a mask the query covers the other layers too, which brings in the cone.
  EXPECT_EQ(names(Physics::OverlapBox({0, 0.5f, 0}, {1, 0.5f, 0.5f})), (Names{"car", "cone", "road"}));
  // A long thin probe beside the car along z misses it, and finds it once turned across.
  EXPECT_FALSE(Physics::CheckBox({0, 0.5f, 2.5f}, {2, 0.2f, 0.2f}, Quaternion::identity(), movable,
                                 QueryTriggerInteraction::Ignore));
  // Unturned, the probe covers z 2.3 to 2.7 and the car ends at 1.5. A quarter turn about y lays
  // its long side along z, from 0.5 to 4.5, and that reaches into the car.
  EXPECT_TRUE(Physics::CheckBox({0, 0.5f, 2.5f}, {2, 0.2f, 0.2f}, Quaternion::Euler(0, 90, 0), movable,
                                QueryTriggerInteraction::Ignore));
  EXPECT_FALSE(Physics::CheckBox({0, 5, 0}, {1, 1, 1}));
}

// Calls the verb directly with its JSON arguments, in both forms it takes: a screen point, or an
// origin with a direction.
TEST_F(PhysicsTest, DriverRaycastVerbAnswersWhatATapWouldPick) {
  const DriverCommand* verb = DriverRegistry::Find("raycast");
  ASSERT_NE(verb, nullptr);
  GameObject* car = rt().CreateGameObject("car");
  Freeze(car);
  GameObject* part = rt().CreateGameObject("part", car->transform());
  // Only the child is put on the layer. The mask is matched against the collider's own object,
  // while the answer still names the body's object as the one hit.
  part->SetLayer(Layer("Movable"));
  part->AddComponent<BoxCollider>();
  Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* camObj = rt().CreateGameObject("Main Camera");
  camObj->tag = "MainCamera";
  camObj->AddComponent<Camera>();
  camObj->transform()->SetPosition({0, 10, 0});
  camObj->transform()->SetEulerAngles({90, 0, 0});
  Screen::SetSize(450, 1000);

  // The middle of the 450 x 1000 screen, so the ray runs straight down the camera's axis. The
  // part's top is at y 0.5, 9.5 below the camera, and the ray starts 0.3 further on, which leaves
  // 9.2.
  Json hit = (*verb)(Json{{"x", 225}, {"y", 500}, {"layers", {"Movable"}}}, rt());
  EXPECT_EQ(hit["hit"], true) << hit.dump();
  EXPECT_EQ(hit["object"], "car");
  EXPECT_EQ(hit["collider"], "part");
  EXPECT_NEAR(hit["distance"].get<float>(), 9.2f, 1e-3f);  // from the near plane at 0.3
  // A column at x 3, z 3 passes clear of the part, which ends at 0.5, and with no layers named the
  // floor can answer.
  Json floor = (*verb)(Json{{"origin", {3, 5, 3}}, {"direction", {0, -1, 0}}}, rt());
  EXPECT_EQ(floor["object"], "floor");
  EXPECT_EQ((*verb)(Json{{"origin", {3, 5, 3}}, {"direction", {0, 1, 0}}}, rt())["hit"], false);
  // A screen point without y, an origin of two numbers, an unknown layer name and a negative
  // length: each must be answered with ok false, not treated as a ray that hit nothing.
  for (Json bad : {Json{{"x", 1}}, Json{{"origin", {0, 0}}, {"direction", {0, 1, 0}}},
                   Json{{"x", 1}, {"y", 1}, {"layers", {"Nowhere"}}}, Json{{"x", 1}, {"y", 1}, {"maxDistance", -1}}})
    EXPECT_EQ((*verb)(bad, rt())["ok"], false) << bad.dump();
}
