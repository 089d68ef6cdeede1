/*
 * Checks that a button on a world-space canvas can be found by a physics ray and pressed through
 * the event system. The test itself adds no collider, layer or tag; it steps the runtime and then
 * expects them on the button's object. The ray's hit leads to that object, and ExecuteSubmit on it
 * runs the listener.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Vector3;

class WorldSpaceButtonTest : public uitest::UiTest {};

TEST_F(WorldSpaceButtonTest, ARayOnLayerTenFindsTheButtonAndItsSubmitPressesIt) {
  // A canvas of 400 x 200 units standing in the scene at z = 10, scaled to 4 x 2 world units.
  engine::ui::Canvas* canvas = MakeCanvas("LevelComplete");
  canvas->renderMode = engine::ui::RenderMode::WorldSpace;
  auto* crt = canvas->rectTransform();
  crt->SetSizeDelta({400, 200});
  crt->SetLocalScale({0.01f, 0.01f, 0.01f});
  crt->SetPosition({0, 1, 10});
  engine::GameObject* go = MakeWidget(canvas, "Claim", {100, 0}, {100, 50});
  int presses = 0;
  go->AddComponent<engine::ui::Button>()->AddListener([&] { ++presses; });
  rt().Step(2);

  auto* box = go->GetComponent<engine::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(go->layer(), 10);
  EXPECT_EQ(go->tag, "WorldSpaceButton");
  EXPECT_EQ(box->size.x, 100);

  // The button's centre is 100 * 0.01 = 1 unit right of the canvas centre, at 1, 1, 10, and it
  // spans x from 0.5 to 1.5.
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({1, 1, 0}, {0, 0, 1}), hit, engine::Mathf::Infinity, 1 << 10));
  EXPECT_EQ(hit.collider, box);
  EXPECT_TRUE(engine::ui::EventSystem::ExecuteSubmit(hit.collider->gameObject()));
  EXPECT_EQ(presses, 1);
  // Beside the button the ray meets nothing on that layer.
  EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({-1, 1, 0}, {0, 0, 1}), hit, engine::Mathf::Infinity, 1 << 10));
}

}  // namespace
