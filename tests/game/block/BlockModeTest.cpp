// Block mode on the real game scene, headless, played through the pointer: the deal, taps and
// drags with their clears and coins, the tap feedback, the end of board 0 and of board 1, dead
// ends with their shuffles and the revive offer, the restart, the HUD's offers and the guide.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/block/BlockModelUI.h"
#include "game/block/Block_LevelController.h"
#include "game/block/blockControl.h"
#include "game/flow/GameController.h"
#include "game/flow/ResultScreens.h"
#include "game/level/Level.h"
#include "game/parking/ParkingCalls.h"
#include "game/parking/UITouchHandler.h"
#include "platform/bridge/MiniGameBase.h"
#include "tests/support/TestSupport.h"

using engine::Vector2;
using engine::Vector3;
using game::Block_LevelController;
using game::BlockBoard;
using game::blockControl;
using game::BlockModelUI;
using game::GameController;

namespace {

// Rows from the far edge (row 0); a letter is a colour ('A' = 0), '.' an empty cell.
BlockBoard Draw(const std::vector<std::string>& rows) {
  BlockBoard b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      b.Set(x, y, c == '.' ? -1 : c - 'A');
    }
  return b;
}

// The 4 x 3 board with nothing to clear: no two cars of a colour see each other.
const std::vector<std::string> kDead = {"ABCA", "BCAB", "CABC"};

class BlockModeTest : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    engine::Screen::SetSize(450, 1000);
    engine::UtcClock::SetFixed(engine::DateTime::FromParts(2026, 12, 24, 12));
  }
  void TearDown() override {
    engine::UtcClock::UseSystem();
    RuntimeTest::TearDown();
  }
  void LoadGame(bool guideSeen = true) {
    ASSERT_TRUE(rt().LoadSceneNow("SceneTest"));
    if (guideSeen) engine::PlayerPrefs::SetString(BlockModelUI::kFirstBlockModelKey, "true");
    rt().Step(2);
    // No login arrives headless in-process: the loading screen is put away as its end would.
    if (engine::GameObject* loading = engine::GameObject::Find("LoadingCanvas")) loading->SetActive(false);
    GameController::IsStartStage = true;
    rt().Advance(1);
    ASSERT_NE(Board(), nullptr);
    ASSERT_NE(Hud(), nullptr);
  }
  Block_LevelController* Board() { return Block_LevelController::Instance(); }
  BlockModelUI* Hud() { return BlockModelUI::Instance(); }
  // A block game started from the menu, then board `level` dealt as drawn, ready for drags.
  void Play(const std::vector<std::string>& rows, int level = 0) {
    GameController::StartGame_BlockType();
    rt().Advance(0.2);
    Board()->LevelID = level;
    Board()->initLevelWithDeal(Draw(rows));
    rt().Advance(3);  // the pieces appear and the camera settles
  }
  Vector2 Screen(int x, int y, Vector3 shift = {0, 0, 0}) {
    Vector3 s = game::parking::MainCamera()->WorldToScreenPoint(Board()->PointToPos(x, y) + shift);
    return {s.x, s.y};
  }
  engine::ui::EventSystem& Events() { return rt().Service<engine::ui::EventSystem>(); }
  void Tap(int x, int y) {
    Events().PointerDown(Screen(x, y));
    rt().Step(1);
    Events().PointerUp(Screen(x, y));
    rt().Step(1);
  }
  // Presses the car at (x, y) and moves the finger through the world offsets given, one frame
  // each, releasing at the last.
  void Drag(int x, int y, const std::vector<Vector3>& path) {
    Events().PointerDown(Screen(x, y));
    rt().Step(1);
    for (const Vector3& p : path) {
      Events().PointerMove(Screen(x, y, p));
      rt().Step(1);
    }
    Events().PointerUp(Screen(x, y, path.back()));
    rt().Step(1);
  }
  std::string Key() { return Board()->blockInforArry.Key(); }
  int Clicks() {
    int n = 0;
    for (const auto& p : rt().Service<engine::AudioSystem>().plays()) n += p.clip == "BlockClick" ? 1 : 0;
    return n;
  }
  // Counts the lose screens opened through the installed action.
  int loses = 0;
  void CountLoses() {
    game::ResultScreens::Get().ShowLosePanel = [this](bool show) { loses += show ? 1 : 0; };
  }
  void VideoWatched() { platform::MiniGameBase::Instance()->SuccessCallback_RewardAd(); }
};

}  // namespace

