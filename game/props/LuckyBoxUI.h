#pragma once
// The lucky box: after a won level's coins, a row of closed boxes over the finished lot, on a
// world-space canvas. The first box opened is free, every further one costs a rewarded video;
// each opened box pays 100, 200 or 500 coins. Skipping goes on to the next level.

#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/props/Box.h"
#include "ui/core/UIBase.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class Level;

/// The lucky box panel (single instance).
class LuckyBoxUI : public ui::UIBase<LuckyBoxUI> {
 public:
  const char* TypeName() const override { return "LuckyBoxUI"; }
  /// Registers the instance and installs the level flow's actions for the box.
  void Awake() override;
  void OnDestroy() override;
  /// Base set-up, the prizes, the boxes and the two buttons; then hides the panel.
  void Init() override;
  /// Shows or hides the panel.
  void ShowPanelEvent(bool value) override;
  void Serialize(engine::Archive& ar) override;

  /// Opens (or closes) the panel after `delayTime` seconds, with fresh boxes sized for the lot.
  engine::Routine ShowPanel(bool value, float delayTime);
  /// Every box closed and free again, each button with exactly one click action.
  void InitBox();
  /// Sizes the panel, the box row and the buttons for the level's lot.
  void Init(const Level& level);
  /// A click on box `index`: opens it, or asks for the video first; an open box does nothing.
  void BoxClickEvent(int index);
  /// Opens the box equal to `curBox` and pays it; every other closed box now needs a video.
  void BoxOpen(const Box& curBox);
  /// Pays box `index` a random prize and shows it on the box.
  void GetBouns(int index);
  /// Asks for the video that unlocks box `index`.
  void WatchAD(int index);
  /// The video was watched: box `index` opens and pays.
  void UnLockBox(int index);
  /// The skip button: leaves the panel and goes on to the next level.
  void ForgetBoxButtonEvent();
  /// The share button: ends the screen recording.
  void SharedButtonEvent();

  std::string boxButton = "BoxButton_N";
  std::string aDImage = "ADImage_N";
  std::string getCoinPanel = "GetCoinPanel_N";
  std::string coinImage = "CoinImage_N";
  std::string getCoinText = "GetCoinText_N";
  std::string forgetBoxButton = "ForgetBoxButton_N";
  std::string shareButton = "ShareButton_N";
  std::string boxOnSprite = "LuckyBoxOpen";
  std::string boxOffSprite = "LuckyBoxClosed";
  engine::ui::RectTransform* luckyBoxRect = nullptr;
  engine::ui::Text* luckyBoxText = nullptr;
  engine::ui::RectTransform* BoxRect = nullptr;
  engine::ui::RectTransform* ButtonsRect = nullptr;
  std::vector<Box> boxList;
  std::vector<int> bounsList;

 private:
  ui::UISubManager* Group(int index);
  int round_ = 0;  // counts the resets, so a video of an earlier opening unlocks nothing
};

}  // namespace game
