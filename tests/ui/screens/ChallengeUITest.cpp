// The challenge list on the real game scene: a button per shipped challenge level with its
// picture, the completed marks and lock shades for the unlocked index, starting a playable level
// and ignoring a locked one, the board's touches while it is open, and the paging by drag, which
// reaches every page the levels need.

#include "ui/screens/ChallengeUI.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiWalk.h"
#include "game/flow/GameController.h"
#include "game/flow/GameUIController.h"
#include "game/level/LevelDatabase.h"
#include "game/parking/UITouchHandler.h"
#include "tests/ui/screens/GameSceneTest.h"
#include "ui/core/UIManager.h"

using game::GameController;

namespace {

class ChallengeUITest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    list = ui::ChallengeUI::Instance();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->Built()) << "the buttons are built half a second after start";
    n = GameController::LevelDatabase().ChallengeLevelsCount();
    ASSERT_GT(n, 12);
  }
  engine::GameObject* Button(int i) {
    engine::GameObject* frame = ui::UIManager::Instance()->FindWidget("ChallengeUI", "CheckFrame_N");
    return frame->transform()->GetChild(i)->gameObject();
  }
  bool Active(int i, const char* child) { return Button(i)->transform()->Find(child)->gameObject()->activeSelf(); }
  engine::Vector2 ScreenCentre() {
    // Headless, canvases are fitted to the screen when something draws or hit-tests them.
    engine::ui::RefreshLayout(rt());
    engine::GameObject* main = ui::UIManager::Instance()->FindWidget("ChallengeUI", "ChallengeMain_N");
    engine::Vector3 c[4];
    dynamic_cast<engine::ui::RectTransform*>(main->transform())->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  void Drag(float dx) {
    auto& events = engine::ui::EventSystem::Get();
    engine::Vector2 from = ScreenCentre();
    events.PointerDown(from);
    rt().Step(1);
    for (int k = 1; k <= 4; ++k) {
      events.PointerMove({from.x + dx * k / 4, from.y});
      rt().Step(1);
    }
    events.PointerUp({from.x + dx, from.y});
    rt().Advance(0.3f);
  }
  ui::ChallengeUI* list = nullptr;
  int n = 0;
};

}  // namespace

TEST_F(ChallengeUITest, OneButtonPerLevelWithItsPicture) {
  for (int i = 0; i < n; ++i) {
    auto* pic = Button(i)->transform()->Find("mask/pic")->gameObject()->GetComponent<engine::ui::Image>();
    const std::string& sprite = GameController::LevelDatabase().GetLevel(i, game::LevelType::challenge)->sprite;
    EXPECT_EQ(pic->sprite + ".png", sprite) << "level " << i;
    auto* r = dynamic_cast<engine::ui::RectTransform*>(Button(i)->transform());
    EXPECT_EQ(r->anchoredPosition(), ui::ChallengeUI::ButtonPosition(i));
  }
  EXPECT_EQ(ui::ChallengeUI::ButtonPosition(7), (engine::Vector2{330 + 600, -120}));
}

TEST_F(ChallengeUITest, MarksAndShadesFollowTheUnlockedIndex) {
  struct Case {
    int unlocked;
  };
  for (Case c : {Case{0}, Case{5}, Case{n - 1}}) {
    SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
    GameController::Unlock_ChallengeLevelId = c.unlocked;
    list->ShowChallengePanelEvent(true);
    rt().Step(2);
    const bool all = n == c.unlocked + 1;  // the last level is open: every button is marked
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(Active(i, "true"), i < c.unlocked || all) << i;
      EXPECT_EQ(Active(i, "mask/black"), c.unlocked < i) << i;
    }
    list->ShowChallengePanelEvent(false);
    rt().Advance(0.6f);
  }
}

TEST_F(ChallengeUITest, PlayableLevelsStartAndLockedOnesAreIgnored) {
  GameController::Unlock_ChallengeLevelId = 2;
  list->ShowChallengePanelEvent(true);
  rt().Step(2);
  EXPECT_FALSE(game::UITouchHandler::Enabled()) << "the open list keeps touches off the board";
  list->levelBtnClick(3);
  rt().Step(2);
  EXPECT_FALSE(GameController::isGameStage);
  EXPECT_TRUE(list->IsShowPanel());
  list->levelBtnClick(2);
  rt().Advance(0.6f);
  EXPECT_TRUE(GameController::isGameStage);
  EXPECT_EQ(GameController::levelType, game::LevelType::challenge);
  EXPECT_EQ(GameController::CurrentLevelId, 2);
  EXPECT_FALSE(list->IsShowPanel());
}

TEST_F(ChallengeUITest, ClosingGivesTheBoardItsTouchesBack) {
  list->ShowChallengePanelEvent(true);
  rt().Step(1);
  EXPECT_FALSE(game::UITouchHandler::Enabled());
  list->ShowChallengePanelEvent(false);
  EXPECT_TRUE(game::UITouchHandler::Enabled());
  rt().Advance(0.6f);
  EXPECT_FALSE(list->IsShowPanel());
}

TEST_F(ChallengeUITest, PageAfterADragFollowsTheDirectionAndStaysWithinThePages) {
  struct Case {
    float x;
    int page, pages, expected;
  };
  const Case cases[] = {
      {-219, 0, 4, 1},             // a few pixels to the left on page 0: next page
      {-100, 0, 4, 0},             // any drag to the right on page 0 stays on page 0
      {-216, 1, 4, 0},             // a drag right from page 1 back to its first page
      {-216 - 1200 - 5, 2, 3, 2},  // left on the last of three pages stays there
      {-216 - 1200 - 5, 2, 4, 3},  // with four pages the fourth is reachable
      {-216 - 1800, 3, 4, 3},      // resting on the last page: no change
      {-216 - 1800 + 40, 3, 4, 2},
      {50, 3, 4, 0},  // dragged past the first page's rest: page 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::ChallengeUI::PageAfterDrag(c.x, c.page, c.pages), c.expected) << c.x << " from page " << c.page;
  EXPECT_EQ(ui::ChallengeUI::PageCount(0), 1);
  EXPECT_EQ(ui::ChallengeUI::PageCount(18), 3);
  EXPECT_EQ(ui::ChallengeUI::PageCount(19), 4);
}

TEST_F(ChallengeUITest, SwipingReachesTheLastPageOfTheShippedLevelsAndBack) {
  list->ShowChallengePanelEvent(true);
  rt().Advance(0.6f);
  ASSERT_EQ(list->Pages(), ui::ChallengeUI::PageCount(n));
  for (int page = 1; page < list->Pages() + 1; ++page) {
    Drag(-60);
    EXPECT_EQ(list->PageNum(), std::min(page, list->Pages() - 1));
  }
  auto* point = dynamic_cast<engine::ui::RectTransform*>(
      ui::UIManager::Instance()->FindWidget("ChallengeUI", "ProcessPoint_N")->transform());
  EXPECT_FLOAT_EQ(point->anchoredPosition().x, (list->Pages() - 1) * 50.0f);
  Drag(60);
  EXPECT_EQ(list->PageNum(), list->Pages() - 2);
  // The page survives closing and opening again.
  list->ShowChallengePanelEvent(false);
  rt().Advance(0.6f);
  list->ShowChallengePanelEvent(true);
  rt().Advance(0.6f);
  EXPECT_EQ(list->PageNum(), list->Pages() - 2);
}