TEST_F(BlockModeTest, ABlockGameDealsBoardZeroAndTakesDragsOnceEveryPieceHasAppeared) {
  LoadGame();
  GameController::StartGame_BlockType();
  rt().Step(1);
  Block_LevelController* board = Board();
  EXPECT_EQ(board->LevelID, 0);
  EXPECT_EQ(board->LevelSize, (engine::Vector2Int{4, 3}));
  EXPECT_FALSE(Block_LevelController::IsCanMouse);
  EXPECT_FALSE(game::UITouchHandler::Enabled());
  EXPECT_TRUE(Hud()->IsShowPanel());
  EXPECT_EQ(GameController::curTimeCountDown, 60);
  rt().Advance(12 * 0.016 + 0.5 + 0.05);
  EXPECT_TRUE(Block_LevelController::IsCanMouse);
  EXPECT_TRUE(game::UITouchHandler::Enabled());
  EXPECT_TRUE(GameController::isActiveTimeCountDown);
  std::map<int, int> colours;
  for (blockControl* b : board->blockObjGroup) {
    ASSERT_TRUE(b->gameObject()->activeSelf());
    ++colours[b->Infor.type];
    Vector3 at = b->transform()->position();
    EXPECT_EQ(board->PosToPoint(at), (engine::Vector2Int{b->Infor.x, b->Infor.y}));
    EXPECT_NEAR(at.x, 3 * b->Infor.x + 1.5f, 1e-4);
    EXPECT_NEAR(at.z, 5 * (2 - b->Infor.y) + 2.5f, 1e-4);
  }
  EXPECT_EQ(board->blockObjGroup.size(), 12u);
  ASSERT_EQ(colours.size(), 3u);
  for (auto [type, n] : colours) EXPECT_EQ(n, 4) << type;
  EXPECT_EQ(board->hadBlockNum, 12);
}

TEST_F(BlockModeTest, ATapClearsWithThePartnerSeenAcrossEmptyCellsAndThePairPaysTwoCoins) {
  LoadGame();
  Play({"A..A", "BBCC", "DDEE"});
  const int coins = GameController::CoinsCount;
  Tap(0, 0);
  EXPECT_FALSE(Block_LevelController::IsCanMouse);  // the pair is leaving
  rt().Advance(0.1);
  EXPECT_EQ(GameController::CoinsCount, coins);  // the coins come with the turn, 0.2 s in
  rt().Advance(0.15);
  EXPECT_EQ(GameController::CoinsCount, coins + 2);
  EXPECT_EQ(GameController::getCoinAmount, 2);
  EXPECT_FALSE(Block_LevelController::IsCanMouse);  // still shrinking
  rt().Advance(0.2);
  EXPECT_TRUE(Block_LevelController::IsCanMouse);
  EXPECT_EQ(Key(), "....BBCCDDEE");
  EXPECT_EQ(Board()->hadBlockNum, 8);
}

TEST_F(BlockModeTest, ACarOfAnotherColourBlocksTheViewAndTheTappedCarWiggles) {
  LoadGame();
  Play({"ABA.", "CCDD", "EEFF"});
  const int clicks = Clicks();
  Tap(0, 0);
  rt().Advance(0.05);
  float yaw = Board()->blockObjGroup[0]->SkinTran->localEulerAngles().y;
  EXPECT_GT(yaw, 90.5f);  // turning toward 100 degrees
  rt().Advance(0.3);
  EXPECT_EQ(Key(), "ABA.CCDDEEFF");
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_NEAR(Board()->blockObjGroup[0]->SkinTran->localEulerAngles().y, 90, 0.01);
}

TEST_F(BlockModeTest, ADragOfTwoCellsIntoEmptySpaceClearsWithTheCarBelowItsLandingCell) {
  LoadGame();
  Play({"A...", "..A.", "BBCC"});
  Drag(0, 0, {{1.5f, 0, 0}, {4, 0, 0}, {6, 0, 0}});
  rt().Advance(0.6);
  EXPECT_EQ(Key(), "........BBCC");
  EXPECT_EQ(GameController::getCoinAmount, 2);
}

