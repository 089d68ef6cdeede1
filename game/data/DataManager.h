#pragma once
// The player's persistent meta data: the stamina record (restored at start with the stamina
// earned while the game was closed), the day counter, the tutorial flags, and the current
// level's prop records with the rules that decide whether a prop may still be used and what
// using it does. Everything goes to the preference store under fixed keys:
//   "curStrength" "curRestoreStrengthTime" "oldDateTime" "lastDay" "dayNum" "DragCarTutorial"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/data/StrengthData.h"
#include "game/data/TutorialData.h"
#include "game/level/PropTap.h"
#include "ui/core/Singleton.h"

namespace game {

/// What the prop rules do through the in-game HUD and the prop catalogue, and the lose screen.
/// Those screens install their actions when they start; an action that is not installed logs an
/// error and does nothing.
struct PropActions {
  // In-game HUD: use a held (free) prop.
  std::function<void(int index, int seconds)> UseAddTimeCountDownPropButton;
  std::function<void(int index, int count)> UseRemoveCarPropButton;
  std::function<void(int index)> UseAddStepRemainPropButton;
  // Prop catalogue: the effects.
  std::function<void(int amount)> AddStepRemain;
  std::function<void(int count)> RemoveRandomCar;
  std::function<void(float seconds)> AddTimeCountDown;
  std::function<void(int amount)> ReduceCar;
  std::function<void(int amount)> HyalineCar;
  // Level flow: the countdown runs again (IsActiveTimeCountDown = true).
  std::function<void()> ActivateTimeCountDown;
  // Lose screen: ShowLosePanelEvent(true).
  std::function<void()> ShowLosePanel;
};

/// The player data store (single instance).
class DataManager : public ui::Singleton<DataManager> {
 public:
  const char* TypeName() const override { return "DataManager"; }

  static constexpr int kPropCount = 5;
  /// Delay of the start-up load after the first frame.
  static constexpr float kInitDelay = 0.25f;

  /// Schedules Init 0.25 s after the first frame.
  void Start() override;
  void Serialize(engine::Archive& ar) override;

  /// InitStrengthData, then InitTutorialData. Runs once.
  void Init();
  /// Restores the stamina record (offline refill, day counter) and hands it to the stamina panel.
  void InitStrengthData();
  /// Makes the tutorial slots; slot 0 (drag-car tutorial) is finished when "DragCarTutorial" is 1.
  void InitTutorialData();
  /// Copies the stamina panel's live values into the record, then SaveStrengthData.
  void Save();
  /// Writes the stamina record; logs "体力数据保存成功".
  void SaveStrengthData();
  /// Writes the drag-car tutorial flag to "DragCarTutorial".
  void SaveTutorialData();
  /// The tutorial record at `index`, or nullptr out of range.
  TutorialData* GetTutorialData(int index);
  /// Whole days from 1970-01-01 UTC to the moment.
  static int Get1970ToNowDay(engine::DateTime dateTime);
  /// The prop holds a free charge.
  bool CheckPropDataCanUse(int index);
  /// The prop may still be used in this level.
  bool CheckPropDataHaveUseTimes(int index);
  /// Automatic use of a prop when moves (0) or time (2) run out: true when handled (a free
  /// charge used, or the lose screen shown because no use is left); false when the caller should
  /// offer the prop for a video.
  bool judgeProp(int index, bool isUse);
  /// Applies a prop after a video (or in the no-ad configuration) and counts the use.
  void UseProp(int index);

  /// The stamina record (shared with the stamina panel).
  std::shared_ptr<game::StrengthData> StrengthData() const { return strengthData; }
  const std::vector<std::shared_ptr<game::TutorialData>>& TutorialDatas() const { return tutorialDatas; }
  int LastDay() const { return lastDay; }
  int DayNum() const { return dayNum; }
  /// Whether Init has run.
  bool IsInitialised() const { return initialised_; }

  /// The current level's prop records, indexed by prop: 0 add moves, 1 remove cars, 2 add time,
  /// 3 shorten cars, 4 transparent cars. The level flow replaces them when a level starts.
  std::array<PropInfor, kPropCount> PropInfors;
  /// How many tutorials the tutorial manager lists (at least one).
  int tutorialCount = 1;

  /// The actions of the prop rules (installed by the HUD, the prop catalogue, the level flow
  /// and the lose screen).
  static PropActions& Actions();

  // The preference keys.
  static constexpr const char* kCurStrengthKey = "curStrength";
  static constexpr const char* kCurRestoreStrengthTimeKey = "curRestoreStrengthTime";
  static constexpr const char* kOldDateTimeKey = "oldDateTime";
  static constexpr const char* kLastDayKey = "lastDay";
  static constexpr const char* kDayNumKey = "dayNum";
  static constexpr const char* kDragCarTutorialKey = "DragCarTutorial";

 private:
  bool ValidProp(int index, const char* operation);
  engine::Routine DelayedInit();

  int lastDay = 0;
  std::shared_ptr<game::StrengthData> strengthData = std::make_shared<game::StrengthData>();
  std::vector<std::shared_ptr<game::TutorialData>> tutorialDatas;
  int dayNum = 0;
  bool initialised_ = false;
};

}  // namespace game
