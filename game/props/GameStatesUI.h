#pragma once
// The in-game HUD of the parking levels: moves left, the countdown, the red penalty that floats
// up when a walker costs moves, the prop panel with its buttons, and one offer per prop that
// describes it, counts the level's uses and grants it for a rewarded video. The add-moves and
// add-time offers have no button: they open by themselves when the moves or the time run out.
// While an offer is open the countdown stands still and a full-screen mask keeps the board from
// taking touches.
//
// Prop index: 0 add moves, 1 remove cars, 2 add time, 3 shorten long cars, 4 see-through car.
// The prop panel holds one group per index, "Prop1_S" ... "Prop5_S", each with "PropButton_N"
// and the video mark "AddIcon_N".

#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "ui/core/UIBase.h"

namespace game {

/// The widgets of one offer.
struct PropOffer {
  std::string main, mask, text, propText, getButton, notGetButton, title;
};

/// The in-game HUD (single instance).
class GameStatesUI : public ui::UIBase<GameStatesUI> {
 public:
  GameStatesUI();
  const char* TypeName() const override { return "GameStatesUI"; }
  void Serialize(engine::Archive& ar) override;
  /// Closes the offers, hides the panel, wires the buttons, hides the groups of add moves and
  /// add time, and installs the HUD's side of the prop rules.
  void Init() override;
  void OnDestroy() override;
  /// Shows or hides the panel; shown, it picks the car or the boat pictures.
  void ShowPanelEvent(bool value) override;

  static constexpr int kPropCount = 5;

  // --- Displays --------------------------------------------------------------------------------
  /// Moves left, in decimal.
  void ChangeStepRemain(int stepCount);
  /// The countdown as minutes and two-digit seconds.
  void ChangeCurTimeCountDown(int time);
  /// Floats "-<stepCount>" up in red.
  void showStepReduce(int stepCount);

  // --- Offers --------------------------------------------------------------------------------
  bool IsShowAddStep() const { return isShowAddStep; }
  void SetIsShowAddStep(bool value) { IsShowAddStepEvent(value); }
  bool IsShowRemoveCar() const { return isShowRemoveCar; }
  void SetIsShowRemoveCar(bool value) { IsShowRemoveCarEvent(value); }
  bool IsShowAddTimeCountDown() const { return isShowAddTimeCountDown; }
  void SetIsShowAddTimeCountDown(bool value) { IsShowAddTimeCountDownEvent(value); }
  bool IsShowReduceCar() const { return isShowReduceCar; }
  void SetIsShowReduceCar(bool value) { IsShowReduceCarEvent(value); }
  bool IsShowHyalineCar() const { return isShowHyalineCar; }
  void SetIsShowHyalineCar(bool value) { IsShowHyalineCarEvent(value); }
  bool IsShowPropButton() const { return isShowPropButton; }
  void SetIsShowPropButton(bool value) { IsShowPropButtonEvent(value); }
  /// Whether the offer of prop `index` is open.
  bool IsShowOffer(int index) const;
  /// Opens or closes the offer of prop `index`.
  void SetIsShowOffer(int index, bool value);

  /// Open (slide in, pause the countdown, lock the board) or close each offer.
  void IsShowAddStepEvent(bool value);
  void IsShowRemoveCarEvent(bool value);
  void IsShowAddTimeCountDownEvent(bool value);
  void IsShowReduceCarEvent(bool value);
  void IsShowHyalineCarEvent(bool value);
  /// Shows or hides the prop buttons ("Prop1_S" and "Prop3_S" always stay hidden).
  void IsShowPropButtonEvent(bool value);

  // --- Buttons -------------------------------------------------------------------------------
  /// Refreshes one prop button: white with the video mark (unless held) while uses remain, else
  /// grey and disabled; then the shorten and see-through buttons are re-evaluated.
  void ResetPropButton(int index, bool isActive);
  /// ResetPropButton for every prop with its held flag.
  void ResetPropButtonClickCount();
  /// The shorten button is usable while uses remain, a long car stands on the lot and no
  /// shorten charge is pending.
  void ResetProp_4Button();
  /// The see-through button is usable while uses remain, no charge is pending and either
  /// `isExsit` or more than one car stands on the lot.
  void RestProp_5Btn(bool isExsit);
  /// Enables or disables every prop button (the drag tutorial turns them off while it runs).
  void SetPropButtonEnable(bool isActive);
  /// Writes every offer text: the use counts and the amounts of the next use.
  void PropFrameFresh();

