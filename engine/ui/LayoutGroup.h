#pragma once
// Layout groups: place the active children of an object in a column, a row or a grid. The
// layout pass (RefreshLayout) runs them every frame before events and drawing; children are
// anchored to the group's top-left corner and keep their own pivot.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class RectTransform;

/// Inner margins of a group.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  void Serialize(Archive& ar);
};

/// Base of the layout groups.
class LayoutGroup : public Component {
 public:
  RectOffset padding;
  /// Where the block of children sits when it is smaller than the group.
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Places the children now.
  virtual void SetLayout() = 0;
  /// The active children that take part (objects with a rect transform).
  std::vector<RectTransform*> LayoutChildren() const;

  void Serialize(Archive& ar) override;

 protected:
  /// Puts a child's rect with its top-left corner at (x, y) below the group's top-left
  /// corner (y grows downwards) and gives it the size.
  static void Place(RectTransform* child, float x, float y, Vector2 size);
};

/// Children in a column (vertical) or a row (horizontal), in sibling order.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  /// Size the children along the cross axis to the group's inner size.
  bool childControlWidth = false;
  bool childControlHeight = false;
  /// Share leftover room along the main axis (only with control of that axis).
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  void SetLayout() override;
  void Serialize(Archive& ar) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
  const char* TypeName() const override { return "VerticalLayoutGroup"; }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
  const char* TypeName() const override { return "HorizontalLayoutGroup"; }
};

/// Children in cells of one size, row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  const char* TypeName() const override { return "GridLayoutGroup"; }

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  /// Horizontal: fill a row, then the next one.
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  /// Columns and rows the current children take.
  Vector2Int GridSize() const;
  void SetLayout() override;
  void Serialize(Archive& ar) override;
};

}  // namespace engine::ui
