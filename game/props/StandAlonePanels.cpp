// The two stand-alone panels of moves and countdown.

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/data/StrengthUI.h"
#include "game/flow/GameState.h"
#include "game/parking/UITouchHandler.h"
#include "game/props/StepRemainUI.h"
#include "game/props/TimeCountDownUI.h"

namespace game {

// Runs two panels of the same build: each shows a value, and each has an offer behind a mask. Both
// open and close their offer through ShowMask, which also switches the board's touch, so the offer
// flag, the mask and the touch change together. An accepted offer writes the enlarged value to the
// game state and not to the panel's own text, which changes only when ChangeStepRemain or
// ChangeCurTimeCountDown is called.
REGISTER_COMPONENT(StepRemainUI);
REGISTER_COMPONENT(TimeCountDownUI);

namespace {
constexpr float kMaskFade = 0.5f;

// The offer's mask: from clear (opening) or opaque (closing) to the other over 0.5 s; the board
// takes no touches while the offer is open.
template <class Panel>
void ShowMask(Panel& panel, const std::string& mask, bool value) {
  // Sets the starting alpha outright, so the fade does not depend on where an earlier one left the
  // mask.
  panel.SetImageColorAlpha(mask, value ? 0.0f : 1.0f);
  panel.ImageDOFade(mask, value ? 1.0f : 0.0f, kMaskFade);
  UITouchHandler::SetEnabled(!value);
  panel.SetSelfActive(mask, value);
}
}  // namespace

void StepRemainUI::Serialize(engine::Archive& ar) {
  UIBase<StepRemainUI>::Serialize(ar);
  // Only the flag itself passes through here; the mask and the touch are not touched. Init closes
  // the offer afterwards whatever value was read.
  ar("isShowAddStep", isShowAddStep)("curStepRemainText", curStepRemainText)("addStepMask", addStepMask)(
      "addStepButton", addStepButton)("notAddStepButton", notAddStepButton);
}

void StepRemainUI::Init() {
  UIBase<StepRemainUI>::Init();
  AddButtonListener(addStepButton, [this] { AddStepButton(); });
  AddButtonListener(notAddStepButton, [this] { NotAddStepButton(); });
  // Goes through the setter even though the flag starts false, because the setter also hides the
  // mask and lets the board take touches.
  SetIsShowAddStep(false);
  ShowPanelEvent(false);
}

void StepRemainUI::ChangeStepRemain(int stepCount) {
  SetText(curStepRemainText, "剩余步数:" + std::to_string(stepCount));
}

void StepRemainUI::SetIsShowAddStep(bool value) {
  isShowAddStep = value;
  ShowMask(*this, addStepMask, value);
}

void StepRemainUI::AddStepButton() {
  // Reads the plain value and assigns through the property, so what hangs on a change of moves
  // runs too. With 3 moves left this assigns 53.
  GameState::CurStepRemain = GameState::curStepRemain + kAddSteps;
  SetIsShowAddStep(false);
}

void StepRemainUI::NotAddStepButton() { engine::Debug::Log("不回复步数"); }

void TimeCountDownUI::Serialize(engine::Archive& ar) {
  UIBase<TimeCountDownUI>::Serialize(ar);
  ar("isShowAddTimeCountDown", isShowAddTimeCountDown)("curTimeCountDownText", curTimeCountDownText)(
      "addTimeCountDownMask", addTimeCountDownMask)("addTimeCountDownButton", addTimeCountDownButton)(
      "notAddTimeCountDownButton", notAddTimeCountDownButton);
}

void TimeCountDownUI::Init() {
  UIBase<TimeCountDownUI>::Init();
  AddButtonListener(addTimeCountDownButton, [this] { AddTimeCountDownButton(); });
  AddButtonListener(notAddTimeCountDownButton, [this] { NotAddTimeCountDownButton(); });
  SetIsShowAddTimeCountDown(false);
  ShowPanelEvent(false);
}

void TimeCountDownUI::ChangeCurTimeCountDown(int time) {
  // Takes whole seconds, while the countdown's additions are floats; a caller passing a float
  // loses the fraction.
  SetText(curTimeCountDownText, "倒计时：" + StrengthUI::CheckTimeToString(time));
}

void TimeCountDownUI::SetIsShowAddTimeCountDown(bool value) {
  isShowAddTimeCountDown = value;
  ShowMask(*this, addTimeCountDownMask, value);
}

void TimeCountDownUI::AddTimeCountDownButton() {
  SetIsShowAddTimeCountDown(false);
  GameState::CurTimeCountDown = GameState::curTimeCountDown + kAddSeconds;
  // Adding seconds does not start the clock by itself; this flag does, so it is set once the new
  // time is in place.
  GameState::IsActiveTimeCountDown = true;
}

void TimeCountDownUI::NotAddTimeCountDownButton() { engine::Debug::Log("放弃恢复倒计时"); }

}  // namespace game