TEST_F(BlockModeTest, APushedRunSlidesOnAndADraggedCarNeverPairsBehindItself) {
  LoadGame();
  // A pushes B one cell right and pairs with the A under its landing cell; B stays where it
  // was pushed.
  Play({"AB.C", ".A..", "CDDB"});
  Drag(0, 0, {{1.5f, 0, 0}, {3, 0, 0}});
  rt().Advance(0.6);
  EXPECT_EQ(Key(), "..BC....CDDB");
  // Dragged right and released one cell on: the A to its left is never looked at; both
  // cars are back on their cells.
  Play({"A.A.", "BBCC", "DDEE"});
  Drag(2, 0, {{1.5f, 0, 0}, {3, 0, 0}});
  rt().Advance(0.3);
  EXPECT_EQ(Key(), "A.A.BBCCDDEE");
  EXPECT_NEAR(Board()->GetBlockWithInfor(Board()->blockInforArry.At(2, 0))->transform()->position().x, 7.5f, 1e-3);
}

TEST_F(BlockModeTest, TheTapFeedbackPlaysOnlyForACarReleasedWithinATenthOfAUnitOfItsCell) {
  LoadGame();
  struct Case {
    std::vector<Vector3> path;
    int clicks;
  } cases[] = {
      {{{0.05f, 0, 0}}, 1},                // under the drag threshold: the car never moved
      {{{1.5f, 0, 0}, {0.05f, 0, 0}}, 1},  // moved, then brought back within 0.1
      {{{1.5f, 0, 0}, {0.5f, 0, 0}}, 0},   // let go half a unit off its cell
  };
  for (const Case& c : cases) {
    Play({"A.B.", "CCDD", "EEFF"});
    const int before = Clicks();
    Drag(0, 0, c.path);
    rt().Advance(0.3);
    EXPECT_EQ(Clicks() - before, c.clicks) << c.path.back().x;
    EXPECT_EQ(Key(), "A.B.CCDDEEFF");
    EXPECT_NEAR(Board()->blockObjGroup[0]->transform()->position().x, 1.5f, 1e-3);
  }
}

TEST_F(BlockModeTest, TheLastPairOfBoardZeroBuildsBoardOneAndTheLastOfBoardOneWins) {
  LoadGame();
  Play({"A..A", "....", "...."});
  Tap(0, 0);
  rt().Advance(0.9);
  EXPECT_EQ(Board()->LevelID, 0);  // a second after the clear
  rt().Advance(0.3);
  EXPECT_EQ(Board()->LevelID, 1);
  EXPECT_EQ(Board()->LevelSize, (engine::Vector2Int{10, 12}));
  EXPECT_NEAR(GameController::curTimeCountDown, 240, 0.5);
  rt().Advance(120 * 0.016 + 0.6);
  EXPECT_TRUE(Block_LevelController::IsCanMouse);
  EXPECT_TRUE(GameController::isActiveTimeCountDown);

  std::vector<std::string> rows(12, "..........");
  rows[5] = "B........B";
  Board()->initLevelWithDeal(Draw(rows));
  rt().Advance(3);
  Tap(0, 5);
  rt().Advance(1.6);
  EXPECT_FALSE(Hud()->IsShowPanel());
  EXPECT_FALSE(GameController::isActiveTimeCountDown);  // the clock stops with the game won
  EXPECT_TRUE(log.Contains("显示胜利界面"));
  ASSERT_TRUE(game::ResultScreens::Get().WinPanelShown);
  EXPECT_TRUE(game::ResultScreens::Get().WinPanelShown());
}

TEST_F(BlockModeTest, ADeadEndShufflesForFreeOnBoardZeroAndOffersTheReviveOnBoardOne) {
  LoadGame();
  Play(kDead);
  // The board took drags, found no clear, and shuffled until one exists.
  EXPECT_FALSE(Board()->JudgeEsitClear().empty()) << Key();
  EXPECT_FALSE(Hud()->isShowRise);
  EXPECT_TRUE(game::UITouchHandler::Enabled());
  std::map<int, int> colours;
  for (char c : Key()) ++colours[c];
  EXPECT_EQ(colours, (std::map<int, int>{{'A', 4}, {'B', 4}, {'C', 4}}));

  // A full board 1 on which no two neighbours share a colour.
  std::vector<std::string> rows(12, std::string(10, 'A'));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 10; ++x)
      rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = static_cast<char>('A' + (x + 3 * y) % 30);
  Play({"A..A", "....", "...."});
  Board()->LevelID = 1;
  Board()->initLevelWithDeal(Draw(rows));
  rt().Advance(3);
  EXPECT_TRUE(Hud()->isShowRise);
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  EXPECT_EQ(Hud()->GetText("RiseText_N").value_or(""), "当前无车辆可消除\n复活并刷新车辆颜色");
  // The revive for a video shuffles until a clear exists and counts one use.
  Hud()->RisePropEvent();
  VideoWatched();
  rt().Advance(6);
  EXPECT_FALSE(Hud()->isShowRise);
  EXPECT_FALSE(Board()->JudgeEsitClear().empty());
  EXPECT_EQ(Board()->propUseNums[3], 1);
  EXPECT_FALSE(Board()->propUseIng[3]);
  // Declining it loses.
  CountLoses();
  Board()->initLevelWithDeal(Draw(rows));
  rt().Advance(3);
  ASSERT_TRUE(Hud()->isShowRise);
  Hud()->NoRishPropEvent();
  EXPECT_EQ(loses, 1);
}

