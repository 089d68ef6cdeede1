#pragma once
// The challenge list: one button per challenge level of the level database, six to a page in two
// columns and three rows, with the pages side by side; the player swipes between pages. Levels up
// to the unlocked challenge index can be started, later ones are shaded and ignore taps. While it
// is open the banner shows and the board takes no touches. There are as many pages as the levels
// need, so every shipped challenge level can be reached.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventSystem.h"
#include "ui/core/UIBase.h"

namespace engine::ui {
class RectTransform;
}

namespace ui {

/// The challenge list panel (single instance).
class ChallengeUI : public UIBase<ChallengeUI>,
                    public engine::ui::IBeginDragHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IEndDragHandler {
 public:
  const char* TypeName() const override { return "ChallengeUI"; }
  /// Offers the menu the way to open the list.
  void Awake() override;
  void OnDestroy() override;
  /// Base start (Init), then builds the buttons 0.5 s later.
  void Start() override;
  /// Base set-up; first page; the close button; hidden.
  void Init() override;
  void Serialize(engine::Archive& ar) override;

  /// Opens (true) or closes the list with its slide; refreshes the marks when opening.
  void ShowChallengePanelEvent(bool value);
  /// The completed marks and lock shades of every button from the unlocked index.
  void showLevelFrame();
  /// Starts challenge level `index` when it is playable (and closes the list).
  void levelBtnClick(int index);

  void OnBeginDrag(engine::ui::PointerEventData& e) override;
  void OnDrag(engine::ui::PointerEventData& e) override;
  void OnEndDrag(engine::ui::PointerEventData& e) override;

  /// The page a drag that left the container at anchored x lands on, from page `page` of `pages`.
  static int PageAfterDrag(float x, int page, int pages);
  /// Pages needed for `levels` buttons (at least one).
  static int PageCount(int levels);
  /// The anchored position of button `i` in the container.
  static engine::Vector2 ButtonPosition(int i);

  int PageNum() const { return pageNum; }
  int Pages() const { return pages_; }
  /// Whether the buttons have been built.
  bool Built() const { return built_; }

  std::string ChallengeMain = "ChallengeMain_N";
  std::string CheckFrame = "CheckFrame_N";
  std::string CloseBtn = "CloseBtn_N";
  std::string ProcessPoint = "ProcessPoint_N";
  /// The container's resting anchored position for the current page.
  engine::Vector3 CheckPagesPos{-216, 0, 0};
  /// The level button's object template.
  std::string ChallengeLvButton = "ChallengeLvButton";
  /// The template of an indicator dot for each page.
  std::string PageDot = "";

  /// The unlocked index the marks use (every level in the no-ad configuration).
  static int UnlockedIndex();

 private:
  engine::Routine BuildButtons();
  void SnapToPage(int page);
  engine::ui::RectTransform* Container();
  int pageNum = 0;
  int pages_ = 1;
  bool built_ = false;
  bool closing_ = false;  // a level was chosen (or the list closed) and it is fading out
  float pressX_ = 0;
};

}  // namespace ui