  // --- Prop flows ----------------------------------------------------------------------------
  /// Add moves: applies a held prop at once, else opens its offer.
  void UseAddStepRemainPropButton(int index);
  /// Remove cars: applies a held prop (taking `count` cars) at once, else opens its offer.
  void UseRemoveCarPropButton(int index, int count);
  /// Add time: applies a held prop (`timeCountDown` seconds) at once, else opens its offer.
  void UseAddTimeCountDownPropButton(int index, int timeCountDown);
  /// Shorten: opens its offer while uses remain.
  void UseReduceCarPropButton(int index, int count);
  /// See-through: opens its offer while uses remain.
  void UseHyalineCarPropButton(int index, int count);
  /// The get button of an offer: asks for a rewarded video; the prop is granted when it is
  /// watched to the end.
  void GetPropByAD(int index);
  /// A watched video: close the offer, apply the prop, refresh its button.
  void AddStepRemainEvent(int index);
  void RemoveRandomCarEvent(int index, int count);
  void AddTimeCountDownEvent(int index, float timeCountDown);
  void ReduceCarEvent(int index);
  void HyalineCarEvent(int index);
  /// Declining an offer: the add-moves and add-time offers end the level when nothing is left;
  /// so does the remove-cars offer when its uses are spent.
  void NotGetAddStepPropButtonEvent();
  void NotGetRemoveCarPropButtonEvent();
  void NotGetAddTimeCountDownPropButtonEvent();

  /// The group name of prop `index`: "Prop" + (index + 1) + "_S".
  std::string GroupName(int index) const { return prop + std::to_string(index + 1) + "_S"; }
  /// The offer widgets of prop `index`.
  const PropOffer& Offer(int index) const { return offers.at(static_cast<size_t>(index)); }

  // --- Widget names and pictures (set in the scene) --------------------------------------------
  std::array<PropOffer, kPropCount> offers;
  std::string curStepRemainText = "CurStepRemainText_N";
  std::string curTimeCountDownText = "CurTimeCountDownText_N";
  std::string curStepReduceText = "CurStepReduceText_N";
  std::string propPanel = "PropPanel_N";
  std::string prop = "Prop";
  std::string propButton = "PropButton_N";
  std::string addIcon = "AddIcon_N";
  /// Pictures of the offers' main frames, their titles and the prop buttons, by prop index.
  std::vector<std::string> propMainSprites, propTitleSprites, propBtnSprites;
  /// The same for the boats of the sea levels.
  std::vector<std::string> propMainSprites_Sea, propTitleSprites_Sea, propBtnSprites_Sea;

  /// Where an offer's main frame rests when open and when closed.
  static constexpr engine::Vector2 kShownPosition{0, 75};
  static constexpr engine::Vector2 kHiddenPosition{0, 150};
  /// Slide and fade of an offer, seconds.
  static constexpr float kOfferDuration = 0.5f;
  /// The colour of a prop button with uses left, and of a spent or unusable one.
  static constexpr engine::Color kUsableColor{1, 1, 1, 1};
  static constexpr engine::Color kGreyColor{0.5f, 0.5f, 0.5f, 1};

 private:
  void BtnInit();
  void ShowOffer(int index, bool value);
  bool& OfferFlag(int index);
  void FreshTypeSprit();
  void PaintPropButton(int index, bool usable, bool showAddIcon, bool keepIcon);
  void SetGroupButtonEnabled(int index, bool enabled);
  int NextAmount(int index, int fallback) const;
  void InstallActions();

  bool isShowAddStep = false;
  bool isShowRemoveCar = false;
  bool isShowAddTimeCountDown = false;
  bool isShowPropButton = false;
  bool isShowReduceCar = false;
  bool isShowHyalineCar = false;
  bool wired_ = false;
};

}  // namespace game