TEST_F(BlockModeTest, ABoardNoShuffleCanSaveGivesUpAfterABoundedNumberOfShufflesAndOffersTheRevive) {
  LoadGame();
  // Four colours, one car each: whatever the shuffle, nothing can ever pair.
  Play({"AB..", "....", "..CD"});
  rt().Advance(Block_LevelController::kMaxReshuffles * 0.4 + 1);
  EXPECT_TRUE(Hud()->isShowRise);
  EXPECT_EQ(Board()->ReshufflesInARow(), Block_LevelController::kMaxReshuffles);
  EXPECT_FALSE(Board()->propUseIng[3]);
  // A revive for a video tries again, just as boundedly, and offers itself again.
  Hud()->RisePropEvent();
  VideoWatched();
  rt().Advance(Block_LevelController::kMaxReshuffles * 0.4 + 1);
  EXPECT_TRUE(Hud()->isShowRise);
}

TEST_F(BlockModeTest, ARestartFromBoardOneBeginsAgainAtBoardZero) {
  LoadGame();
  std::vector<std::string> rows(12, "ABCDEFGHIJ");
  Play(rows, 1);
  ASSERT_EQ(Board()->LevelID, 1);
  // The lose screen's again button and the menu's replay reach the board through their actions.
  ASSERT_TRUE(game::ResultScreens::Get().RestartBlockLevel);
  game::ResultScreens::Get().RestartBlockLevel();
  rt().Advance(Board()->getBlockHideTime() - 0.05);
  EXPECT_EQ(Board()->LevelID, 1);
  rt().Advance(0.1);
  EXPECT_EQ(Board()->LevelID, 0);
  EXPECT_EQ(Board()->LevelSize, (engine::Vector2Int{4, 3}));
  rt().Advance(1);
  EXPECT_EQ(Board()->PiecesInPlay(), 12);
}

TEST_F(BlockModeTest, TheWayBackToTheMenuHidesTheBoardStopsTheClockAndGivesTheLotItsLightBack) {
  LoadGame();
  engine::Light* sun = Board()->mainLight;
  ASSERT_NE(sun, nullptr);
  const float intensity = sun->intensity;
  Play({"A..A", "BCBC", "DEED"});
  EXPECT_NEAR(sun->intensity, 0.53f, 1e-6);
  GameController::ReturnMainInterface();
  rt().Advance(Board()->getBlockHideTime() + 0.2);
  EXPECT_EQ(Board()->PiecesInPlay(), 0);
  EXPECT_FALSE(Hud()->IsShowPanel());
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  EXPECT_EQ(GameController::levelType, game::LevelType::main);
  EXPECT_NEAR(sun->intensity, intensity, 1e-6);
}

TEST_F(BlockModeTest, WithoutAdsEveryPropIsFreeAndNoUseIsCounted) {
  LoadGame();
  platform::MiniGameBase::Instance()->NoAdModel = true;
  Play({"A..A", "BCBC", "DEED"});
  for (int i = 0; i < 7; ++i) {
    Hud()->showTipPanel(true);
    Hud()->GetBlockTipEvent();  // granted at once
    rt().Advance(0.6);
  }
  EXPECT_EQ(Board()->propUseNums[0], 0);
  EXPECT_FALSE(Hud()->isShowTip);
  EXPECT_TRUE(Board()->propUseIng[0]);
}

