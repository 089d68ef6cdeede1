#pragma once
// The panel over the block board: the countdown, the four block prop buttons, the four offers
// that grant a block prop for a rewarded video (tip and colour refresh from their buttons; add
// time and revive by themselves when the time runs out or no car can be cleared), and the
// four-page guide to the mode, opened by its button and by itself on the first block game.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"
#include "ui/core/UIBase.h"

namespace game {

/// The block mode HUD (single instance).
class BlockModelUI : public ui::UIBase<BlockModelUI> {
 public:
  const char* TypeName() const override { return "BlockModelUI"; }
  void Serialize(engine::Archive& ar) override;
  /// Follows the countdown of the game state.
  void OnEnable() override;
  void OnDisable() override;
  /// Base set-up, the buttons, then the panel hidden with every offer and the guide closed.
  void Init() override;
  /// Shows or hides the panel; every offer closes; the first shown panel of an installation
  /// opens the guide 0.8 s later.
  void ShowPanelEvent(bool value) override;

  /// The callback type of a granted prop.
  using EventCallBack = std::function<void()>;

  // --- Widget names -----------------------------------------------------------------------------
  std::string TipMask = "TipMask_N", TipMain = "TipMain_N", TipText = "TipText_N", TipPropText = "TipPropText_N",
              GetTipPropButton = "GetTipPropButton_N", NotGetTipPropButton = "NotGetTipPropButton_N";
  std::string FreshMask = "FreshMask_N", FreshMain = "FreshMain_N", FreshText = "FreshText_N",
              FreshPropText = "FreshPropText_N", GetFreshPropButton = "GetFreshPropButton_N",
              NotGetFreshPropButton = "NotGetFreshPropButton_N";
  std::string AddTimeCountDownMask = "AddTimeCountDownMask_N", AddTimeCountDownMain = "AddTimeCountDownMain_N",
              AddTimeCountDownText = "AddTimeCountDownText_N", AddTimeCountDownPropText = "AddTimeCountDownPropText_N",
              GetAddTimeCountDownPropButton = "GetAddTimeCountDownPropButton_N",
              NotGetAddTimeCountDownPropButton = "NotGetAddTimeCountDownPropButton_N";
  std::string RiseMask = "RiseMask_N", RiseMain = "RiseMain_N", RiseText = "RiseText_N",
              RisePropText = "RisePropText_N", GetRisePropButton = "GetRisePropButton_N",
              NotGetRisePropButton = "NotGetRisePropButton_N";
  std::string GuideMask = "GuideMask_N", GuideMain = "GuideMain_N";
  /// The guide page shown, 0 to 3.
  int guidePageNum = 0;
  /// The row of guide pages, and its resting anchored position.
  std::string AnimatorGroup = "AnimatorGroup_N";
  engine::Vector3 AnimatorGroupPos{0, 0, 0};
  std::string PropPanel = "PropPanel_N", prop = "Prop", propButton = "PropButton_N", addIcon = "AddIcon_N",
              GuideBtn = "GuideBtn_N", GuideCloseBtn = "GuideCloseBtn_N",
              CurTimeCountDownText = "CurTimeCountDownText_N";
  /// The matching offer, or the guide, is open.
  bool isShowTip = false, isShowAddTime = false, isShowFresh = false, isShowRise = false, isShowGuide = false;

  // --- Operations ---------------------------------------------------------------------------------
  /// Shows the time left as minutes and seconds.
  void ChangeCurTimeCountDown(int time);
  /// Opens or closes the add-time offer; once five add-time uses are spent, opening it loses.
  void showAddTimePanel(bool value);
  /// Opens or closes the revive offer.
  void showRisePanel(bool value);
  /// Opens or closes the tip offer.
  void showTipPanel(bool value);
  /// Opens or closes the colour-refresh offer.
  void showFreshPanel(bool value);
  /// Opens or closes the guide.
  void showGuidePanel(bool value);
  /// Each prop button is white and enabled while the prop has uses left and is not in effect.
  void freshPropButtonEnable();
  /// Same as freshPropButtonEnable.
  void freshPanel();
  /// Fills the offer texts.
  void freshPropText();
  /// Whether the blocker of an offer or of the guide still covers the screen (it goes 0.5 s
  /// after its offer has closed).
  bool AnyMaskShown();
  /// The seconds the next add-time use grants for the cars left: the entry of that use, or the
  /// last entry of the list once the list has run out (0 for an empty list).
  int AddTimeAmount() const;

  // Guide page swiping (from BlockGuideDragPanel).
  void GuideOnBeginDrag(engine::ui::PointerEventData& data);
  void GuideOnDrag(engine::ui::PointerEventData& data);
  void GuideOnEndDrag(engine::ui::PointerEventData& data);

  // The get and not-get buttons.
  void GetBlockTipEvent();
  void FreshRandomBlockEvent();
  void GetAddTimeCountDownEvent();
  void RisePropEvent();
  /// Requests the video; on success runs `call` and counts the use (not in the no-ad
  /// configuration), then refreshes the buttons.
  void UsePropCall(int id, EventCallBack call);
  void NotGetAddTimeCountDownEvent();
  void NoRishPropEvent();

  /// The preference key that remembers the first block game.
  static constexpr const char* kFirstBlockModelKey = "FirstBlockModel";
  /// How many uses of a block prop a board grants.
  static constexpr int kPropUseLimit = 5;

 private:
  void initBtnEven();
  void ShowOffer(const std::string& main, const std::string& mask, const std::string& getButton, bool& flag, bool value,
                 bool withTexts);
  void StartGuideAnimations();
  int PropUses(int index) const;
  int PropListLength(int index) const;

  int timeHandle_ = 0;
  bool initialised_ = false;
  int guideGeneration_ = 0;
};

}  // namespace game
