/*
 * Computes where the children of a group go and writes the result into their rects. Each SetLayout
 * collects the children that take part, works out the size of the whole block, uses the alignment
 * to split the leftover room, and hands each child to Place. Positions are measured from the
 * group's top-left corner with y downwards; Place alone converts them to the y-up anchored
 * position. Nothing is cached between passes, so a pass can be repeated at any time.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EnumField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

REGISTER_COMPONENT(VerticalLayoutGroup);
REGISTER_COMPONENT(HorizontalLayoutGroup);
REGISTER_COMPONENT(GridLayoutGroup);

namespace {
const char* const kCornerNames[] = {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"};
const char* const kAxisNames[] = {"Horizontal", "Vertical"};
const char* const kConstraintNames[] = {"Flexible", "FixedColumnCount", "FixedRowCount"};

// Fraction (0, 0.5, 1) of the leftover room before the block, along x and y (y from the top).
Vector2 AlignmentFraction(TextAnchor a) {
  // Anchors are numbered in rows of three: value 5 gives row 1 and column 2, so fractions (1,
  // 0.5), the right edge at middle height.
  int row = static_cast<int>(a) / 3, col = static_cast<int>(a) % 3;
  return {col * 0.5f, row * 0.5f};
}
}  // namespace

void RectOffset::Serialize(Archive& ar) { ar("left", left)("right", right)("top", top)("bottom", bottom); }

// Children already being destroyed are left out too, so they take up no cell or gap while they are
// still listed under the parent.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform()->children())
    if (auto* r = dynamic_cast<RectTransform*>(t))
      if (t->gameObject()->activeSelf() && !t->gameObject()->IsDestroying()) out.push_back(r);
  return out;
}

void LayoutGroup::Place(RectTransform* child, float x, float y, Vector2 size) {
  // Both anchors sit on one point, which makes sizeDelta equal to the size. The comparisons matter
  // because setting an anchor or the size lays out the child's whole rect subtree again.
  if (child->anchorMin() != Vector2{0, 1}) child->SetAnchorMin({0, 1});
  if (child->anchorMax() != Vector2{0, 1}) child->SetAnchorMax({0, 1});
  if (child->sizeDelta() != size) child->SetSizeDelta(size);
  Vector2 p = child->pivot();
  // The anchored position says where the pivot goes. For x 10, y 20, size 100 by 40 and pivot
  // (0.5, 0.5) it is (60, -40).
  Vector2 pos{x + p.x * size.x, -(y + (1 - p.y) * size.y)};
  if (child->anchoredPosition() != pos) child->SetAnchoredPosition(pos);
}

void LayoutGroup::Serialize(Archive& ar) {
  ar("padding", padding);
  EnumField(ar, "childAlignment", childAlignment, kTextAnchorNames);
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  auto* self = dynamic_cast<RectTransform*>(transform());
  if (!self) return;
  std::vector<RectTransform*> kids = LayoutChildren();
  if (kids.empty()) return;
  Vector2 inner{self->size().x - padding.left - padding.right, self->size().y - padding.top - padding.bottom};
  bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  bool controlCross = vertical_ ? childControlWidth : childControlHeight;
  bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  // Sizes along the main axis: the child's own, or for a controlled text its preferred size.
  std::vector<Vector2> sizes;
  float total = 0;
  for (RectTransform* k : kids) {
    Vector2 s = k->size();
    if (controlCross) (vertical_ ? s.x : s.y) = vertical_ ? inner.x : inner.y;
    // A controlled child without a text keeps its own size here and can only grow through the
    // expansion below.
    if (controlMain)
      if (Text* t = k->gameObject()->GetComponent<Text>())
        (vertical_ ? s.y : s.x) = vertical_ ? t->preferredHeight() : t->preferredWidth();
    sizes.push_back(s);
    total += vertical_ ? s.y : s.x;
  }
  // There is one gap fewer than children. The count is unsigned, so the early return for an empty
  // list also keeps this subtraction from wrapping.
  total += spacing * static_cast<float>(kids.size() - 1);
  float room = (vertical_ ? inner.y : inner.x) - total;
  if (controlMain && expandMain && room > 0) {
    // With an inner height of 300, three children of 60 and spacing 15, the total is 210 and the
    // room 90, so each child grows by 30.
    float extra = room / static_cast<float>(kids.size());
    for (auto& s : sizes) (vertical_ ? s.y : s.x) += extra;
    // The room is used up, so alignment must not shift the block as well.
    room = 0;
  }
  Vector2 frac = AlignmentFraction(childAlignment);
  // Children that overflow leave negative room, which counts as 0: the block then starts at the
  // padding and runs past the far edge, whatever the alignment.
  float pos = (vertical_ ? padding.top : padding.left) + std::max(0.0f, room) * (vertical_ ? frac.y : frac.x);
  for (size_t i = 0; i < kids.size(); ++i) {
    Vector2 s = sizes[i];
    if (vertical_) {
      float x = padding.left + (inner.x - s.x) * frac.x;
      Place(kids[i], x, pos, s);
      pos += s.y + spacing;
    } else {
      float y = padding.top + (inner.y - s.y) * frac.y;
      Place(kids[i], pos, y, s);
      pos += s.x + spacing;
    }
  }
}

void HorizontalOrVerticalLayoutGroup::Serialize(Archive& ar) {
  LayoutGroup::Serialize(ar);
  ar("spacing", spacing)("childControlWidth", childControlWidth)("childControlHeight", childControlHeight)(
      "childForceExpandWidth", childForceExpandWidth)("childForceExpandHeight", childForceExpandHeight);
}

Vector2Int GridLayoutGroup::GridSize() const {
  int n = static_cast<int>(LayoutChildren().size());
  if (n == 0) return {0, 0};
  // A count below 1 is treated as 1, which keeps the divisions below from dividing by zero.
  int count = std::max(1, constraintCount);
  auto* self = dynamic_cast<RectTransform*>(transform());
  // The division rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
  if (constraint == Constraint::FixedColumnCount) return {count, (n + count - 1) / count};
  if (constraint == Constraint::FixedRowCount) return {(n + count - 1) / count, count};
  // Flexible: as many cells as fit along the start axis.
  float innerW = self ? self->size().x - padding.left - padding.right : cellSize.x;
  float innerH = self ? self->size().y - padding.top - padding.bottom : cellSize.y;
  if (startAxis == Axis::Horizontal) {
    // A row has one gap fewer than cells, so one spacing is added before dividing: width 320,
    // cells of 100 and spacing 10 give 330 / 110 = 3 columns. The small addend keeps rounding
    // errors from turning such an exact fit into 2.
    int cols = std::max(1, static_cast<int>(std::floor((innerW + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
    // Columns beyond the number of children would widen the block with empty cells and throw off
    // its alignment.
    cols = std::min(cols, n);
    return {cols, (n + cols - 1) / cols};
  }
  int rows = std::max(1, static_cast<int>(std::floor((innerH + spacing.y + 1e-3f) / (cellSize.y + spacing.y))));
  rows = std::min(rows, n);
  return {(n + rows - 1) / rows, rows};
}

void GridLayoutGroup::SetLayout() {
  auto* self = dynamic_cast<RectTransform*>(transform());
  if (!self) return;
  std::vector<RectTransform*> kids = LayoutChildren();
  if (kids.empty()) return;
  Vector2Int grid = GridSize();
  int cols = grid.x, rows = grid.y;
  Vector2 block{cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  Vector2 inner{self->size().x - padding.left - padding.right, self->size().y - padding.top - padding.bottom};
  Vector2 frac = AlignmentFraction(childAlignment);
  float ox = padding.left + (inner.x - block.x) * frac.x, oy = padding.top + (inner.y - block.y) * frac.y;
  bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (size_t i = 0; i < kids.size(); ++i) {
    int idx = static_cast<int>(i);
    // With 3 columns and 2 rows, index 4 lands in column 1, row 1 when rows fill first, and in
    // column 2, row 0 when columns do.
    int col = startAxis == Axis::Horizontal ? idx % cols : idx / rows;
    int row = startAxis == Axis::Horizontal ? idx / cols : idx % rows;
    // The start corner mirrors cells inside the block and leaves the block where it is: of 3
    // columns, column 0 becomes 2.
    if (fromRight) col = cols - 1 - col;
    if (fromBottom) row = rows - 1 - row;
    Place(kids[i], ox + col * (cellSize.x + spacing.x), oy + row * (cellSize.y + spacing.y), cellSize);
  }
}

void GridLayoutGroup::Serialize(Archive& ar) {
  LayoutGroup::Serialize(ar);
  ar("cellSize", cellSize)("spacing", spacing)("constraintCount", constraintCount);
  EnumField(ar, "startCorner", startCorner, kCornerNames);
  EnumField(ar, "startAxis", startAxis, kAxisNames);
  EnumField(ar, "constraint", constraint, kConstraintNames);
}

}  // namespace engine::ui
