/*
 * Keeps the live stamina count and refill clock that the panel's texts show. InitStrengthData
 * copies the record in and sets `running_`; from then on Update feeds the remaining time, less the
 * frame time, into CurRestoreStrengthTimeEvent. Changes of the count after loading go through
 * CurStrengthEvent, whether from a game start, a finished refill or a watched video, so the refill
 * flag, the save and the text stay in step. SaveStrengthData carries the live values back into the
 * shared record.
 */
#include "game/data/StrengthUI.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/storage/SettingsStore.h"
#include "game/data/DataManager.h"
#include "game/data/LackOfStrengthUI.h"
#include "platform/bridge/ADManager.h"

namespace game {

REGISTER_COMPONENT(StrengthUI);

namespace {
// The source is a static function object that would otherwise keep whatever its installer
// captured; once it is cleared, coinNum() falls back to the stored setting.
engine::StaticReset resetCoins([] { StrengthUI::CoinsCountSource = nullptr; });
// The typed settings key of the coin count.
constexpr int kCoinsCountID = 6;
}  // namespace

std::string StrengthUI::CheckTimeToString(int seconds) {
  int minutes = seconds / 60;
  // Minutes are not split into hours, so 299 gives "4:59" and 3600 gives "60:00".
  int rest = seconds % 60;
  return std::to_string(minutes) + ":" + (rest <= 9 ? "0" : "") + std::to_string(rest);
}

void StrengthUI::Start() { UIBase<StrengthUI>::Start(); }

void StrengthUI::Init() { UIBase<StrengthUI>::Init(); }

void StrengthUI::InitStrengthData() {
  DataManager* data = DataManager::Instance();
  if (!data) {
    engine::Debug::LogError("没有数据管理器，体力无法初始化");
    return;
  }
  strengthData = data->StrengthData();
  // The cap and the full refill time must be in place before the two events below, which compare
  // and clamp against them.
  maxStrength = strengthData->MaxStrength();
  maxRestoreStrengthTime = strengthData->MaxRestoreStrengthTime();
  curStrength = strengthData->CurStrength();
  isRestoreStrength = curStrength < maxStrength;
  CurRestoreStrengthTimeEvent(strengthData->CurRestoreStrengthTime());
  CurStrengthEvent(strengthData->CurStrength());
  // The record may be handed over again; without this flag a second listener would make one press
  // ask for two videos.
  if (!buttonBound_) {
    buttonBound_ = true;
    AddButtonListener(restoreStrengthByWatchADButton, [this] { RestoreStrengthByWatchADButton(); });
    DOScaleFrame(restoreStrengthByWatchADButton, 1.0f, 1.2f, 1.0f);
  }
  running_ = true;
}

void StrengthUI::Update() {
  if (running_) CurRestoreStrengthTimeEvent(curRestoreStrengthTime - engine::Time::deltaTime());
}

bool StrengthUI::StartGameByUseStrength(StrengthBack back) {
  // A start before the scheduled load (a quarter second after the first frame) loads the
  // record first, so it never spends from an empty count.
  if (!running_)
    if (DataManager* data = DataManager::Instance()) data->Init();
  LackOfStrengthUI* lack = LackOfStrengthUI::Instance();
  // Every start stands for itself: the continuation of an earlier start that lacked stamina
  // must never start this game's place in another form.
  if (lack) lack->ClearStrengthBack();
  if (curStrength > 0) {
    CurStrengthEvent(curStrength - 1);
    return true;
  }
  if (!lack) {
    engine::Debug::LogError("没有体力不足界面");
    return false;
  }
  lack->SetIsShowPanel(true);
  lack->SetStrengthBack(std::move(back));
  return false;
}

// With a cap of 20, a count of 19 keeps the refill on and 20 or more turns it off. Counts above
// the cap are kept as they are.
void StrengthUI::CurStrengthEvent(int value) {
  isRestoreStrength = true;
  if (value < 0) {
    curStrength = 0;
  } else {
    curStrength = value;
    if (value >= maxStrength) isRestoreStrength = false;
  }
  if (DataManager* data = DataManager::Instance()) data->Save();
  SetStrengthText();
}

void StrengthUI::CurRestoreStrengthTimeEvent(float value) {
  showCoinTex();
  if (isRestoreStrength) {
    // A full count ends the refill and puts the clock back to its full time, so the next unit
    // spent starts a whole wait.
    if (curStrength == maxStrength) {
      engine::Debug::LogWarning("体力已回满");
      isRestoreStrength = false;
      curRestoreStrengthTime = maxRestoreStrengthTime;
      ShowRestoreTime();
      return;
    }
    // With 0.01 s left and a frame of 0.016 s the value is -0.006: the clock restarts at its full
    // time and one unit is added. The overshoot is dropped, and exactly 0 still waits for the next
    // frame.
    if (value < 0) {
      curRestoreStrengthTime = maxRestoreStrengthTime;
      CurStrengthEvent(curStrength + 1);
    } else {
      curRestoreStrengthTime = std::min(value, maxRestoreStrengthTime);
    }
  } else {
    curRestoreStrengthTime = curStrength >= maxStrength ? maxRestoreStrengthTime : value;
  }
  ShowRestoreTime();
}

void StrengthUI::ShowRestoreTime() {
  SetText(restoreStrengthTimeText, CheckTimeToString(static_cast<int>(std::floor(curRestoreStrengthTime))));
}

void StrengthUI::RestoreStrengthByWatchADButton() {
  platform::ADManager::Get()->WatchAD(
      [] {
        // The panel is looked up when the video answers, not captured at the press, because it may
        // be gone by then. The five units may pass the cap: 18 becomes 23.
        if (StrengthUI* s = Instance()) s->CurStrengthEvent(s->curStrength + 5);
      },
      "MainPanel", "EnergyVideo_Start", "1");
}

void StrengthUI::RestoreMaxStrength() { CurStrengthEvent(maxStrength / 2); }

void StrengthUI::SaveStrengthData() {
  // Before the record is handed over there is nothing to write to, and the live fields still hold
  // their defaults.
  if (!strengthData) return;
  strengthData->SetCurStrength(curStrength);
  strengthData->SetCurRestoreStrengthTime(curRestoreStrengthTime);
  strengthData->SetCurDateTime(engine::DateTime::UtcNow());
  strengthData->SetIsRestoreStrength(isRestoreStrength);
}

void StrengthUI::SetStrengthText() {
  SetText(strengthText, isRestoreStrength ? std::to_string(curStrength) + "/" + std::to_string(maxStrength)
                                          : std::to_string(curStrength));
}

int StrengthUI::coinNum() const {
  return CoinsCountSource ? CoinsCountSource() : engine::SettingsStore::Get<int>(kCoinsCountID, 0);
}

void StrengthUI::showCoinTex() { SetText(coinTex, std::to_string(coinNum())); }

void StrengthUI::Serialize(engine::Archive& ar) {
  UIBase<StrengthUI>::Serialize(ar);
  ar("curStrength", curStrength)("curRestoreStrengthTime", curRestoreStrengthTime)("isRestoreStrength",
                                                                                   isRestoreStrength);
}

}  // namespace game