TEST_F(BlockModeTest, TheTipGlowsUntilTheNextMoveAndGreysItsButtonMeanwhile) {
  LoadGame();
  Play({"A..A", "BCBC", "DEED"});
  Hud()->showTipPanel(true);
  rt().Advance(0.6);
  EXPECT_TRUE(Hud()->isShowTip);
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  EXPECT_EQ(Hud()->GetText("TipPropText_N").value_or(""), "已经使用次数：0/5");
  Hud()->GetBlockTipEvent();
  VideoWatched();
  rt().Advance(0.6);
  EXPECT_FALSE(Hud()->isShowTip);
  EXPECT_TRUE(GameController::isActiveTimeCountDown);
  std::vector<std::string> glowing;
  for (blockControl* b : Board()->blockObjGroup)
    if (b->isShowTip) glowing.push_back(std::to_string(b->Infor.x) + std::to_string(b->Infor.y));
  // A(0,0)-A(3,0) see each other; E(1,2)-E(2,2) side by side.
  EXPECT_EQ(glowing, (std::vector<std::string>{"00", "30", "12", "22"}));
  EXPECT_EQ(Board()->propUseNums[0], 1);
  auto* group = Hud()->GetUISubManager("Prop1_S");
  ASSERT_NE(group, nullptr);
  auto* button = group->GetWidgetGameObject("PropButton_N")->GetComponent<engine::ui::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->enabled());
  Tap(0, 0);
  rt().Advance(0.6);
  for (blockControl* b : Board()->blockObjGroup) EXPECT_FALSE(b->isShowTip);
  EXPECT_TRUE(button->enabled());
}

TEST_F(BlockModeTest, TimeOutOpensTheAddTimeOfferUntilFiveUsesAreSpentThenLoses) {
  LoadGame();
  CountLoses();
  Play({"A..A", "BCBC", "DEED"});
  // One amount per use, the same in every band of cars left.
  auto* level = const_cast<game::BlockLevel*>(Board()->blockLevel);
  auto saved = level->timeAddPropGroup;
  game::PropTapList list;
  for (int n : {10, 20, 30, 40, 50}) list.push_back({n, n, n, n, n, n});
  level->timeAddPropGroup = std::make_shared<game::PropTapList>(list);
  struct Case {
    int used;
    std::string seconds;
  } cases[] = {{0, "10"}, {3, "40"}, {4, "50"}};
  for (const Case& c : cases) {
    Board()->propUseNums[2] = c.used;
    Hud()->showAddTimePanel(true);
    rt().Advance(0.6);
    EXPECT_TRUE(Hud()->isShowAddTime);
    EXPECT_EQ(Hud()->GetText("AddTimeCountDownText_N").value_or(""),
              "补充时间<color='#0062ff'>" + c.seconds + "</color>秒");
    Hud()->showAddTimePanel(false);
    rt().Advance(0.6);
  }
  // The countdown runs out: the offer opens by itself; the video adds the amount of use 4.
  GameController::CurTimeCountDown = 0.01f;
  rt().Advance(0.1);
  ASSERT_TRUE(Hud()->isShowAddTime);
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  Hud()->GetAddTimeCountDownEvent();
  VideoWatched();
  rt().Advance(0.1);
  EXPECT_FALSE(Hud()->isShowAddTime);
  EXPECT_TRUE(GameController::isActiveTimeCountDown);
  EXPECT_NEAR(GameController::curTimeCountDown, 50, 0.2);
  EXPECT_EQ(Board()->propUseNums[2], 5);
  // The fifth use spent: the next time-out loses at once.
  GameController::CurTimeCountDown = 0;
  EXPECT_FALSE(Hud()->isShowAddTime);
  EXPECT_EQ(loses, 1);
  // Declining the offer with time added meanwhile only closes it.
  Board()->propUseNums[2] = 0;
  Hud()->showAddTimePanel(true);
  GameController::CurTimeCountDown = 30;
  Hud()->NotGetAddTimeCountDownEvent();
  EXPECT_EQ(loses, 1);
  level->timeAddPropGroup = saved;
}

TEST_F(BlockModeTest, TheAddTimeTextFallsBackToTheLastEntryOfAShortList) {
  LoadGame();
  Play({"A..A", "BCBC", "DEED"});
  // A board whose designer gave only three add-time entries: uses 3 and 4 take the last one.
  auto* level = const_cast<game::BlockLevel*>(Board()->blockLevel);
  auto saved = level->timeAddPropGroup;
  level->timeAddPropGroup = std::make_shared<game::PropTapList>(
      game::PropTapList{{120, 120, 120, 120, 120, 120}, {90, 90, 90, 90, 90, 90}, {30, 30, 30, 30, 30, 30}});
  for (int used : {3, 4}) {
    Board()->propUseNums[2] = used;
    EXPECT_EQ(Hud()->AddTimeAmount(), 30) << used;
    Hud()->freshPropText();
    EXPECT_EQ(Hud()->GetText("AddTimeCountDownPropText_N").value_or(""),
              "已经使用次数：" + std::to_string(used) + "/3");
  }
  level->timeAddPropGroup = std::make_shared<game::PropTapList>();
  EXPECT_EQ(Hud()->AddTimeAmount(), 0);
  level->timeAddPropGroup = saved;
}

