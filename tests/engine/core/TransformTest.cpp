// Transforms: the euler convention, hierarchy maths, re-parenting and activation.

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {
// Checks each component on its own without stopping the test, so one call reports all the axes
// that are off. The default tolerance absorbs float rounding in rotated positions.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
class Transforms : public testsupport::RuntimeTest {};
}  // namespace

TEST_F(Transforms, EulerConventionTurnsForwardAndReadsBackInRange) {
  struct Case {
    Vector3 euler;
    Vector3 forward;
  } cases[] = {
      {{0, 90, 0}, {1, 0, 0}},    // yaw +90 turns +z into +x
      {{0, -90, 0}, {-1, 0, 0}},  //
      {{0, 180, 0}, {0, 0, -1}},  //
      {{90, 0, 0}, {0, -1, 0}},   // pitch +90 looks down
      {{0, 0, 45}, {0, 0, 1}},    // roll keeps forward
  };
  for (auto& c : cases) ExpectNear(Quaternion::Euler(c.euler) * Vector3::forward(), c.forward);

  // Z first, then X, then Y: the same angles read back, each in [0, 360).
  Vector3 samples[] = {{30, 45, 60}, {-20, 270, 10}, {10, -90, -30}, {0, 360, 0}, {45, 0, 0}};
  // Angles read back may differ from those put in: -20 has to return as 340 to be in range. So the
  // loop compares the two triples as rotations, not number by number.
  for (Vector3 e : samples) {
    Vector3 back = Quaternion::Euler(e).eulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    Quaternion q1 = Quaternion::Euler(e), q2 = Quaternion::Euler(back);
    EXPECT_LT(Quaternion::Angle(q1, q2), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(Quaternion::Euler(0, -90, 0).eulerAngles(), {0, 270, 0});
}

TEST_F(Transforms, HierarchyMathsAndReparenting) {
  auto* parent = rt().CreateGameObject("p");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  parent->transform()->SetLocalScale({2, 2, 2});
  auto* child = rt().CreateGameObject("c", parent->transform());
  child->transform()->SetLocalPosition({0, 0, 1});
  // Scale applies first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), the yaw
  // turns that into (2, 0, 0), and adding the parent's 10 gives 12.
  ExpectNear(child->transform()->position(), {12, 0, 0});
  ExpectNear(parent->transform()->TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(parent->transform()->InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  ExpectNear(child->transform()->forward(), {1, 0, 0});
  ExpectNear(child->transform()->right(), {0, 0, -1});

  // Keeping the world pose while re-parenting to the root.
  child->transform()->SetParent(nullptr, true);
  ExpectNear(child->transform()->position(), {12, 0, 0});
  // With no parent left to supply the factor of 2, the child's own scale must take it over for its
  // world size to stay the same.
  ExpectNear(child->transform()->localScale(), {2, 2, 2});
  ExpectNear(child->transform()->eulerAngles(), {0, 90, 0});
  // Keeping the local values instead.
  child->transform()->SetParent(parent->transform(), false);
  // The 12 is now measured in the parent's space, so the child's world position jumps to (10, 0,
  // -24): 12 doubled, turned from +x to -z, then offset by 10.
  ExpectNear(child->transform()->localPosition(), {12, 0, 0});

  EXPECT_EQ(parent->transform()->Find("c"), child->transform());
  parent->transform()->SetParent(child->transform());  // a cycle is refused
  EXPECT_TRUE(log.Contains("own descendant", LogLevel::Error));
  EXPECT_EQ(parent->transform()->parent(), nullptr);
}

TEST_F(Transforms, ActiveInHierarchyFollowsParents) {
  auto* a = rt().CreateGameObject("a");
  auto* b = rt().CreateGameObject("b", a->transform());
  auto* c = rt().CreateGameObject("c");
  a->SetActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  // The plain lookup skips b although only its parent was switched off; the other lookup still
  // reaches it.
  EXPECT_EQ(rt().Find("b"), nullptr);
  EXPECT_EQ(rt().FindIncludingInactive("b"), b);
  // Nothing calls SetActive on b: its state in the hierarchy must be worked out again from the
  // new, active parent.
  b->transform()->SetParent(c->transform());
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_EQ(rt().Find("c/b"), b);
}
