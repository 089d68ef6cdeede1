/*
 * Restores the player's stamina from the saved record and the time passed since, counts days of
 * play, keeps the tutorial flag, and decides on and applies props. Start waits briefly and then
 * runs Init, which builds the stamina and tutorial records once. Saving writes the stamina count
 * together with its clock and date, because the next load works out the gain from all three. Props
 * act through the callbacks in Actions, which must be installed first: judgeProp answers a press,
 * while UseProp applies the effect and counts the use.
 */
#include "game/data/DataManager.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/StrengthUI.h"
#include "platform/bridge/MiniGameBase.h"

namespace game {

using engine::DateTime;
using engine::Debug;
using engine::PlayerPrefs;

REGISTER_COMPONENT(DataManager);

PropActions& DataManager::Actions() {
  // Built on first call, so static initialisers of other files can use the table whatever order
  // they run in.
  static PropActions actions;
  return actions;
}

namespace {
engine::StaticReset resetActions([] { DataManager::Actions() = PropActions(); });

// Runs an installed action, or says which one is missing.
template <class F, class... A>
void Run(const F& action, const char* name, A... args) {
  // A missing action is logged and the caller carries on with its next step.
  if (action)
    action(args...);
  else
    Debug::LogError(std::string("道具操作未接入：") + name);
}
}  // namespace

void DataManager::Start() { StartCoroutine(DelayedInit()); }

engine::Routine DataManager::DelayedInit() {
  co_await engine::WaitForSeconds(kInitDelay);
  Init();
}

void DataManager::Init() {
  // A second run would load the saved record over the live one.
  if (initialised_) return;
  initialised_ = true;
  InitStrengthData();
  InitTutorialData();
}

// The integer division drops the time of day, so with UTC times the day changes at midnight UTC:
// 36 hours after the epoch is day 1.
int DataManager::Get1970ToNowDay(DateTime dateTime) {
  return static_cast<int>((dateTime.Ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerDay);
}

// P is the time one unit takes to come back, M the full count, and `left` the time until the next
// unit. Without a saved count the player starts full, on day 0.
void DataManager::InitStrengthData() {
  strengthData = std::make_shared<game::StrengthData>();
  const float P = strengthData->MaxRestoreStrengthTime();
  const int M = strengthData->MaxStrength();
  DateTime now = DateTime::UtcNow();
  int today = Get1970ToNowDay(now);

  int count = M;
  float left = P;
  DateTime saved = now;
  if (PlayerPrefs::HasKey(kCurStrengthKey)) {
    count = PlayerPrefs::GetInt(kCurStrengthKey, M);
    left = PlayerPrefs::GetFloat(kCurRestoreStrengthTimeKey, P);
    std::string text = PlayerPrefs::GetString(kOldDateTimeKey);
    if (!DateTime::TryParse(text, saved)) {
      // A damaged save time gives neither credit nor loss: the record continues from now.
      Debug::LogWarning("体力保存时间无法读取：\"" + text + "\"，按当前时间计算");
      saved = now;
    }
    lastDay = PlayerPrefs::GetInt(kLastDayKey, today);
    dayNum = PlayerPrefs::GetInt(kDayNumKey, 0);
    // Written as a negation because NaN fails both comparisons and is caught this way too.
    if (!(left >= 0 && left <= P)) left = P;  // a broken float never stalls or races the clock
    if (count < 0) count = 0;
  } else {
    lastDay = today;
    dayNum = 0;
  }

  // Adds one day for any change of date, however long the gap, so dayNum counts days with a start
  // and not days gone by.
  if (lastDay != today) {
    lastDay = today;
    ++dayNum;
  }
  Debug::Log("----------第" + std::to_string(dayNum) + "天-------------");
  PlayerPrefs::SetInt(kDayNumKey, dayNum);

  // A clock set back counts as no time passed: no units gained, none lost.
  double elapsed = now.SecondsSince(saved);
  if (elapsed < 0) elapsed = 0;
  float e = static_cast<float>(elapsed);
  if (count < M) {
    // The gap ends before the next unit is due, so it just shortens the wait. An exact hit leaves
    // 0 on the clock and grants nothing here.
    if (e <= left) {
      left -= e;
    } else {
      // The first unit uses up `left`, and each full period after it gives one more. Say P is 300,
      // M is 5, the count is 1, `left` is 100 and 800 s have passed: rest is 700, periods is 2,
      // the count becomes 4, and 200 s remain until the next unit.
      double rest = elapsed - left;
      double periods = std::trunc(rest / P);
      // Large gaps (years) are capped before converting, so the count never overflows.
      count = periods + 1 + count >= M ? M : count + static_cast<int>(periods) + 1;
      if (count >= M) {
        count = M;
        left = P;
      } else {
        left = P - static_cast<float>(std::fmod(rest, static_cast<double>(P)));
      }
    }
  } else {
    // A count at or above the maximum is kept as it is, and the clock rests at a full period.
    left = P;
  }

  strengthData->SetCurStrength(count);
  strengthData->SetCurRestoreStrengthTime(left);
  // The time up to now has been credited, so the record is dated now; with the old date a later
  // load would credit the same gap again.
  strengthData->SetCurDateTime(now);
  strengthData->SetIsRestoreStrength(count < M);

  if (StrengthUI* panel = StrengthUI::Instance())
    panel->InitStrengthData();
  else
    Debug::LogWarning("没有体力界面，体力未显示");
}

void DataManager::InitTutorialData() {
  // At least one entry is needed, because entry 0 is written below. It is also the one whose flag
  // is saved.
  int n = tutorialCount < 1 ? 1 : tutorialCount;
  tutorialDatas.clear();
  for (int i = 0; i < n; ++i) tutorialDatas.push_back(std::make_shared<game::TutorialData>());
  tutorialDatas[0]->SetIsFinish(PlayerPrefs::HasKey(kDragCarTutorialKey) &&
                                PlayerPrefs::GetInt(kDragCarTutorialKey) == 1);
}

void DataManager::Save() {
  if (StrengthUI* panel = StrengthUI::Instance()) panel->SaveStrengthData();
  SaveStrengthData();
}

// Needs the stamina record that InitStrengthData creates.
void DataManager::SaveStrengthData() {
  // The count and the clock it runs on are one record: stored in one write.
  PlayerPrefs::Batch record;
  PlayerPrefs::SetInt(kCurStrengthKey, strengthData->CurStrength());
  PlayerPrefs::SetFloat(kCurRestoreStrengthTimeKey, strengthData->CurRestoreStrengthTime());
  PlayerPrefs::SetString(kOldDateTimeKey, strengthData->CurDateTime().ToString());
  PlayerPrefs::SetInt(kLastDayKey, lastDay);
  Debug::Log("体力数据保存成功");
}

void DataManager::SaveTutorialData() {
  TutorialData* t = GetTutorialData(0);
  // An entry that does not exist is stored as unfinished, and loading accepts nothing but 1 as
  // finished.
  PlayerPrefs::SetInt(kDragCarTutorialKey, t && t->IsFinish() ? 1 : 0);
}

TutorialData* DataManager::GetTutorialData(int index) {
  if (index < 0 || index >= static_cast<int>(tutorialDatas.size())) return nullptr;
  return tutorialDatas[static_cast<size_t>(index)].get();
}

bool DataManager::ValidProp(int index, const char* operation) {
  if (index >= 0 && index < kPropCount) return true;
  Debug::LogError(std::string(operation) + "：道具序号越界 " + std::to_string(index));
  return false;
}

bool DataManager::CheckPropDataCanUse(int index) {
  return ValidProp(index, "CheckPropDataCanUse") && PropInfors[static_cast<size_t>(index)].IsActive;
}

bool DataManager::CheckPropDataHaveUseTimes(int index) {
  if (!ValidProp(index, "CheckPropDataHaveUseTimes")) return false;
  const PropInfor& p = PropInfors[static_cast<size_t>(index)];
  return p.CurUseTimes < p.MaxUseTimes;
}

// Returns true when the press led to something: the lose panel if no uses are left, otherwise the
// action of the prop. False means nothing was done: a bad index, `isUse` not set, or an inactive
// prop. No use is counted here; that happens in UseProp. A valid index without a case below still
// returns true.
bool DataManager::judgeProp(int index, bool isUse) {
  if (!ValidProp(index, "judgeProp")) return false;
  PropActions& a = Actions();
  if (!CheckPropDataHaveUseTimes(index)) {
    Run(a.ShowLosePanel, "ShowLosePanelEvent");
    return true;
  }
  if (!isUse || !CheckPropDataCanUse(index)) return false;
  switch (index) {
    case 2:
      Run(a.UseAddTimeCountDownPropButton, "UseAddTimeCountDownPropButton", 2, 50);
      Run(a.ActivateTimeCountDown, "IsActiveTimeCountDown");
      break;
    case 1:
      Run(a.UseRemoveCarPropButton, "UseRemoveCarPropButton", 1, 2);
      break;
    case 0:
      Run(a.UseAddStepRemainPropButton, "UseAddStepRemainPropButton", 0);
      break;
    default:
      break;
  }
  return true;
}

void DataManager::UseProp(int index) {
  if (!ValidProp(index, "UseProp") || !CheckPropDataHaveUseTimes(index)) return;
  PropInfor& p = PropInfors[static_cast<size_t>(index)];
  // The number of uses so far picks the row of the amount table: the first use reads row 0, which
  // the error text calls number 1.
  size_t use = static_cast<size_t>(p.CurUseTimes);
  // The use limit and the length of the table are separate values, so a limit larger than the
  // table must be caught before the read.
  if (!p.Count || use >= p.Count->size()) {
    Debug::LogError("UseProp：道具" + std::to_string(index) + "没有第" + std::to_string(use + 1) + "次的数量表");
    return;
  }
  int amount = (*p.Count)[use].getCount(-1);
  platform::MiniGameBase* bridge = platform::MiniGameBase::Instance();
  bool noAd = bridge && bridge->IsNoAdModel();
  PropActions& a = Actions();
  switch (index) {
    case 0:
      Run(a.AddStepRemain, "AddStepRemain", amount);
      break;
    case 1:
      // In no-ad mode the number of cars is fixed at 20 and the table's amount is ignored.
      Run(a.RemoveRandomCar, "RemoveRandomCar", noAd ? 20 : amount);
      break;
    case 2:
      Run(a.AddTimeCountDown, "AddTimeCountDown", static_cast<float>(amount));
      Run(a.ActivateTimeCountDown, "IsActiveTimeCountDown");
      break;
    case 3:
      Run(a.ReduceCar, "ReduceCar", amount);
      break;
    case 4:
      Run(a.HyalineCar, "HyalineCar", amount);
      break;
    default:
      break;
  }
  // Uses in no-ad mode are not counted, so they do not bring the prop nearer to its limit.
  if (!noAd) ++p.CurUseTimes;
}

void DataManager::Serialize(engine::Archive& ar) {
  ar("tutorialCount", tutorialCount)("lastDay", lastDay)("dayNum", dayNum);
}

}  // namespace game
