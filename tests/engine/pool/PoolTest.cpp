// Pools: plain record pools, the reuse queue, and scene-object pools made from templates.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/RingQueue.h"
#include "tests/support/TestSupport.h"

using namespace engine;

// Exercises pooling in three layers: a ring-backed queue, a pool of plain records with a reset
// callback, and named pools of scene objects. The scene pools come from PoolManager, built from
// the "Crate" template, a live object or scene data. Their copies start inactive, Take activates
// one, and a copy is free again once it is returned or has deactivated itself. Numbering of copies
// is shared by the pools of one template, so those tests depend on the order in which pools are
// created.
TEST(RingQueue, KeepsFirstInFirstOutAcrossWrapAndGrowth) {
  RingQueue<int> q;
  int next = 0, expect = 0;
  // Push and pop unevenly so that the ring wraps before it grows.
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 5; ++i) q.PushBack(next++);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(q.PopFront(), expect++);
  }
  // Twenty rounds push 100 values and pop 60, so 40 stay queued and the front is 60.
  EXPECT_EQ(q.size(), 40u);
  EXPECT_EQ(q.Front(), expect);
  EXPECT_TRUE(q.Contains(next - 1));
  // 59 was the last value popped, so Contains must look at the live range only.
  EXPECT_FALSE(q.Contains(expect - 1));
  while (!q.empty()) EXPECT_EQ(q.PopFront(), expect++);
  EXPECT_EQ(expect, next);
}

TEST(ObjectPool, ReusesRecordsAndResetsThemOnReturn) {
  struct Rec {
    int value = 0;
  };
  ObjectPool<Rec> pool([](Rec& r) { r.value = 0; });
  Rec* a = pool.Take();
  a->value = 7;
  pool.Give(a);
  Rec* b = pool.Take();
  EXPECT_EQ(b, a);
  EXPECT_EQ(b->value, 0);
  pool.Warm(10);
  int size = pool.Size();
  EXPECT_GE(size, 10);
  // Record b is still out, so nine more takes put ten records in use, which the warmed pool must
  // cover without growing.
  for (int i = 0; i < 9; ++i) pool.Take();
  EXPECT_EQ(pool.Size(), size);
}

namespace {
class PoolTest : public testsupport::RuntimeTest {
 protected:
  PoolManager& pools() { return rt().Service<PoolManager>(); }
};
}  // namespace

TEST_F(PoolTest, TakeActivatesGrowsOnDemandAndNamesEachCopy) {
  GameObjectPool* p = pools().CreatePool("Obstacle_0", "Crate", 2);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Count(), 2);
  EXPECT_EQ(p->ActiveCount(), 0);
  for (GameObject* g : p->Copies()) EXPECT_FALSE(g->activeSelf());
  GameObject* lot = rt().CreateGameObject("Lot");
  GameObject* a = p->Take(lot->transform());
  GameObject* b = p->Take();
  GameObject* c = p->Take();  // the pool grows
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(p->Count(), 3);
  EXPECT_EQ(a->name, "Crate_0");
  EXPECT_EQ(c->name, "Crate_2");
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_EQ(a->transform()->parent(), lot->transform());
  EXPECT_NE(a->transform()->Find("Lid"), nullptr);
  // A copy that deactivated itself is free again.
  b->SetActive(false);
  // Copies a and c are still out, so getting b back without a Return shows that the pool goes by
  // the active state.
  EXPECT_EQ(p->Take(), b);
  p->ReturnAll();
  EXPECT_EQ(p->ActiveCount(), 0);
  EXPECT_EQ(a->transform()->parent(), p->folder()->transform());
  EXPECT_EQ(p->Take(), a);  // oldest copy first
}

TEST_F(PoolTest, NamesStayUniqueAcrossPoolsOfOneTemplateAndRebuilds) {
  GameObjectPool* a = pools().CreatePool("Movable_1x2", "Crate", 1);
  GameObjectPool* b = pools().CreatePool("Movable_1x3", "Crate", 1);
  EXPECT_EQ(a->Take()->name, "Crate_0");
  EXPECT_EQ(b->Take()->name, "Crate_1");
  EXPECT_EQ(pools().CreatePool("Movable_1x2", "Crate", 5), a);  // taken name: kept, with a warning
  EXPECT_TRUE(log.Contains("already exists", LogLevel::Warning));
  // A Ref is kept because a raw pointer could not be tested once the object is destroyed.
  Ref<GameObject> old = a->Copies()[0];
  EXPECT_TRUE(pools().DestroyPool("Movable_1x2"));
  EXPECT_FALSE(pools().DestroyPool("Movable_1x2"));
  rt().Step(1);
  EXPECT_FALSE(old);  // the copies went with their pool
  EXPECT_EQ(pools().GetPool("Movable_1x2"), nullptr);
  GameObjectPool* rebuilt = pools().CreatePool("Movable_1x2", "Crate", 1);
  // Numbers are not handed out again after a pool is destroyed: 0 and 1 were used, so the rebuilt
  // pool starts at 2. The refused request for five copies used up none.
  EXPECT_EQ(rebuilt->Copies()[0]->name, "Crate_2");
  // Movable_1x2 was rebuilt after Movable_1x3 yet is listed first, so the names do not come in
  // order of creation.
  EXPECT_EQ(pools().PoolNames(), (std::vector<std::string>{"Movable_1x2", "Movable_1x3"}));
}

TEST_F(PoolTest, PoolOfAnExistingObject) {
  GameObject* original = rt().CreateGameObject("Coin");
  rt().CreateGameObject("Shine", original->transform());
  GameObjectPool* p = pools().CreatePool("coins", original, 3);
  GameObject* coin = p->Take();
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->name, "Coin_0");
  EXPECT_NE(coin->transform()->Find("Shine"), nullptr);
  EXPECT_TRUE(original->activeSelf());
}

TEST_F(PoolTest, BadTemplatesAndForeignObjectsAreReported) {
  GameObjectPool* p = pools().CreatePool("ghosts", "NoSuchTemplate", 2);
  // A missing template still yields a pool, only an empty one, so the caller sees the failure as a
  // null from Take.
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Count(), 0);
  EXPECT_EQ(p->Take(), nullptr);
  EXPECT_TRUE(log.Contains("NoSuchTemplate", LogLevel::Error));
  GameObjectPool* crates = pools().CreatePool("crates", "Crate", 1);
  GameObject* stranger = rt().CreateGameObject("Stranger");
  crates->Return(stranger);
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_TRUE(log.Contains("not one of its objects", LogLevel::Warning));
}

TEST_F(PoolTest, DeclaredInSceneDataAndDroppedWithTheScene) {
  Json node = Json::parse(R"({ "name": "Pools", "components": [
      { "type": "PoolDefinition", "poolName": "coins", "templateName": "Crate", "initialSize": 4 } ] })");
  // Instantiating the node is enough to create and fill the pool; no frame has to run first.
  rt().InstantiateJson(node, nullptr, "test");
  GameObjectPool* coins = pools().GetPool("coins");
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->Count(), 4);
  ASSERT_TRUE(rt().LoadSceneNow("Mini"));
  EXPECT_EQ(pools().GetPool("coins"), nullptr);
  EXPECT_EQ(coins->Take(), nullptr);  // a kept pointer stays safe: the pool is just empty
  EXPECT_EQ(coins->Count(), 0);
}
