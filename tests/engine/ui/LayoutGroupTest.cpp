/*
 * Checks where the vertical and grid layout groups place their children and what sizes they give
 * them. The fixture builds a canvas, a group and its children; a test sets fields on the group,
 * calls RefreshLayout and compares the outcome with positions worked out by hand. The refresh has
 * to stand between setting a field and measuring.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include "engine/ui/UiWalk.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::ui::GridLayoutGroup;
using engine::ui::RectTransform;
using engine::ui::VerticalLayoutGroup;

class LayoutGroupTest : public uitest::UiTest {
 protected:
  // A 300 x 400 group at the screen's centre with `n` children of 100 x 50.
  template <class G>
  G* Group(int n, std::vector<RectTransform*>& kids) {
    auto* canvas = MakeCanvas("Canvas");
    engine::GameObject* g = MakeWidget(canvas, "Group", {0, 0}, {300, 400}, false);
    G* group = g->AddComponent<G>();
    for (int i = 0; i < n; ++i)
      kids.push_back(dynamic_cast<RectTransform*>(
          MakeWidget(g->transform(), "Item" + std::to_string(i), {0, 0}, {100, 50})->transform()));
    return group;
  }
  // Top-left corner of a child, relative to the group's top-left corner, y downwards.
  static Vector2 TopLeft(RectTransform* group, RectTransform* child) {
    Vector3 g[4], c[4];
    group->GetWorldCorners(g);
    child->GetWorldCorners(c);
    // World y grows upwards, so the y difference is taken the other way round and a lower child
    // gives a larger value.
    return {c[1].x - g[1].x, g[1].y - c[1].y};
  }
};

TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenWithPaddingSpacingAndAlignment) {
  std::vector<RectTransform*> kids;
  auto* group = Group<VerticalLayoutGroup>(3, kids);
  group->padding = {10, 0, 20, 0};
  group->spacing = 5;
  kids[1]->gameObject()->SetActive(false);  // inactive children take no room
  engine::ui::RefreshLayout(rt());
  auto* self = dynamic_cast<RectTransform*>(group->transform());
  EXPECT_NEAR(TopLeft(self, kids[0]).x, 10, 1e-3);
  EXPECT_NEAR(TopLeft(self, kids[0]).y, 20, 1e-3);
  // 20 of top padding, 50 for the first child and 5 of spacing make 75; the inactive child adds
  // neither its height nor a second gap.
  EXPECT_NEAR(TopLeft(self, kids[2]).y, 75, 1e-3);

  group->childAlignment = engine::ui::TextAnchor::LowerCenter;
  group->childControlWidth = true;
  engine::ui::RefreshLayout(rt());
  // Block of 105 units at the bottom of the 380 units below the padding; full inner width.
  EXPECT_NEAR(TopLeft(self, kids[0]).y, 20 + 380 - 105, 1e-3);
  EXPECT_NEAR(kids[0]->size().x, 290, 1e-3);
}

TEST_F(LayoutGroupTest, GridFillsRowsByConstraintAndStartCorner) {
  struct Case {
    const char* what;
    GridLayoutGroup::Constraint constraint;
    int count;
    GridLayoutGroup::Corner corner;
    engine::Vector2Int grid;
    Vector2 fourth;  // top-left of the fourth child
  } cases[] = {
      {"flexible: two 100-wide cells and spacing fit 300",
       GridLayoutGroup::Constraint::Flexible,
       0,
       GridLayoutGroup::Corner::UpperLeft,
       {2, 3},
       {110, 60}},
      {"three fixed columns",
       GridLayoutGroup::Constraint::FixedColumnCount,
       3,
       GridLayoutGroup::Corner::UpperLeft,
       {3, 2},
       {0, 60}},
      {"two fixed rows",
       GridLayoutGroup::Constraint::FixedRowCount,
       2,
       GridLayoutGroup::Corner::UpperLeft,
       {3, 2},
       {0, 60}},
      {"from the upper right",
       GridLayoutGroup::Constraint::FixedColumnCount,
       3,
       GridLayoutGroup::Corner::UpperRight,
       {3, 2},
       {220, 60}},
  };
  // Flexible: two columns need 100 + 10 + 100 = 210 units and three need 320, more than 300, so
  // five children make 2 x 3 and the fourth is second in row two, at 110, 60. From the upper
  // right, the three columns still span 320 units from the left edge, which puts the first column
  // at 2 * 110 = 220.
  for (const Case& c : cases) {
    std::vector<RectTransform*> kids;
    auto* g = Group<GridLayoutGroup>(5, kids);
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    g->startCorner = c.corner;
    engine::ui::RefreshLayout(rt());
    EXPECT_EQ(g->GridSize(), c.grid) << c.what;
    Vector2 p = TopLeft(dynamic_cast<RectTransform*>(g->transform()), kids[3]);
    EXPECT_NEAR(p.x, c.fourth.x, 1e-3) << c.what;
    EXPECT_NEAR(p.y, c.fourth.y, 1e-3) << c.what;
    EXPECT_EQ(kids[3]->size(), Vector2(100, 50)) << c.what;
    // Removes the canvas with the group and children under it, so the next case starts without
    // this one's objects.
    rt().DestroyImmediate(g->gameObject()->transform()->parent()->gameObject());
  }
}

}  // namespace
