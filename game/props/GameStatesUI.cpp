// The in-game HUD: displays, offers, prop buttons and the prop flows.

#include "game/props/GameStatesUI.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/DataManager.h"
#include "game/data/StrengthUI.h"
#include "game/flow/GameState.h"
#include "game/flow/TimerManager.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/parking/MovementController.h"
#include "game/parking/UITouchHandler.h"
#include "game/props/PropManager.h"
#include "platform/bridge/ADManager.h"
#include "platform/bridge/MiniGameBase.h"
#include "ui/core/UIBehavior.h"
#include "ui/core/UISubManager.h"

namespace game {

REGISTER_COMPONENT(GameStatesUI);

namespace {

// These indices are shared by the rows of offers, the DataManager's records, the sprite lists and
// the button groups. Changing one number means reordering all of them.
constexpr int kAddStep = 0;
constexpr int kRemoveCar = 1;
constexpr int kAddTime = 2;
constexpr int kReduce = 3;
constexpr int kHyaline = 4;

// The red of the penalty float.
constexpr engine::Color kPenaltyRed{0.8f, 0, 0, 1};

std::string Bool(bool v) { return v ? "True" : "False"; }

// Without a bridge the answer is false, so uses are counted as normal.
bool NoAdModel() {
  platform::MiniGameBase* bridge = platform::MiniGameBase::Instance();
  return bridge && bridge->IsNoAdModel();
}

// Logs a missing manager, unlike HaveUseTimes and Record, which quietly report nothing. Meant for
// the flows that act on a prop, where the click would otherwise vanish without a trace.
DataManager* Data() {
  DataManager* d = DataManager::Instance();
  if (!d) engine::Debug::LogError("没有数据管理器：道具无法使用");
  return d;
}

// A missing manager counts as no uses left, so the buttons come out grey instead of failing.
bool HaveUseTimes(int index) {
  DataManager* d = DataManager::Instance();
  return d && d->CheckPropDataHaveUseTimes(index);
}

// The pointer leads into the manager's own array: changing CurUseTimes or IsActive through it
// changes the real record. It is null without a manager or for an index out of range.
PropInfor* Record(int index) {
  DataManager* d = DataManager::Instance();
  if (!d || index < 0 || index >= DataManager::kPropCount) return nullptr;
  return &d->PropInfors[static_cast<size_t>(index)];
}

// A granted use counts against the level's allowance, except in the no-ad configuration where
// the props are unlimited.
void CountUse(int index) {
  if (PropInfor* p = Record(index))
    if (!NoAdModel()) ++p->CurUseTimes;
}

// The panel is reached through a callback that may not be set; that case is logged instead of
// calling an empty function.
void ShowLosePanel() {
  if (DataManager::Actions().ShowLosePanel)
    DataManager::Actions().ShowLosePanel();
  else
    engine::Debug::LogError("失败界面未接入");
}

std::string Blue(int n) { return "<color='#0062ff'>" + std::to_string(n) + "</color>"; }

}  // namespace

GameStatesUI::GameStatesUI() {
  // Each row is filled by position: frame, mask, description, use counter, get button, refuse
  // button, title. The row order must follow the prop indices. The names are used to look widgets
  // up, so spellings such as "Tittle" have to match the widgets letter for letter.
  offers = {{
      {"AddStepMain_N", "AddStepMask_N", "AddStepText_N", "AddStepPropText_N", "GetAddStepPropButton_N",
       "NotGetAddStepPropButton_N", "AddStepTittle_N"},
      {"RemoveCarMain_N", "RemoveCarMask_N", "RemoveCarText_N", "RemoveCarPropText_N", "GetRemoveCarPropButton_N",
       "NotGetRemoveCarPropButton_N", "RemoveTittle_N"},
      {"AddTimeCountDownMain_N", "AddTimeCountDownMask_N", "AddTimeCountDownText_N", "AddTimeCountDownPropText_N",
       "GetAddTimeCountDownPropButton_N", "NotGetAddTimeCountDownPropButton_N", "AddTimeCountDownTittle_N"},
      {"ReduceMain_N", "ReduceMask_N", "ReduceText_N", "ReducePropText_N", "GetReducePropButton_N",
       "NotGetReducePropButton_N", "ReduceTittle_N"},
      {"HyalineMain_N", "HyalineMask_N", "HyalineText_N", "HyalinePropText_N", "GetHyalinePropButton_N",
       "NotGetHyalinePropButton_N", "HyalineTittle_N"},
  }};
}

void GameStatesUI::Serialize(engine::Archive& ar) {
  UIBase<GameStatesUI>::Serialize(ar);
  ar("isShowAddStep", isShowAddStep)("isShowRemoveCar", isShowRemoveCar)(
      "isShowAddTimeCountDown", isShowAddTimeCountDown)("isShowPropButton", isShowPropButton)(
      "isShowReduceCar", isShowReduceCar)("isShowHyalineCar", isShowHyalineCar);
  ar("curStepRemainText", curStepRemainText)("curTimeCountDownText", curTimeCountDownText)(
      "curStepReduceText", curStepReduceText)("propPanel", propPanel)("prop", prop);
  ar("propMainSprites", propMainSprites)("propTitleSprites", propTitleSprites)("propBtnSprites", propBtnSprites);
  ar("propMainSprites_Sea", propMainSprites_Sea)("propTitleSprites_Sea", propTitleSprites_Sea)("propBtnSprites_Sea",
                                                                                               propBtnSprites_Sea);
}

// Starts from a known state: offers closed, panel hidden, listeners added, prop buttons down. The
// steps build on each other, as the number displays at the end work only after BtnInit has run.
void GameStatesUI::Init() {
  UIBase<GameStatesUI>::Init();
  // Goes through ShowOffer, so closing also sets the countdown flag to true and switches the
  // board's touch on, not just the offers' own flags.
  for (int k = 0; k < kPropCount; ++k) SetIsShowOffer(k, false);
  ShowPanelEvent(false);
  BtnInit();
  SetSelfActive(GroupName(kAddStep), false);
  SetSelfActive(GroupName(kAddTime), false);
  // The buttons come up once a level's cars stand on the lot.
  IsShowPropButtonEvent(false);
  if (engine::GameObject* go = GetWidgetGameObject(curStepReduceText)) {
    // Alpha 0 keeps the penalty float invisible until showStepReduce gives it its solid red.
    if (auto* text = go->GetComponent<engine::ui::Text>()) text->color = {0.8f, 0, 0, 0};
    go->transform()->SetLocalPosition({0, 0, 0});
  }
  InstallActions();
  // BtnInit has set wired_ by now; any earlier, these two calls would be dropped and the texts
  // would keep their old content.
  ChangeStepRemain(GameState::curStepRemain);
  ChangeCurTimeCountDown(static_cast<int>(GameState::curTimeCountDown));
}

// Hooks the HUD into the calls made by other parts of the game. The lambdas look up Instance()
// when they run instead of keeping this, so a call without a HUD does nothing.
void GameStatesUI::InstallActions() {
  PropActions& a = DataManager::Actions();
  a.UseAddStepRemainPropButton = [](int index) {
    if (GameStatesUI* ui = Instance()) ui->UseAddStepRemainPropButton(index);
  };
  a.UseRemoveCarPropButton = [](int index, int count) {
    if (GameStatesUI* ui = Instance()) ui->UseRemoveCarPropButton(index, count);
  };
  a.UseAddTimeCountDownPropButton = [](int index, int seconds) {
    if (GameStatesUI* ui = Instance()) ui->UseAddTimeCountDownPropButton(index, seconds);
  };
  // The lot tells the HUD when a car has gone and when a walker has cost moves.
  LevelObjectsSpawner::CarRemovedCallback = [] {
    if (GameStatesUI* ui = Instance()) {
      ui->ResetProp_4Button();
      // The false asks for a real count of the cars: with one car left the transparency button
      // turns grey.
      ui->RestProp_5Btn(false);
    }
  };
  MovementController::ShowStepReduceCallback = [](int steps) {
    if (GameStatesUI* ui = Instance()) ui->showStepReduce(steps);
  };
}

void GameStatesUI::OnDestroy() {
  // Only the HUD that is still the current instance clears the hooks. An older one destroyed late
  // must not cut off its successor.
  if (Instance() == this) {
    PropActions& a = DataManager::Actions();
    a.UseAddStepRemainPropButton = nullptr;
    a.UseRemoveCarPropButton = nullptr;
    a.UseAddTimeCountDownPropButton = nullptr;
    LevelObjectsSpawner::CarRemovedCallback = nullptr;
    MovementController::ShowStepReduceCallback = nullptr;
  }
  UIBase<GameStatesUI>::OnDestroy();
}

void GameStatesUI::BtnInit() {
  // Init may run more than once. A second round of listeners would make one click act twice, for
  // example using up two held props.
  if (wired_) return;
  wired_ = true;
  // A group missing from the panel is skipped, so its button simply stays without an action.
  auto groupButton = [this](int index, std::function<void()> action) {
    if (ui::UISubManager* group = GetUISubManager(GroupName(index)))
      group->AddButtonListener(propButton, std::move(action));
  };
  groupButton(kAddStep, [this] { UseAddStepRemainPropButton(kAddStep); });
  // The 2 here is the number of cars a held prop removes, and the 50 below the seconds it adds.
  // The 0 passed for the last two props is ignored.
  groupButton(kRemoveCar, [this] { UseRemoveCarPropButton(kRemoveCar, 2); });
  groupButton(kAddTime, [this] { UseAddTimeCountDownPropButton(kAddTime, 50); });
  groupButton(kReduce, [this] { UseReduceCarPropButton(kReduce, 0); });
  groupButton(kHyaline, [this] { UseHyalineCarPropButton(kHyaline, 0); });
  // k is captured by value, so each get button keeps its own index after the loop has moved on.
  for (int k = 0; k < kPropCount; ++k) AddButtonListener(Offer(k).getButton, [this, k] { GetPropByAD(k); });
  AddButtonListener(Offer(kAddStep).notGetButton, [this] { NotGetAddStepPropButtonEvent(); });
  AddButtonListener(Offer(kRemoveCar).notGetButton, [this] { NotGetRemoveCarPropButtonEvent(); });
  AddButtonListener(Offer(kAddTime).notGetButton, [this] { NotGetAddTimeCountDownPropButtonEvent(); });
  // Refusing this offer or the next one just closes it; the three refusals above can also lead to
  // the lose panel.
  AddButtonListener(Offer(kReduce).notGetButton, [this] { SetIsShowReduceCar(false); });
  AddButtonListener(Offer(kHyaline).notGetButton, [this] { SetIsShowHyalineCar(false); });
}

void GameStatesUI::ShowPanelEvent(bool value) {
  // An offer left open when the level ends must not greet the next level.
  if (!value) {
    // Only open offers are closed, so hiding the panel starts no needless slides or timers.
    for (int k = 0; k < kPropCount; ++k)
      if (OfferFlag(k)) ShowOffer(k, false);
    if (isShowPropButton) IsShowPropButtonEvent(false);
  }
  UIBase<GameStatesUI>::ShowPanelEvent(value);
  // Pictures are chosen on each showing, because the next level may be of the other type.
  if (value) FreshTypeSprit();
}

void GameStatesUI::FreshTypeSprit() {
  engine::Debug::Log("刷新图片  -------  " + std::string(LevelTypeName(GameState::levelType)));
  const bool sea = GameState::levelType == LevelType::sea;
  // The lists are chosen together, so frames, titles and buttons cannot mix land and sea pictures.
  const auto& mains = sea ? propMainSprites_Sea : propMainSprites;
  const auto& titles = sea ? propTitleSprites_Sea : propTitleSprites;
  const auto& buttons = sea ? propBtnSprites_Sea : propBtnSprites;
  // The frame lists are indexed by prop, so they need entries at 0 and 2 although those are not
  // read. A list shorter than needed is allowed: with four entries, props 1 and 3 get their
  // picture and prop 4 keeps the one it has.
  for (int k : {kRemoveCar, kReduce, kHyaline}) {
    size_t i = static_cast<size_t>(k);
    if (i < mains.size()) SetImageSprite(Offer(k).main, mains[i]);
    if (i < titles.size()) SetImageSprite(Offer(k).title, titles[i]);
  }
  for (int k = 0; k < kPropCount; ++k) {
    size_t i = static_cast<size_t>(k);
    if (i >= buttons.size()) continue;
    if (ui::UISubManager* group = GetUISubManager(GroupName(k))) group->SetImageSprite(propButton, buttons[i]);
  }
}

// --- Displays ------------------------------------------------------------------------------------

// Before the panel has marked its widgets there is nothing to write to; Init shows the values.
void GameStatesUI::ChangeStepRemain(int stepCount) {
  if (wired_) SetText(curStepRemainText, std::to_string(stepCount));
}

void GameStatesUI::ChangeCurTimeCountDown(int time) {
  // The seconds are turned into display text by the same helper that StrengthUI provides.
  if (wired_) SetText(curTimeCountDownText, StrengthUI::CheckTimeToString(time));
}

// Floats "-n" up and fades it out. It can be called again while an earlier float is still running,
// which is why everything is stopped and reset first.
void GameStatesUI::showStepReduce(int stepCount) {
  engine::GameObject* go = GetWidgetGameObject(curStepReduceText);
  if (!go) return;
  SetText(curStepReduceText, "-" + std::to_string(stepCount));
  auto* text = go->GetComponent<engine::ui::Text>();
  if (text) text->color = kPenaltyRed;
  engine::Transform* t = go->transform();
  auto& tweens = engine::TweenService::Get();
  // Old tweens must stop before position and scale are reset, or they would go on pulling the text
  // along their earlier path.
  tweens.KillTarget(t);
  if (text) tweens.KillTarget(text);
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalScale({1, 1, 1});
  tweens.DOLocalMoveY(t, 100, 1);
  // Giving the sequence the transform as its target lets the KillTarget(t) of the next call stop
  // it as well.
  auto seq = tweens.CreateSequence().SetTarget(t);
  // Grows for 0.6 s, then fades and shrinks together for 0.4 s, so the sequence ends together with
  // the rise of 1 s.
  seq.Append(tweens.DOScale(t, 2.0f, 0.6f));
  if (text) seq.Append(engine::ui::DOFade(text, 0, 0.4f));
  seq.Join(tweens.DOScale(t, 1.0f, 0.4f));
}

// --- Offers ------------------------------------------------------------------------------------

bool& GameStatesUI::OfferFlag(int index) {
  switch (index) {
    case kAddStep:
      return isShowAddStep;
    case kRemoveCar:
      return isShowRemoveCar;
    case kAddTime:
      return isShowAddTimeCountDown;
    case kReduce:
      return isShowReduceCar;
    // Covers the transparency prop and any other number alike, so the index must be checked
    // beforehand, as IsShowOffer and SetIsShowOffer do.
    default:
      return isShowHyalineCar;
  }
}

bool GameStatesUI::IsShowOffer(int index) const {
  if (index < 0 || index >= kPropCount) return false;
  // The cast only serves to reuse the switch in OfferFlag; the flag is read and not changed.
  return const_cast<GameStatesUI*>(this)->OfferFlag(index);
}

void GameStatesUI::SetIsShowOffer(int index, bool value) {
  // An index from outside is checked here, because ShowOffer uses it directly to pick the offer's
  // row and flag.
  if (index < 0 || index >= kPropCount) {
    engine::Debug::LogError("没有这个道具弹窗: " + std::to_string(index));
    return;
  }
  ShowOffer(index, value);
}

void GameStatesUI::IsShowAddStepEvent(bool value) { ShowOffer(kAddStep, value); }
void GameStatesUI::IsShowRemoveCarEvent(bool value) { ShowOffer(kRemoveCar, value); }
void GameStatesUI::IsShowAddTimeCountDownEvent(bool value) { ShowOffer(kAddTime, value); }
void GameStatesUI::IsShowReduceCarEvent(bool value) { ShowOffer(kReduce, value); }
void GameStatesUI::IsShowHyalineCarEvent(bool value) { ShowOffer(kHyaline, value); }

// Opens or closes one offer in two steps. The slide, the countdown flag and the offer's flag
// change at once; the mask, the touch switch and the button's pulse are settled in last, after the
// slide when closing.
void GameStatesUI::ShowOffer(int k, bool value) {
  const PropOffer& o = Offer(k);
  // Amounts and use counts may have changed since the offer was last open, so the texts are
  // renewed before it slides in.
  if (value) PropFrameFresh();
  DoFadeFrame(o.main, value ? kShownPosition : kHiddenPosition, value, kOfferDuration);
  // The texts fade with the pictures when the frame carries a canvas group.
  if (engine::GameObject* main = GetWidgetGameObject(o.main))
    if (auto* group = main->GetComponent<engine::ui::CanvasGroup>()) {
      // Stops a fade still running from the previous call, so that two fades do not pull the alpha
      // in opposite directions.
      engine::TweenService::Get().KillTarget(group);
      engine::ui::DOFade(group, value ? 1.0f : 0.0f, kOfferDuration);
    }
  GameState::IsActiveTimeCountDown = !value;
  // Must be set before last runs, since last reads the flag to decide on the mask.
  OfferFlag(k) = value;
  // For this offer the touch changes at once, without waiting for last.
  if (k == kAddStep) UITouchHandler::SetEnabled(!value);
  if (value)
    if (PropInfor* p = Record(k))
      SetText(o.propText, "已使用次数" + std::to_string(p->CurUseTimes) + "/" + std::to_string(p->MaxUseTimes));

  // The mask follows once the slide has ended (at once when opening). It and the board's touch
  // follow the offer's state at that moment, so quick open-close-open sequences end right.
  engine::Ref<engine::GameObject> self(gameObject());
  auto last = [self, this, k, value] {
    if (!self) return;
    // Read when the timer fires, not when it was set. If an offer is closed and opened again
    // during the slide, the late call from the closing finds it open and leaves the mask on.
    const bool open = OfferFlag(k);
    SetSelfActive(Offer(k).mask, open);
    UITouchHandler::SetEnabled(k == kAddStep ? !value : !open);
    // The get button pulses while the offer is open (it lives on the button, so it stops when
    // the mask hides it); a pulse left from an earlier opening stops first.
    if (value && open)
      if (ui::UIBehavior* get = GetUIBehavior(Offer(k).getButton)) {
        get->StopAllCoroutines();
        get->DOScaleFrame(1, 1.2f, 1);
      }
  };
  // Opening also goes through the timer, with a delay of 0. Without a timer manager the step runs
  // right here, so the mask and touch are still settled.
  if (TimerManager* timers = TimerManager::Instance())
    timers->AddTimer(last, value ? 0.0f : kOfferDuration);
  else
    last();
}

void GameStatesUI::IsShowPropButtonEvent(bool value) {
  isShowPropButton = value;
  engine::GameObject* panel = GetWidgetGameObject(propPanel);
  // A missing panel counts as no groups, which skips the loop; the two repaints at the end still
  // run.
  int groups = panel ? panel->transform()->childCount() : 0;
  for (int i = 0; i < groups && i < kPropCount; ++i) {
    // A spent prop's button stays grey and disabled when the buttons come back.
    SetGroupButtonEnabled(i, value && HaveUseTimes(i));
    // Add moves and add time have no button of their own: their offers open by themselves.
    if (i != kAddStep && i != kAddTime) SetSelfActive(GroupName(i), value);
  }
  // These come after the loop because the loop looks only at the uses left, while these two
  // buttons also depend on the cars and on pending charges.
  ResetProp_4Button();
  RestProp_5Btn(true);
}

// --- Buttons ---------------------------------------------------------------------------------

void GameStatesUI::SetGroupButtonEnabled(int index, bool enabled) {
  // Changes only whether the button can be pressed; its colour is the business of PaintPropButton.
  if (ui::UISubManager* group = GetUISubManager(GroupName(index))) group->SetButtonActive(propButton, enabled);
}

// Sets colour, add icon and usability together so that they agree. With keepIcon the icon stays
// shown or hidden as it was, and showAddIcon is ignored.
void GameStatesUI::PaintPropButton(int index, bool usable, bool showAddIcon, bool keepIcon) {
  ui::UISubManager* group = GetUISubManager(GroupName(index));
  if (!group) return;
  const engine::Color c = usable ? kUsableColor : kGreyColor;
  group->SetImageColor(addIcon, c);
  group->SetImageColor(propButton, c);
  if (!keepIcon) group->SetSelfActive(addIcon, showAddIcon);
  group->SetButtonActive(propButton, usable);
}

void GameStatesUI::ResetPropButton(int index, bool isActive) {
  engine::Debug::Log("-----------------重置道具按钮的反馈 " + std::to_string(index) + Bool(isActive));
  if (HaveUseTimes(index)) {
    // The flag is turned round: the add icon is shown when the prop is not held, and hidden when
    // it is ready to use.
    PaintPropButton(index, true, !isActive, false);
  } else {
    engine::Debug::Log("-------222----------重置道具按钮的反馈 " + std::to_string(index) + Bool(isActive));
    PaintPropButton(index, false, false, false);
  }
  // The last two buttons have further conditions, so their repaint overrules the general one above
  // when index is 3 or 4.
  ResetProp_4Button();
  RestProp_5Btn(true);
}

void GameStatesUI::ResetPropButtonClickCount() {
  DataManager* d = DataManager::Instance();
  if (!d) return;
  // A held prop passes its IsActive flag on, so its button comes back without the add icon.
  for (int i = 0; i < DataManager::kPropCount; ++i) ResetPropButton(i, d->PropInfors[static_cast<size_t>(i)].IsActive);
}

void GameStatesUI::ResetProp_4Button() {
  // A count below zero would fail the "== 0" test below and lock the button, so it is brought back
  // to zero.
  if (GameState::IsReduceCar < 0) GameState::IsReduceCar = 0;
  // Asked every time: it also switches the long cars' highlight with the pending charge.
  const bool longCar = LevelObjectsSpawner::CheckExsitLongCar();
  // Needs a use left, a long car on the lot and no charge pending. After a charge is granted the
  // button stays grey until a tap on a car has spent it.
  const bool usable = HaveUseTimes(kReduce) && longCar && GameState::IsReduceCar == 0;
  PaintPropButton(kReduce, usable, false, true);
}

void GameStatesUI::RestProp_5Btn(bool isExsit) {
  if (GameState::IsHyaline < 0) GameState::IsHyaline = 0;
  // With isExsit true the cars are not counted. With false there must be at least two: a count of
  // 2 leaves the button usable, a count of 1 does not.
  const bool usable =
      HaveUseTimes(kHyaline) && GameState::IsHyaline == 0 && (isExsit || LevelObjectsSpawner::MovablesCount() > 1);
  PaintPropButton(kHyaline, usable, false, true);
}

void GameStatesUI::SetPropButtonEnable(bool isActive) {
  for (int i = 0; i < kPropCount; ++i) SetGroupButtonEnabled(i, isActive);
  // Overrules the loop for the shorten button, which may stay unusable even when isActive is true.
  ResetProp_4Button();
}

// CurUseTimes doubles as the index of the next use. With amounts 5 and 8, one use made gives 8;
// after two uses the list is exhausted and the fallback is returned.
int GameStatesUI::NextAmount(int index, int fallback) const {
  PropInfor* p = Record(index);
  if (!p || p->CurUseTimes >= p->MaxUseTimes || !p->Count || static_cast<size_t>(p->CurUseTimes) >= p->Count->size())
    return fallback;
  return (*p->Count)[static_cast<size_t>(p->CurUseTimes)].getCount(-1);
}

// Rewrites the texts of all offers, not just the one about to open. A spent prop shows the
// fallback amounts, such as 1 move or 60 seconds.
void GameStatesUI::PropFrameFresh() {
  for (int k = 0; k < kPropCount; ++k)
    if (PropInfor* p = Record(k))
      SetText(Offer(k).propText, "已使用次数:" + std::to_string(p->CurUseTimes) + "/" + std::to_string(p->MaxUseTimes));
  const bool sea = GameState::levelType == LevelType::sea;
  SetText(Offer(kAddStep).text, "补充步数" + Blue(NextAmount(kAddStep, 1)) + "步");
  // In the no-ad configuration a fixed number replaces the amount from the prop's list.
  const int remove = NoAdModel() ? PropManager::kNoAdRemoveCount : NextAmount(kRemoveCar, 1);
  SetText(Offer(kRemoveCar).text, "随机移除" + Blue(remove) + (sea ? "艘船只" : "辆车"));
  SetText(Offer(kAddTime).text, "补充时间" + Blue(NextAmount(kAddTime, 60)) + "秒");
  SetText(Offer(kReduce).text, "指定" + Blue(NextAmount(kReduce, 1)) + (sea ? "艘长船缩短" : "辆长车辆缩短"));
  SetText(Offer(kHyaline).text,
          "指定" + Blue(NextAmount(kHyaline, 1)) + (sea ? "艘船只变得透明\n持续一回合" : "辆车辆变得透明\n持续一回合"));
  ResetProp_4Button();
}

// --- Prop flows ------------------------------------------------------------------------------

void GameStatesUI::UseAddStepRemainPropButton(int index) {
  PropFrameFresh();
  DataManager* d = Data();
  if (!d) return;
  const bool uses = d->CheckPropDataHaveUseTimes(index);
  const bool held = d->CheckPropDataCanUse(index);
  engine::Debug::Log("点击道具  " + Bool(uses) + Bool(held));
  if (!uses) return;
  if (held) {
    // The amount is read before CountUse, which moves CurUseTimes on to the next entry. In the
    // other order the player would get the amount of the following use.
    if (PropManager* pm = PropManager::Instance()) pm->AddStepRemain(NextAmount(index, 0));
    CountUse(index);
    // Marks the held prop as used up, so the next click leads to the offer again.
    if (PropInfor* p = Record(index)) p->IsActive = false;
    ResetPropButton(index, false);
    return;
  }
  SetIsShowOffer(index, true);
}

// Works like the flow for moves, except that the amount comes from the caller: a click on the
// button passes 2, whatever the prop's list says.
void GameStatesUI::UseRemoveCarPropButton(int index, int count) {
  PropFrameFresh();
  DataManager* d = Data();
  if (!d || !d->CheckPropDataHaveUseTimes(index)) return;
  // Holding the prop is checked only after the uses left, so a held prop with no uses left does
  // nothing.
  if (d->CheckPropDataCanUse(index)) {
    if (PropManager* pm = PropManager::Instance()) pm->RemoveRandomCar(count);
    CountUse(index);
    if (PropInfor* p = Record(index)) p->IsActive = false;
    ResetPropButton(index, false);
    return;
  }
  SetIsShowOffer(index, true);
}

void GameStatesUI::UseAddTimeCountDownPropButton(int index, int timeCountDown) {
  PropFrameFresh();
  DataManager* d = Data();
  if (!d || !d->CheckPropDataHaveUseTimes(index)) return;
  // Only gathered for the log line; the decision below does not depend on the icon.
  bool iconShown = false;
  if (ui::UISubManager* group = GetUISubManager(GroupName(index)))
    if (engine::GameObject* icon = group->GetWidgetGameObject(addIcon)) iconShown = icon->activeSelf();
  engine::Debug::Log("图标显示  " + Bool(iconShown));
  if (d->CheckPropDataCanUse(index)) {
    // The seconds are those handed in by the caller, 50 from the button, and not the amount shown
    // in the offer.
    if (PropManager* pm = PropManager::Instance()) pm->AddTimeCountDown(static_cast<float>(timeCountDown));
    CountUse(index);
    if (PropInfor* p = Record(index)) p->IsActive = false;
    ResetPropButton(index, false);
    return;
  }
  engine::Debug::Log("点击加时间  --2");
  SetIsShowOffer(index, true);
}

// Does not apply the prop itself: the shortening needs a car the player picks, so this only opens
// the offer. The second argument is unused.
void GameStatesUI::UseReduceCarPropButton(int index, int) {
  PropFrameFresh();
  if (HaveUseTimes(index)) SetIsShowOffer(index, true);
}

void GameStatesUI::UseHyalineCarPropButton(int index, int) {
  PropFrameFresh();
  // As with shortening, the car is chosen by a later tap, so a click here leads no further than
  // the offer.
  if (HaveUseTimes(index)) SetIsShowOffer(index, true);
}

void GameStatesUI::GetPropByAD(int index) {
  PropInfor* p = Record(index);
  // The same conditions as in NextAmount. They must hold before Count is indexed below, as the
  // amount of this use goes into the video request.
  if (!p || p->CurUseTimes >= p->MaxUseTimes || !p->Count || static_cast<size_t>(p->CurUseTimes) >= p->Count->size()) {
    engine::Debug::LogWarning("道具没有可用次数: " + std::to_string(index));
    return;
  }
  // Kept as a copy, so the request names the use that was asked for.
  const int use = p->CurUseTimes;
  const propTap& tap = (*p->Count)[static_cast<size_t>(use)];
  engine::Ref<engine::GameObject> self(gameObject());
  // Runs when the ad manager calls it, by which time the HUD may be gone; hence the test of self
  // before anything of this is touched. It captures the index and looks the record up again
  // instead of keeping p.
  auto done = [self, this, index] {
    if (!self) return;
    switch (index) {
      case kAddStep:
        AddStepRemainEvent(index);
        break;
      case kRemoveCar:
        RemoveRandomCarEvent(index, 0);
        break;
      case kAddTime:
        AddTimeCountDownEvent(index, 0);
        break;
      case kReduce:
        ReduceCarEvent(index);
        break;
      default:
        HyalineCarEvent(index);
        break;
    }
  };
  platform::ADManager* ads = platform::ADManager::Get();
  // Without an ad manager nothing is granted and the offer stays open.
  if (!ads) return;
  // The numbers sent count from 1: prop 0 becomes "GetProp_id1_Start", and level 0 in its first
  // use is sent as "1" and "1".
  ads->WatchAD(done, "GamePanel", "GetProp_id" + std::to_string(index + 1) + "_Start", "1",
               std::to_string(GameState::CurrentLevelId + 1), std::to_string(use + 1), std::to_string(tap.getCount(-1)),
               std::to_string(tap.getCountRange(-1)));
}

namespace {
// A watched video: close the offer, apply the prop, refresh its button.
void Granted(GameStatesUI& ui, int index) {
  ui.SetIsShowOffer(index, false);
  // Must run before the button is refreshed, because ResetPropButton reads the uses left and the
  // pending charges. Without a manager the error is logged and the prop is not applied.
  if (DataManager* d = Data()) d->UseProp(index);
  ui.ResetPropButton(index, false);
}
}  // namespace

// This and the four below share one path; the extra amounts in some signatures are ignored, as
// UseProp is given only the index.
void GameStatesUI::AddStepRemainEvent(int index) { Granted(*this, index); }
void GameStatesUI::RemoveRandomCarEvent(int index, int) { Granted(*this, index); }
void GameStatesUI::AddTimeCountDownEvent(int index, float) { Granted(*this, index); }
void GameStatesUI::ReduceCarEvent(int index) { Granted(*this, index); }
void GameStatesUI::HyalineCarEvent(int index) { Granted(*this, index); }

void GameStatesUI::NotGetAddStepPropButtonEvent() {
  SetIsShowAddStep(false);
  // Losing follows when no moves remain or the offer cannot come again. With 3 moves left and a
  // use remaining, play simply goes on.
  if (GameState::curStepRemain <= 0 || !HaveUseTimes(kAddStep)) ShowLosePanel();
}

void GameStatesUI::NotGetRemoveCarPropButtonEvent() {
  SetIsShowRemoveCar(false);
  // Moves and time play no part here: only a prop with no uses left leads to the lose panel.
  if (!HaveUseTimes(kRemoveCar)) ShowLosePanel();
}

void GameStatesUI::NotGetAddTimeCountDownPropButtonEvent() {
  SetIsShowAddTimeCountDown(false);
  // Follows the rule for moves, with the remaining time in their place: at 0 seconds, or with no
  // uses left, refusing loses the level.
  if (GameState::curTimeCountDown <= 0 || !HaveUseTimes(kAddTime)) ShowLosePanel();
}

}  // namespace game
