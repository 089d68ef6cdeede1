#pragma once
// The amount table of one use of a prop, banded by the number of cars (or blocks) left, and the
// per-level state of one prop.

#include <functional>
#include <memory>
#include <vector>

namespace game {

/// Six amounts chosen by how many cars are still on the lot: 80 or more, 60-79, 50-59, 40-49,
/// 30-39, fewer than 30.
struct propTap {
  int over80 = 200;
  int over60 = 150;
  int over50 = 150;
  int over40 = 150;
  int over30 = 150;
  int overOther = 150;

  propTap() = default;
  propTap(int o80, int o60, int o50, int o40, int o30, int other)
      : over80(o80), over60(o60), over50(o50), over40(o40), over30(o30), overOther(other) {}

  /// The amount for `restNum` cars left; −1 asks the lot (RestCarCount) for the number.
  int getCount(int restNum) const;
  /// The band of `restNum`: 1 for 80 or more, 2, 3, 4, 5 for 60, 50, 40, 30 or more, 0 below 30.
  int getCountRange(int restNum) const;

  bool operator==(const propTap& o) const {
    return over80 == o.over80 && over60 == o.over60 && over50 == o.over50 && over40 == o.over40 && over30 == o.over30 &&
           overOther == o.overOther;
  }

  /// Answers the number of cars still in their parking places when a count of −1 is asked for.
  /// The spawner installs it; without it −1 counts as 0 cars.
  static std::function<int()> RestCarCount;
};

/// A list of amount tables: entry u is the amount of use u, so its length is the number of uses.
using PropTapList = std::vector<propTap>;

/// Five (parking) or four (block) identical entries.
PropTapList RepeatPropTap(const propTap& entry, int count = 5);

/// One prop's state for the level being played.
struct PropInfor {
  bool IsActive = false;
  int CurUseTimes = 0;
  int MaxUseTimes = 3;
  /// The level's own list (shared, not copied).
  std::shared_ptr<PropTapList> Count;

  PropInfor() = default;
  explicit PropInfor(std::shared_ptr<PropTapList> count)
      : MaxUseTimes(count ? static_cast<int>(count->size()) : 0), Count(std::move(count)) {}
};

}  // namespace game
