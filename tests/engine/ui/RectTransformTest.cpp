/*
 * Checks how a widget's anchors, pivot, size delta and anchored position turn into a size and a
 * local position, and how a position set directly turns back into an anchored one. Parents and
 * children are mostly built in code by two fixture helpers, while the data tests load them from
 * JSON. The expected numbers rest on a 400 x 200 parent, whose edges lie 200 and 100 units from a
 * centred pivot. Later tests change one input, such as the parent's size, the parent itself or a
 * single serialized field, and check which values hold and which are derived again.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/core/Archive.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

class RectTransformTest : public uitest::UiTest {
 protected:
  // A 400 x 200 parent rect with its pivot at its centre.
  RectTransform* Parent() {
    // Only the size is set here, so the centred pivot comes from the component's defaults; a test
    // that needs another pivot sets it afterwards.
    auto* p = rt().CreateGameObject("Parent")->AddComponent<RectTransform>();
    p->SetSizeDelta({400, 200});
    return p;
  }
  RectTransform* Child(RectTransform* parent) {
    return rt().CreateGameObject("Child", parent)->AddComponent<RectTransform>();
  }
};

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheRectInTheParent) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    // Expected size is the anchor span times the parent's size plus sizeDelta: 400 - 20 = 380 wide
    // with margins. localPos runs from the parent's pivot to the child's: the bottom-left anchor
    // is (-200, -100), and adding (5, 5) gives (-195, -95).
    Vector2 size, localPos;
  } cases[] = {
      {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 30}, {50, 30}, {10, 20}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {400, 200}, {0, 0}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {380, 160}, {0, 0}},
      {"top bar, pivot on the top edge", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}, {400, 50}, {0, 100}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 50}, {400, 50}, {0, -100}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {10, 10}, {-195, -95}},
      {"pivot between split anchors", {0.25f, 0}, {0.75f, 1}, {0, 0}, {0, 0}, {0, 0}, {200, 200}, {-100, -100}},
  };
  for (const Case& c : cases) {
    RectTransform* p = Parent();
    RectTransform* r = Child(p);
    r->SetAnchorMin(c.anchorMin);
    r->SetAnchorMax(c.anchorMax);
    r->SetPivot(c.pivot);
    r->SetSizeDelta(c.sizeDelta);
    r->SetAnchoredPosition(c.anchored);
    EXPECT_NEAR(r->size().x, c.size.x, 1e-3) << c.what;
    EXPECT_NEAR(r->size().y, c.size.y, 1e-3) << c.what;
    EXPECT_NEAR(r->localPosition().x, c.localPos.x, 1e-3) << c.what;
    EXPECT_NEAR(r->localPosition().y, c.localPos.y, 1e-3) << c.what;
  }
}

TEST_F(RectTransformTest, ChildrenFollowWhenTheParentResizes) {
  RectTransform* p = Parent();
  RectTransform* r = Child(p);
  r->SetAnchorMin({1, 1});
  r->SetAnchorMax({1, 1});
  r->SetPivot({1, 1});
  r->SetSizeDelta({20, 20});
  // The parent is resized after the child is set up, so the child's position has to be derived
  // again: the top-right corner moves from (200, 100) to (300, 150).
  p->SetSizeDelta({600, 300});
  EXPECT_NEAR(r->localPosition().x, 300, 1e-3);
  EXPECT_NEAR(r->localPosition().y, 150, 1e-3);
  Vector3 c[4];
  r->GetWorldCorners(c);
  // The pivot is the child's own top-right corner, so its left edge is 300 - 20 = 280.
  EXPECT_NEAR(c[0].x, 280, 1e-3);  // bottom-left
  EXPECT_NEAR(c[2].y, 150, 1e-3);  // top-right
}

TEST_F(RectTransformTest, MovingByPositionUpdatesTheAnchoredPosition) {
  RectTransform* p = Parent();
  RectTransform* r = Child(p);
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({0, 0});
  // The anchor is the parent's bottom-left corner at (-200, -100), so the anchored position
  // becomes (-150 + 200, -50 + 100) = (50, 50).
  r->SetLocalPosition({-150, -50, 0});
  EXPECT_NEAR(r->anchoredPosition().x, 50, 1e-3);
  EXPECT_NEAR(r->anchoredPosition().y, 50, 1e-3);
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceOrTheLayout) {
  RectTransform* a = Parent();
  RectTransform* b = Parent();
  b->SetAnchoredPosition({1000, 0});
  RectTransform* r = Child(a);
  r->SetAnchoredPosition({10, 0});
  // Passing true keeps the world place: x stays 10, and measured from b at 1000 that is -990.
  r->SetParent(b, true);
  EXPECT_NEAR(r->position().x, 10, 1e-3);
  EXPECT_NEAR(r->anchoredPosition().x, -990, 1e-3);
  // Passing false keeps the anchored position instead, so -990 now counts from a at 0 and the
  // widget moves in the world.
  r->SetParent(a, false);
  EXPECT_NEAR(r->anchoredPosition().x, -990, 1e-3);
  EXPECT_NEAR(r->position().x, -990, 1e-3);
}

TEST_F(RectTransformTest, ReadsAndWritesItsFieldsInData) {
  engine::Json node = engine::Json::parse(R"({"name": "Root", "transform": {"type": "RectTransform",
      "sizeDelta": [400, 200]}, "children": [{"name": "Bar", "transform": {"type": "RectTransform",
      "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 50],
      "anchoredPosition": [0, -10]}}]})");
  engine::GameObject* root = rt().InstantiateJson(node, nullptr, "test");
  ASSERT_NE(root, nullptr);
  auto* bar = dynamic_cast<RectTransform*>(root->transform()->Find("Bar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->size().x, 400, 1e-3);
  // The top edge is 100 above the centred pivot, and the anchored -10 lowers the bar to 90.
  EXPECT_NEAR(bar->localPosition().y, 90, 1e-3);
  engine::GameObject* copy = rt().Instantiate(root);
  auto* bar2 = dynamic_cast<RectTransform*>(copy->transform()->Find("Bar"));
  ASSERT_NE(bar2, nullptr);
  EXPECT_EQ(bar2->anchoredPosition(), bar->anchoredPosition());
  EXPECT_NEAR(bar2->size().x, 400, 1e-3);
}

TEST_F(RectTransformTest, AWidgetWrittenWithoutAnAnchoredPositionSitsOnItsAnchors) {
  // Parents whose pivot is off centre: a child that names no position must still sit at its
  // anchors (its pivot on the anchor point), not at the parent's pivot.
  struct Case {
    const char* what;
    engine::Json parentPivot, childAnchor;
    Vector2 centre;  // the child's centre, in the parent's rect (0, 0 at its bottom-left)
  } cases[] = {
      {"centred parent, centred child", {0.5, 0.5}, {0.5, 0.5}, {200, 100}},
      {"parent pivot bottom-left, centred child", {0, 0}, {0.5, 0.5}, {200, 100}},
      {"parent pivot top edge, child on the top-right corner", {0.5, 1}, {1, 1}, {400, 200}},
      {"parent pivot bottom-right, child on the left edge", {1, 0}, {0, 0.5}, {0, 100}},
  };
  for (const Case& c : cases) {
    engine::Json node = {
        {"name", "Panel"},
        {"transform", {{"type", "RectTransform"}, {"pivot", c.parentPivot}, {"sizeDelta", {400, 200}}}},
        {"children",
         {{{"name", "Badge"},
           {"transform",
            {{"type", "RectTransform"},
             {"anchorMin", c.childAnchor},
             {"anchorMax", c.childAnchor},
             {"sizeDelta", {20, 20}}}}}}}};
    engine::GameObject* root = rt().InstantiateJson(node, nullptr, "test");
    ASSERT_NE(root, nullptr) << c.what;
    auto* panel = dynamic_cast<RectTransform*>(root->transform());
    auto* badge = dynamic_cast<RectTransform*>(panel->Find("Badge"));
    ASSERT_NE(badge, nullptr) << c.what;
    EXPECT_EQ(badge->anchoredPosition(), Vector2(0, 0)) << c.what;
    Vector3 centre = badge->localPosition();
    // The rect's corner and the child's position are both measured from the panel's pivot, so
    // their difference doesn't depend on it. With pivot (0.5, 1) the corner is (-200, -200) and
    // the top-right child is at (200, 0), giving (400, 200).
    engine::Rect pr = panel->rect();
    EXPECT_NEAR(centre.x - pr.x, c.centre.x, 1e-3) << c.what;
    EXPECT_NEAR(centre.y - pr.y, c.centre.y, 1e-3) << c.what;
    rt().DestroyImmediate(root);
  }
}

TEST_F(RectTransformTest, OneFieldSetOnALiveWidgetKeepsItsPlace) {
  RectTransform* p = Parent();
  p->SetPivot({0, 0});
  RectTransform* r = Child(p);
  r->SetAnchoredPosition({30, 40});
  // Position is left out on purpose: on a widget that already has one, a missing field must keep
  // the current value, not fall back to zero as for a newly loaded widget.
  engine::Json fields = {{"sizeDelta", {50, 50}}};
  engine::ArchiveContext ctx;
  engine::Archive ar(fields, true, &ctx);
  r->Serialize(ar);
  EXPECT_EQ(r->anchoredPosition(), Vector2(30, 40));
  EXPECT_EQ(r->sizeDelta(), Vector2(50, 50));
}

}  // namespace
