// The block mode HUD: countdown, prop buttons, the four offers and the guide.

#include "game/block/BlockModelUI.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TweenAnimator.h"
#include "engine/ui/UiTweens.h"
#include "game/block/BlockScreens.h"
#include "game/block/Block_LevelController.h"
#include "game/data/StrengthUI.h"
#include "game/flow/GameController.h"
#include "game/flow/TimerManager.h"
#include "game/level/Level.h"
#include "game/parking/UITouchHandler.h"
#include "platform/bridge/ADManager.h"
#include "platform/bridge/MiniGameBase.h"

namespace game {

// Runs the overlay of a block game, with every offer and the guide opened and closed through
// ShowOffer, which moves the frame, pauses or resumes the countdown, switches board touches and
// toggles the mask by timer. A get button leads to UsePropCall, which requests a video and, once
// granted, applies the prop, closes the offer, counts the use and refreshes the buttons. Use
// counts and prop lists belong to the current board and share one index. Init has to run before
// countdown changes can reach the text.
REGISTER_COMPONENT(BlockModelUI);

namespace {

// Seconds for a frame to move and fade. The mask's closing timer uses the same value, so the mask
// goes when the frame has finished leaving.
constexpr float kOfferSlide = 0.5f;
constexpr float kGuideDelay = 0.8f;
// Page n rests at x = -800 * n, so page 0 is at 0 and the last page, 3, at -2400.
constexpr float kPageWidth = 800.0f;
constexpr int kLastPage = 3;
const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGrey{0.55f, 0.55f, 0.55f, 1};

Block_LevelController* Board() { return Block_LevelController::Instance(); }

// Creates the timer manager on first need. The result is still null when there is neither a
// manager nor a running engine, so callers test it before adding a timer.
TimerManager* Timers() {
  TimerManager* timers = TimerManager::Instance();
  if (!timers && engine::Runtime::HasCurrent()) {
    auto* go = engine::Runtime::Current().CreateGameObject("TimerManager");
    timers = go->AddComponent<TimerManager>();
  }
  return timers;
}

// Index 0 is the tip, 1 the colour refresh, 2 added time and 3 the revive; propUseNums and
// propUseIng are read with the same order. The returned pointer is owned by the board's level, so
// use it at once and do not keep it.
const PropTapList* PropList(int index) {
  Block_LevelController* board = Board();
  if (!board || !board->blockLevel) return nullptr;
  const BlockLevel& l = *board->blockLevel;
  // Holds addresses of the level's shared pointers, so no ownership is taken. The index is checked
  // before the array is read.
  const std::shared_ptr<PropTapList>* lists[] = {&l.tipPropGroup, &l.freshPropGroup, &l.timeAddPropGroup,
                                                 &l.risePropGroup};
  if (index < 0 || index > 3 || !*lists[index]) return nullptr;
  return lists[index]->get();
}

// Without a bridge the answer is false, and uses are then counted as usual.
bool NoAdModel() {
  platform::MiniGameBase* bridge = platform::MiniGameBase::Existing();
  return bridge && bridge->IsNoAdModel();
}

}  // namespace

void BlockModelUI::Serialize(engine::Archive& ar) {
  UIBase::Serialize(ar);
  ar("TipMask", TipMask)("TipMain", TipMain)("TipText", TipText)("TipPropText", TipPropText)(
      "GetTipPropButton", GetTipPropButton)("NotGetTipPropButton", NotGetTipPropButton);
  ar("FreshMask", FreshMask)("FreshMain", FreshMain)("FreshText", FreshText)("FreshPropText", FreshPropText)(
      "GetFreshPropButton", GetFreshPropButton)("NotGetFreshPropButton", NotGetFreshPropButton);
  ar("AddTimeCountDownMask", AddTimeCountDownMask)("AddTimeCountDownMain", AddTimeCountDownMain)(
      "AddTimeCountDownText", AddTimeCountDownText)("AddTimeCountDownPropText", AddTimeCountDownPropText)(
      "GetAddTimeCountDownPropButton", GetAddTimeCountDownPropButton)("NotGetAddTimeCountDownPropButton",
                                                                      NotGetAddTimeCountDownPropButton);
  ar("RiseMask", RiseMask)("RiseMain", RiseMain)("RiseText", RiseText)("RisePropText", RisePropText)(
      "GetRisePropButton", GetRisePropButton)("NotGetRisePropButton", NotGetRisePropButton);
  // The page number and the resting position are stored separately but must agree: page 2 goes
  // with x = -1600, otherwise the first swipe starts from the wrong place.
  ar("GuideMask", GuideMask)("GuideMain", GuideMain)("guidePageNum", guidePageNum)("AnimatorGroup", AnimatorGroup)(
      "AnimatorGroupPos", AnimatorGroupPos);
  ar("PropPanel", PropPanel)("prop", prop)("propButton", propButton)("addIcon", addIcon)("GuideBtn", GuideBtn)(
      "GuideCloseBtn", GuideCloseBtn)("CurTimeCountDownText", CurTimeCountDownText);
  ar("isShowTip", isShowTip)("isShowAddTime", isShowAddTime)("isShowFresh", isShowFresh)("isShowRise", isShowRise)(
      "isShowGuide", isShowGuide);
}

void BlockModelUI::OnEnable() {
  // The cast drops the fraction, so 59.9 seconds left is shown as 59. The handle is kept because
  // OnDisable needs it to remove this listener, which captures a raw this.
  timeHandle_ = GameController::CurTimeCountDownChanged.Add(
      [this](float value) { ChangeCurTimeCountDown(static_cast<int>(value)); });
}

void BlockModelUI::OnDisable() {
  GameController::CurTimeCountDownChanged.Remove(timeHandle_);
  timeHandle_ = 0;
}

void BlockModelUI::Init() {
  UIBase::Init();
  initialised_ = true;
  initBtnEven();
  // The qualified call runs the base hiding alone, not the override below. The closes that follow
  // go by the isShow flags, so an offer loaded as open takes the full closing path.
  UIBase::ShowPanelEvent(false);
  showTipPanel(false);
  showFreshPanel(false);
  showAddTimePanel(false);
  showRisePanel(false);
  showGuidePanel(false);
}

void BlockModelUI::initBtnEven() {
  // Only the tip and the refresh have a button here that opens their offer; the other two offers
  // get just their get and not-get buttons. With the default prefix the group names are Prop1_S
  // and Prop2_S.
  if (ui::UISubManager* g = GetUISubManager(prop + "1_S"))
    g->AddButtonListener(propButton, [this] { showTipPanel(true); });
  if (ui::UISubManager* g = GetUISubManager(prop + "2_S"))
    g->AddButtonListener(propButton, [this] { showFreshPanel(true); });
  AddButtonListener(GetTipPropButton, [this] { GetBlockTipEvent(); });
  AddButtonListener(GetFreshPropButton, [this] { FreshRandomBlockEvent(); });
  AddButtonListener(GetAddTimeCountDownPropButton, [this] { GetAddTimeCountDownEvent(); });
  AddButtonListener(GetRisePropButton, [this] { RisePropEvent(); });
  AddButtonListener(NotGetTipPropButton, [this] { showTipPanel(false); });
  AddButtonListener(NotGetFreshPropButton, [this] { showFreshPanel(false); });
  AddButtonListener(NotGetAddTimeCountDownPropButton, [this] { NotGetAddTimeCountDownEvent(); });
  AddButtonListener(NotGetRisePropButton, [this] { NoRishPropEvent(); });
  AddButtonListener(GuideBtn, [this] { showGuidePanel(true); });
  AddButtonListener(GuideCloseBtn, [this] { showGuidePanel(false); });
}

void BlockModelUI::ShowPanelEvent(bool value) {
  UIBase::ShowPanelEvent(value);
  if (!value) {
    // The HUD goes with its board (the way back to the menu, the win screen): what is open on
    // it is put away with it, the guide too, and the countdown and touch input stay as the
    // caller left them. The HUD takes presses while its board is being hidden, and a guide
    // opened then used to stay open, over the next block game.
    isShowTip = isShowFresh = isShowAddTime = isShowRise = isShowGuide = false;
    // The flags were cleared first, so this close and the four below take ShowOffer's early return
    // and leave the countdown and touch input alone. When the panel is being shown instead, an
    // offer still marked open closes in full and restarts the countdown.
    showGuidePanel(false);
  }
  showTipPanel(false);
  showFreshPanel(false);
  showAddTimePanel(false);
  showRisePanel(false);
  if (value && !engine::PlayerPrefs::HasKey(kFirstBlockModelKey))
    if (TimerManager* timers = Timers()) {
      // Each show takes a new number and the timer remembers its own. After two shows within 0.8 s
      // the first timer finds a newer number and does nothing, so the guide opens once.
      const int generation = ++guideGeneration_;
      engine::Ref<BlockModelUI> self(this);
      timers->AddTimer(
          [self, generation] {
            // Once per installation, and once for several shows within the delay.
            if (!self || generation != self->guideGeneration_ || !self->IsShowPanel() ||
                engine::PlayerPrefs::HasKey(kFirstBlockModelKey))
              return;
            // The key is written only when the guide really opens; a panel hidden before the delay
            // ends leaves it unset, and the next show tries again.
            self->showGuidePanel(true);
            engine::PlayerPrefs::SetString(kFirstBlockModelKey, "true");
          },
          kGuideDelay);
    }
}

// --- Countdown -----------------------------------------------------------------------------------

void BlockModelUI::ChangeCurTimeCountDown(int time) {
  if (!initialised_) return;  // the widgets are marked before the panel's first frame
  // A countdown that has run below zero is shown as zero.
  SetText(CurTimeCountDownText, StrengthUI::CheckTimeToString(std::max(0, time)));
}

// --- Offers --------------------------------------------------------------------------------------

void BlockModelUI::ShowOffer(const std::string& main, const std::string& mask, const std::string& getButton, bool& flag,
                             bool value, bool withTexts) {
  // Read before the flag is overwritten below, since it tells a real close from one that merely
  // puts the frame away.
  const bool wasOpen = flag;
  DoFadeFrame(main, value ? engine::Vector2{0, 75} : engine::Vector2{0, 150}, value, kOfferSlide);
  // The frame's texts fade with its images, and a closed frame takes no touches.
  if (engine::GameObject* frame = GetWidgetGameObject(main))
    if (auto* group = frame->GetComponent<engine::ui::CanvasGroup>()) {
      engine::ui::DOFade(group, value ? 1.0f : 0.0f, kOfferSlide);
      group->blocksRaycasts = value;
    }
  if (!value && !wasOpen) {
    // Closing an offer that is not open only puts it away: the countdown and the board's touch
    // input belong to whoever has them now.
    SetSelfActive(mask, false);
    return;
  }
  if (value) {
    if (withTexts) freshPropText();
    // The guide passes an empty name because it has no get button to animate.
    if (!getButton.empty()) DOScaleFrame(getButton, 1, 1.2f, 1);
    GameController::IsActiveTimeCountDown = false;
  } else {
    GameController::IsActiveTimeCountDown = true;
  }
  // The flag is a reference to the offer's isShow member, so this records the new state where the
  // timer below can compare it.
  flag = value;
  UITouchHandler::SetEnabled(!value);
  if (TimerManager* timers = Timers()) {
    engine::Ref<BlockModelUI> self(this);
    // This points into the panel itself, so the callback must test self before reading through it.
    const bool* stored = &flag;
    timers->AddTimer(
        [self, mask, value, stored, main] {
          if (!self || *stored != value) return;  // reopened or closed again meanwhile
          self->SetSelfActive(mask, value);
          UITouchHandler::SetEnabled(!value);
          // The page animations start only after the mask has been activated, and only for the
          // guide, which is recognised by its frame name.
          if (value && main == self->GuideMain) self->StartGuideAnimations();
        },
        value ? 0.0f : kOfferSlide);
  }
}

void BlockModelUI::showAddTimePanel(bool value) {
  // With five uses spent the offer is never shown and the game is lost at once. Closing skips this
  // test, so the fifth use can still close its own offer.
  if (value && PropUses(2) >= kPropUseLimit) {
    BlockScreens::ShowLosePanel();
    return;
  }
  ShowOffer(AddTimeCountDownMain, AddTimeCountDownMask, GetAddTimeCountDownPropButton, isShowAddTime, value, true);
}

void BlockModelUI::showRisePanel(bool value) {
  ShowOffer(RiseMain, RiseMask, GetRisePropButton, isShowRise, value, true);
}

void BlockModelUI::showTipPanel(bool value) { ShowOffer(TipMain, TipMask, GetTipPropButton, isShowTip, value, true); }

void BlockModelUI::showFreshPanel(bool value) {
  ShowOffer(FreshMain, FreshMask, GetFreshPropButton, isShowFresh, value, true);
}

void BlockModelUI::showGuidePanel(bool value) { ShowOffer(GuideMain, GuideMask, "", isShowGuide, value, false); }

// Child k of the row gets the trigger guide(k + 1). A child without an animator is skipped but
// still counted, so the triggers follow the child order and reordering the pages changes which one
// each receives.
void BlockModelUI::StartGuideAnimations() {
  engine::GameObject* row = GetWidgetGameObject(AnimatorGroup);
  if (!row) return;
  for (int k = 0; k < row->transform()->childCount(); ++k) {
    engine::GameObject* page = row->transform()->GetChild(k)->gameObject();
    auto* animator = page->GetComponent<engine::ui::TweenAnimator>();
    if (!animator) continue;
    engine::Debug::Log(page->name + "   guide" + std::to_string(k + 1));
    animator->SetTrigger("guide" + std::to_string(k + 1));
  }
}

// --- Texts and buttons ---------------------------------------------------------------------------

int BlockModelUI::PropUses(int index) const {
  // A missing board or an index outside the board's list counts as no uses.
  Block_LevelController* board = Board();
  if (!board || index < 0 || index >= static_cast<int>(board->propUseNums.size())) return 0;
  return board->propUseNums[static_cast<size_t>(index)];
}

int BlockModelUI::PropListLength(int index) const {
  const PropTapList* list = PropList(index);
  return list ? static_cast<int>(list->size()) : 0;
}

int BlockModelUI::AddTimeAmount() const {
  const PropTapList* list = PropList(2);
  if (!list || list->empty()) return 0;
  // A board grants five uses whatever the length of its list: a use past the list's end takes
  // the last entry rather than reading beyond it.
  const size_t use = static_cast<size_t>(std::max(0, PropUses(2)));
  // For a list of three entries, use 0 takes entry 0 and use 4 takes min(4, 2) = entry 2. The
  // empty list has already returned, so size - 1 cannot wrap around.
  const propTap& entry = (*list)[std::min(use, list->size() - 1)];
  Block_LevelController* board = Board();
  return entry.getCount(board ? board->hadBlockNum : 0);
}

void BlockModelUI::freshPropText() {
  // Shows spent uses over the length of the prop's list, for example 2/3. All four offers are
  // refilled whichever one is opening.
  auto uses = [this](int i) {
    return "已经使用次数：" + std::to_string(PropUses(i)) + "/" + std::to_string(PropListLength(i));
  };
  SetText(TipText, "提示可以消除的车辆");
  SetText(TipPropText, uses(0));
  SetText(FreshText, "刷新场上剩余车辆颜色");
  SetText(FreshPropText, uses(1));
  // The same function gives the seconds when the get button is pressed, so text and grant agree
  // while the use count and the cars left stay unchanged.
  SetText(AddTimeCountDownText, "补充时间<color='#0062ff'>" + std::to_string(AddTimeAmount()) + "</color>秒");
  SetText(AddTimeCountDownPropText, uses(2));
  SetText(RiseText, "当前无车辆可消除\n复活并刷新车辆颜色");
  SetText(RisePropText, uses(3));
}

void BlockModelUI::freshPropButtonEnable() {
  Block_LevelController* board = Board();
  ui::UIManager* widgets = ui::UIManager::Instance();
  for (int i = 0; i < 4; ++i) {
    // The panel holds a group for each prop it offers a button for (at most four).
    const std::string name = prop + std::to_string(i + 1) + "_S";
    if (!widgets || !widgets->FindWidget(Name(), name)) continue;
    ui::UISubManager* group = GetUISubManager(name);
    if (!group) continue;
    // A prop still in effect greys its button even with uses left, so the buttons need another
    // refresh when the effect ends.
    bool inEffect =
        board && i < static_cast<int>(board->propUseIng.size()) && board->propUseIng[static_cast<size_t>(i)];
    bool enabled = PropUses(i) < kPropUseLimit && !inEffect;
    group->SetButtonActive(propButton, enabled);
    group->SetImageColor(propButton, enabled ? kWhite : kGrey);
  }
}

void BlockModelUI::freshPanel() { freshPropButtonEnable(); }

bool BlockModelUI::AnyMaskShown() {
  ui::UIManager* widgets = ui::UIManager::Instance();
  // A hidden panel covers nothing, whatever state its masks were left in.
  if (!widgets || !IsShowPanel()) return false;
  for (const std::string* mask : {&TipMask, &FreshMask, &AddTimeCountDownMask, &RiseMask, &GuideMask})
    if (engine::GameObject* go = widgets->FindWidget(Name(), *mask))
      if (go->activeInHierarchy()) return true;
  return false;
}

// --- Getting and declining -----------------------------------------------------------------------

void BlockModelUI::UsePropCall(int id, EventCallBack call) {
  engine::Ref<BlockModelUI> self(this);
  platform::ADManager::Get()->WatchAD(
      [self, id, call] {
        // The video may end after the panel is gone. The callbacks passed in capture a raw this,
        // so this test has to come before the call.
        if (!self) return;
        if (call) call();
        Block_LevelController* board = Board();
        // The use is counted after the prop has been applied, and the buttons are refreshed last
        // so that they see both the new count and a prop that has just come into effect. Going
        // from 4 to 5 uses turns the button grey here.
        if (!NoAdModel() && board && id >= 0 && id < static_cast<int>(board->propUseNums.size()))
          board->propUseNums[static_cast<size_t>(id)] += 1;
        self->freshPropButtonEnable();
      },
      "", "", "");
}

void BlockModelUI::GetBlockTipEvent() {
  UsePropCall(0, [this] {
    if (Block_LevelController* board = Board()) board->Prop_ShowClearTip();
    showTipPanel(false);
  });
}

void BlockModelUI::FreshRandomBlockEvent() {
  UsePropCall(1, [this] {
    if (Block_LevelController* board = Board()) board->freshRandom();
    showFreshPanel(false);
  });
}

void BlockModelUI::GetAddTimeCountDownEvent() {
  // The amount is fixed when the button is pressed, so cars cleared or uses counted before the
  // video ends do not change it.
  const int seconds = AddTimeAmount();
  UsePropCall(2, [this, seconds] {
    GameController::CurTimeCountDown = GameController::curTimeCountDown + static_cast<float>(seconds);
    // Closing the offer restarts the countdown only if the offer is still marked open; setting it
    // here makes it run in either case.
    GameController::IsActiveTimeCountDown = true;
    showAddTimePanel(false);
  });
}

void BlockModelUI::RisePropEvent() {
  UsePropCall(3, [this] {
    if (Block_LevelController* board = Board()) board->Prop_RiseFreshBlock();
    showRisePanel(false);
  });
}

void BlockModelUI::NotGetAddTimeCountDownEvent() {
  showAddTimePanel(false);
  // Declining with time left simply resumes the game; declining at zero loses it.
  if (GameController::curTimeCountDown <= 0) BlockScreens::ShowLosePanel();
}

void BlockModelUI::NoRishPropEvent() {
  showRisePanel(false);
  BlockScreens::ShowLosePanel();
}

// --- Guide pages ---------------------------------------------------------------------------------

void BlockModelUI::GuideOnBeginDrag(engine::ui::PointerEventData&) {}

void BlockModelUI::GuideOnDrag(engine::ui::PointerEventData& data) {
  engine::GameObject* row = GetWidgetGameObject(AnimatorGroup);
  auto* rect = row ? dynamic_cast<engine::ui::RectTransform*>(row->transform()) : nullptr;
  if (!rect) return;
  // The row is placed from its resting position and the whole distance since the press, not step
  // by step, so errors do not add up. On page 1, a finger moved 100 to the left puts it at -800 -
  // 80 = -880.
  rect->SetAnchoredPosition({AnimatorGroupPos.x + 0.8f * (data.position.x - data.pressPosition.x), AnimatorGroupPos.y});
}

void BlockModelUI::GuideOnEndDrag(engine::ui::PointerEventData&) {
  engine::GameObject* row = GetWidgetGameObject(AnimatorGroup);
  auto* rect = row ? dynamic_cast<engine::ui::RectTransform*>(row->transform()) : nullptr;
  if (!rect) return;
  // There is no minimum distance: on page 1 any x below -800 goes to page 2 and any x above it to
  // page 0. A row pulled past x = 0 goes straight to the first page from wherever it started.
  const float x = rect->anchoredPosition().x;
  const float rest = -kPageWidth * static_cast<float>(guidePageNum);
  int page = guidePageNum;
  if (x > 0)
    page = 0;
  else if (x < rest)
    page = guidePageNum + 1;
  else if (x > rest)
    page = guidePageNum - 1;
  // Past the last page the number would become 4; clamping brings it back to 3, and the row slides
  // back to -2400.
  page = std::clamp(page, 0, kLastPage);
  // Position and page number are updated together because the next drag starts from the first and
  // is judged by the second.
  AnimatorGroupPos = {-kPageWidth * static_cast<float>(page), 0, 0};
  guidePageNum = page;
  engine::ui::DOAnchorPos(rect, {-kPageWidth * static_cast<float>(page), rect->anchoredPosition().y}, 0.1f);
}

}  // namespace game