TEST_F(BlockModeTest, TheGuideOpensOnceOnTheFirstBlockGameAndSwipesBetweenItsFourPages) {
  LoadGame(false);
  GameController::StartGame_BlockType();
  rt().Advance(0.75);
  EXPECT_FALSE(Hud()->isShowGuide);
  rt().Advance(0.1);
  EXPECT_TRUE(Hud()->isShowGuide);
  EXPECT_EQ(engine::PlayerPrefs::GetString(BlockModelUI::kFirstBlockModelKey), "true");
  rt().Step(1);
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(log.Contains("Page" + std::to_string(k) + "   guide" + std::to_string(k)));
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  Hud()->showGuidePanel(false);
  rt().Advance(0.6);
  EXPECT_TRUE(GameController::isActiveTimeCountDown);
  Hud()->SetIsShowPanel(false);
  Hud()->SetIsShowPanel(true);
  rt().Advance(1);
  EXPECT_FALSE(Hud()->isShowGuide);  // once per installation

  auto* row = dynamic_cast<engine::ui::RectTransform*>(Hud()->GetWidgetGameObject("AnimatorGroup_N")->transform());
  ASSERT_NE(row, nullptr);
  struct Case {
    int from;
    float swipe;  // pointer x travel
    int page;
  } cases[] = {
      {0, -300, 1}, {1, -10, 2}, {3, -900, 3},  // left: the next page, never past the last
      {2, 200, 1},  {0, 300, 0}, {2, 0, 2},     // right: the previous one; none before the first
      {1, 1200, 0},                             // dragged right of its start: the first page
  };
  for (const Case& c : cases) {
    Hud()->guidePageNum = c.from;
    Hud()->AnimatorGroupPos = {-800.0f * c.from, 0, 0};
    engine::ui::PointerEventData e;
    e.pressPosition = {400, 800};
    e.position = {400 + c.swipe, 800};
    Hud()->GuideOnBeginDrag(e);
    Hud()->GuideOnDrag(e);
    EXPECT_NEAR(row->anchoredPosition().x, -800.0f * c.from + 0.8f * c.swipe, 1e-3);
    Hud()->GuideOnEndDrag(e);
    rt().Advance(0.15);
    EXPECT_EQ(Hud()->guidePageNum, c.page) << c.from << " " << c.swipe;
    EXPECT_NEAR(row->anchoredPosition().x, -800.0f * c.page, 1e-3);
  }
}

TEST(BlockPieceColours, HexTextsReadAsBytesWithTheirPrefixesAndTrailingBlankIgnored) {
  struct Case {
    std::string hex;
    game::Color32 colour;
  } cases[] = {
      {"FAFAFA", {250, 250, 250, 255}},
      {"8EFF5E ", {142, 255, 94, 255}},
      {"#11223344", {0x11, 0x22, 0x33, 0x44}},
      {"0xAFFF5E", {175, 255, 94, 255}},
      {"#FF5E5E80", {255, 94, 94, 128}},
      {"AB", {171, 0, 0, 255}},  // too short: what is missing counts 0, nothing is read past the end
  };
  for (const Case& c : cases) EXPECT_EQ(blockControl::HexToColor(c.hex), c.colour) << c.hex;
}

TEST_F(BlockModeTest, ASceneLoadedWhileABoardIsBuildingLeavesNoTimerBehindThatReachesTheOldBoard) {
  LoadGame();
  GameController::StartGame_BlockType();
  rt().Advance(0.1);
  Board()->freshRandom();  // a shuffle's timer and tweens in flight as well
  ASSERT_TRUE(rt().LoadSceneNow("SceneTest"));
  rt().Advance(3);  // the timer service outlives the scene: its board's timers must do nothing
  ASSERT_NE(Board(), nullptr);
  EXPECT_TRUE(Board()->blockObjGroup.empty());
  EXPECT_FALSE(Block_LevelController::IsCanMouse);
}
