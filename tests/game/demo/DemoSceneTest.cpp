// The demo scene as a player first sees it: every kind of car and obstacle on the lot, a walker
// strolling along its path, coins raining down and landing.

#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector3;

class DemoScene : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) rt().Frame(1.0 / 60.0);
  }
  std::map<std::string, int> MeshCounts() {
    std::map<std::string, int> n;
    for (GameObject* go : rt().AllObjects())
      if (go->activeInHierarchy())
        if (auto* f = go->GetComponent<engine::MeshFilter>()) ++n[f->meshName()];
    return n;
  }
};

TEST_F(DemoScene, ShowsEveryCarAndObstacleKind) {
  ASSERT_TRUE(rt().LoadSceneNow("Demo"));
  for (const auto& line : log.lines) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
  auto n = MeshCounts();
  for (const char* mesh : {"Car3x5", "Car3x6", "Car3x9", "Bollard3x1", "ConcreteFence3x1", "FireHydrant1x1",
                           "MailBox2x2", "RoadCone2x2", "TrashBin2x2", "WalkerBody", "ParkingArea", "Road"})
    EXPECT_GE(n[mesh], 1) << mesh;
  EXPECT_TRUE(GameObject::FindWithTag("MainCamera"));
  // A panel standing in the world, with Chinese text on it.
  GameObject* panel = GameObject::Find("DemoPanel");
  ASSERT_TRUE(panel);
  auto* canvas = panel->GetComponent<engine::ui::Canvas>();
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->renderMode, engine::ui::RenderMode::WorldSpace);
  bool chinese = false;
  for (auto* t : panel->GetComponentsInChildren<engine::ui::Text>())
    chinese = chinese || t->text().find("\xE8\xBD\xA6") != std::string::npos;  // "车"
  EXPECT_TRUE(chinese);
}

// The sea variant: boats on the water under the sea's light rig.
TEST_F(DemoScene, SeaVariantShowsBoatsUnderTheSeaLights) {
  ASSERT_TRUE(rt().LoadSceneNow("DemoSea"));
  for (const auto& line : log.lines) EXPECT_LT(line.level, engine::LogLevel::Warning) << line.text;
  auto n = MeshCounts();
  for (const char* mesh : {"Boat3x5", "Boat3x6", "Boat3x9", "Water"}) EXPECT_GE(n[mesh], 1) << mesh;
  EXPECT_EQ(n["Car3x5"], 0);
  GameObject* rig = GameObject::Find("lightFrame");
  ASSERT_TRUE(rig && rig->transform()->childCount() == 2);
  EXPECT_FALSE(rig->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_TRUE(rig->transform()->GetChild(1)->gameObject()->activeSelf());
}

TEST_F(DemoScene, TheWalkerStrollsFacingItsWay) {
  ASSERT_TRUE(rt().LoadSceneNow("Demo"));
  GameObject* walker = GameObject::Find("Walker");
  ASSERT_TRUE(walker);
  Run(0.1f);
  Vector3 a = walker->transform()->position();
  Run(1.0f);
  Vector3 b = walker->transform()->position();
  Vector3 moved = b - a;
  ASSERT_GT(moved.magnitude(), 0.5f);
  // The model faces its object's right axis, which points the way it goes.
  EXPECT_GT(Vector3::Dot(walker->transform()->right(), moved.normalized()), 0.99f);
  // It turns back at the end of its path and stays on it.
  Run(6.0f);
  Vector3 c = walker->transform()->position();
  EXPECT_GE(c.x, 6.8f - 1e-3f);
  EXPECT_LE(c.x, 9.4f + 1e-3f);
  EXPECT_NEAR(c.z, 7.6f, 1e-3f);
}

TEST_F(DemoScene, CoinsFallAndLandOnTheLot) {
  ASSERT_TRUE(rt().LoadSceneNow("Demo"));
  Run(5.0f);
  int coins = 0, landed = 0;
  for (GameObject* go : rt().AllObjects()) {
    auto* f = go->GetComponent<engine::MeshFilter>();
    if (!f || f->meshName() != "Coin") continue;
    ++coins;
    Vector3 p = go->transform()->position();
    if (p.y < 3.0f && p.x > -1 && p.x < 16 && p.z > -1 && p.z < 16) ++landed;
  }
  EXPECT_EQ(coins, 10);  // the rain reuses its coins instead of making more
  EXPECT_GE(landed, 3);
}

}  // namespace
