#pragma once
// The stamina panel: the live stamina count with its per-frame refill clock (one unit back
// every 300 s below the cap), its texts ("StrengthText_N", "RestoreStrengthTimeText_N", the coin
// count in "coinText_N") and its video button ("RestoreStrengthByWatchADButton_N", +5 units).
// Every game start spends one unit through StartGameByUseStrength.

#include <functional>
#include <memory>
#include <string>

#include "game/data/StrengthData.h"
#include "ui/core/UIBase.h"

namespace game {

/// The continuation of an action that lacked stamina (no arguments, no result).
using StrengthBack = std::function<void()>;

/// The stamina panel (single instance).
class StrengthUI : public ui::UIBase<StrengthUI> {
 public:
  const char* TypeName() const override { return "StrengthUI"; }

  void Start() override;
  void Init() override;
  /// The refill clock: CurRestoreStrengthTimeEvent(time left − frame time) in every frame once
  /// the data store has handed over the record.
  void Update() override;
  void Serialize(engine::Archive& ar) override;

  /// Called once by the data store after it restored the record: shows and saves the values,
  /// binds the video button and starts the refill clock.
  void InitStrengthData();
  /// Spends one unit and answers true; with none left opens the lack-of-stamina panel (storing
  /// `back` as its continuation when given) and answers false.
  bool StartGameByUseStrength(StrengthBack back = nullptr);
  /// Sets the count (never below 0), updates the refill flag, saves, refreshes the text.
  void CurStrengthEvent(int value);
  /// Advances the refill clock to `value` seconds left (a unit comes back below 0).
  void CurRestoreStrengthTimeEvent(float value);
  /// Video button: +5 units for a rewarded video.
  void RestoreStrengthByWatchADButton();
  /// Sets the count to half the cap (replaces, does not add).
  void RestoreMaxStrength();
  /// Copies the live count, the time left and UTC now into the shared record.
  void SaveStrengthData();
  /// "7/20" while the refill runs, else the count alone.
  void SetStrengthText();
  /// Writes the coin count into "coinText_N".
  void showCoinTex();
  /// Minutes and seconds, the seconds as two digits: 65 -> "1:05", 600 -> "10:00".
  static std::string CheckTimeToString(int seconds);

  int CurStrength() const { return curStrength; }
  void SetCurStrength(int value) { CurStrengthEvent(value); }
  float CurRestoreStrengthTime() const { return curRestoreStrengthTime; }
  void SetCurRestoreStrengthTime(float value) { CurRestoreStrengthTimeEvent(value); }
  int MaxStrength() const { return maxStrength; }
  float MaxRestoreStrengthTime() const { return maxRestoreStrengthTime; }
  bool IsRestoreStrength() const { return isRestoreStrength; }
  std::shared_ptr<game::StrengthData> StrengthData() const { return strengthData; }
  /// The coin count of the game (CoinsCountID); writing it only refreshes the coin text.
  int coinNum() const;
  void SetCoinNum(int) { showCoinTex(); }
  /// Whether the data store has handed over the record (the clock runs).
  bool IsRunning() const { return running_; }

  /// Where the coin count comes from (the game controller installs it); without it the stored
  /// coin setting is read.
  static inline std::function<int()> CoinsCountSource;

  // Widget names.
  std::string strengthText = "StrengthText_N";
  std::string restoreStrengthTimeText = "RestoreStrengthTimeText_N";
  std::string restoreStrengthByWatchADButton = "RestoreStrengthByWatchADButton_N";
  std::string coinTex = "coinText_N";

 private:
  void ShowRestoreTime();

  bool isRestoreStrength = false;
  int maxStrength = 20;
  int curStrength = 0;
  float curRestoreStrengthTime = 300;
  float maxRestoreStrengthTime = 300;
  std::shared_ptr<game::StrengthData> strengthData;
  bool running_ = false;
  bool buttonBound_ = false;
};

}  // namespace game
