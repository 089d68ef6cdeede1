/*
 * Runs the choice a player gets when stamina is lacking: one button declines and goes to the main
 * menu, the other plays a video, refills stamina and resumes what was interrupted. strengthBack
 * holds that interrupted action; when it is empty, the current main level is started again
 * instead. Hiding the panel empties strengthBack, so the video's success path takes the action out
 * before it hides anything. Leaving and restarting go through two static callbacks installed from
 * outside.
 */
#include "game/data/LackOfStrengthUI.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/storage/SettingsStore.h"
#include "platform/bridge/ADManager.h"

namespace game {

REGISTER_COMPONENT(LackOfStrengthUI);

namespace {
// The callbacks are static and outlive any panel; once this has emptied them, their callers log an
// error until they are installed again.
engine::StaticReset resetFlow([] {
  LackOfStrengthUI::ReturnMainInterfaceCallback = nullptr;
  LackOfStrengthUI::NextLevelNewCallback = nullptr;
});
// The typed settings key of the stored main-level index.
constexpr int kCurrentLevelID = 2;

void ReturnMainInterface() {
  if (LackOfStrengthUI::ReturnMainInterfaceCallback)
    LackOfStrengthUI::ReturnMainInterfaceCallback(false);
  else
    engine::Debug::LogError("返回主界面未接入");
}
}  // namespace

void LackOfStrengthUI::Init() {
  UIBase<LackOfStrengthUI>::Init();
  AddButtonListener(forgetStrengthButton, [this] { ForgetStrengthButtonEvent(); });
  AddButtonListener(getStrengthByADButton, [this] { GetStrengthByADButtonEvent(); });
  SetIsShowPanel(false);
}

void LackOfStrengthUI::ShowPanelEvent(bool value) {
  UIBase<LackOfStrengthUI>::ShowPanelEvent(value);
  if (value) {
    // pulsing_ is never cleared, so the pulse is started on the first show only and repeated shows
    // do not stack further tweens.
    if (!pulsing_) {
      pulsing_ = true;
      DOScaleFrame(getStrengthByADButton, 1.0f, 1.2f, 1.0f);
    }
  } else {
    // A closed offer must never resume an action later.
    strengthBack = nullptr;
  }
}

void LackOfStrengthUI::SetStrengthBack(StrengthBack back) {
  if (back) strengthBack = std::move(back);
}

void LackOfStrengthUI::ForgetStrengthButtonEvent() {
  engine::Debug::Log("不领取体力");
  SetIsShowPanel(false);
  ReturnMainInterface();
  strengthBack = nullptr;
}

void LackOfStrengthUI::GetStrengthByADButtonEvent() {
  engine::Debug::Log("看广告领取体力-------------体力回满");
  platform::ADManager::Get()->WatchAD(
      [] {
        // Looked up when the video ends, not captured at the click, because the panel may be gone
        // by then.
        LackOfStrengthUI* self = Instance();
        if (!self) return;
        if (!self->strengthBack) {
          self->RestoreMaxStrength();
          return;
        }
        // Moved to a local first, since SetIsShowPanel(false) below drops the member. Stamina is
        // refilled before back() runs, or the resumed action would find none again.
        StrengthBack back = std::move(self->strengthBack);
        self->strengthBack = nullptr;
        if (StrengthUI* s = StrengthUI::Instance()) s->RestoreMaxStrength();
        self->SetIsShowPanel(false);
        back();
      },
      [] { ReturnMainInterface(); }, "GamePanel", "RestoreMaxEnergyVideo_Start", "1");
}

void LackOfStrengthUI::RestoreMaxStrength() {
  if (StrengthUI* s = StrengthUI::Instance()) s->RestoreMaxStrength();
  SetIsShowPanel(false);
  // NextLevelNew moves on by one, so stepping back first lands on the same level: a stored 5
  // becomes 4, then 5 again.
  engine::SettingsStore::Set(kCurrentLevelID, engine::SettingsStore::Get<int>(kCurrentLevelID, 0) - 1);
  if (NextLevelNewCallback)
    NextLevelNewCallback();
  else
    engine::Debug::LogError("下一关未接入");
}

void LackOfStrengthUI::Serialize(engine::Archive& ar) { UIBase<LackOfStrengthUI>::Serialize(ar); }

}  // namespace game
