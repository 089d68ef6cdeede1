/*
 * Picks a prop's amount or band number from the cars left, after Resolve has replaced -1 by the
 * lot's own count.
 */
#include "game/level/PropTap.h"

namespace game {

std::function<int()> propTap::RestCarCount;

namespace {
int Resolve(int restNum) {
  if (restNum != -1) return restNum;
  return propTap::RestCarCount ? propTap::RestCarCount() : 0;
}
}  // namespace

int propTap::getCount(int restNum) const {
  // Thresholds are tested from the highest down, so the first match wins: 65 fails 80 and gives
  // over60.
  int n = Resolve(restNum);
  if (n >= 80) return over80;
  if (n >= 60) return over60;
  if (n >= 50) return over50;
  if (n >= 40) return over40;
  if (n >= 30) return over30;
  return overOther;
}

int propTap::getCountRange(int restNum) const {
  int n = Resolve(restNum);
  if (n >= 80) return 1;
  if (n >= 60) return 2;
  if (n >= 50) return 3;
  if (n >= 40) return 4;
  if (n >= 30) return 5;
  return 0;
}

PropTapList RepeatPropTap(const propTap& entry, int count) { return PropTapList(static_cast<size_t>(count), entry); }

}  // namespace game
