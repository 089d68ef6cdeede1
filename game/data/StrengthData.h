#pragma once
// The stamina record the player data store keeps and shares with the stamina panel.

#include "engine/core/DateTime.h"

namespace game {

/// The stamina record: count, refill countdown and the moment it was last brought up to date.
/// The cap (20) and the refill period (300 s) are fixed by the defaults.
class StrengthData {
 public:
  bool IsRestoreStrength() const { return isRestoreStrength; }
  void SetIsRestoreStrength(bool v) { isRestoreStrength = v; }
  int CurStrength() const { return curStrength; }
  void SetCurStrength(int v) { curStrength = v; }
  float CurRestoreStrengthTime() const { return curRestoreStrengthTime; }
  void SetCurRestoreStrengthTime(float v) { curRestoreStrengthTime = v; }
  engine::DateTime CurDateTime() const { return curDateTime; }
  void SetCurDateTime(engine::DateTime v) { curDateTime = v; }
  int MaxStrength() const { return maxStrength; }
  float MaxRestoreStrengthTime() const { return maxRestoreStrengthTime; }

 private:
  bool isRestoreStrength = false;
  int curStrength = 20;
  int maxStrength = 20;
  float curRestoreStrengthTime = 300;
  float maxRestoreStrengthTime = 300;
  engine::DateTime curDateTime;
};

}  // namespace game
