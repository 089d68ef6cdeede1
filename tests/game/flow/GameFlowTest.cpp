// The game controller and the level lifecycle on the real game scene, headless: the stages, the
// finish table, the countdown, the sea series' skins and lights, the return to the menu and the
// cases where a start or a replay meets a level that is not there or a day that has changed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/store/SkinStore.h"
#include "platform/ads/InterstitialConditions.h"
#include "tests/support/TestSupport.h"

using game::GameController;
using game::LevelController;
using game::LevelType;

namespace {

// Runs the real game scene inside the test process and checks the static state of GameController
// and LevelController as a player moves between loading, menu, play and finish. A test calls
// LoadGame, then ToMenu, then a start method, and advances the runtime so that the coroutines
// behind each step can finish. Because that state is static, tests that try several cases load the
// scene again for each one. Some set the stage, type and index directly to reach a situation
// without playing up to it. Levels are compared by address with the database's own entries.
class GameFlowTest : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    // Which level a position holds depends on the UTC day, and this clock moves on as the runtime
    // advances. Noon leaves the tests hours away from a change of day.
    engine::UtcClock::SetFixed(engine::DateTime::FromParts(2026, 12, 24, 12));
  }
  void TearDown() override {
    // The clock is shared by the whole process, so a fixed time left behind would reach into other
    // tests.
    engine::UtcClock::UseSystem();
    RuntimeTest::TearDown();
  }
  // Can be called again within a test to bring the scene back to its start. The two frames let the
  // scene's objects start before their state is read.
  void LoadGame() {
    ASSERT_TRUE(rt().LoadSceneNow("SceneTest"));
    rt().Step(2);
    ASSERT_NE(GameController::Instance(), nullptr);
  }
  // The loading screen's hand-over to the menu.
  void ToMenu() {
    // This assignment only requests the menu; StartStage becomes true while the following second
    // runs.
    GameController::IsStartStage = true;
    rt().Advance(1);
  }
  void StartMain() {
    GameController::StartGame_MainType();
    // Long enough for the old lot to be hidden and the new level built, so callers find the game
    // stage on and the cars counted.
    rt().Advance(3);
  }
  // Returns the database's own object, which is why callers may compare the pointer with
  // CurrentLevel.
  const game::Level* Level(int index, LevelType type) { return GameController::LevelDatabase().GetLevel(index, type); }
  // Runs the finish routine as the last leaving car would start it.
  void Finish(float seconds = 2) {
    // The coroutine is owned by the LevelController, so the scene must be loaded first, and it
    // gets to its end only as time advances.
    LevelController::Instance()->StartCoroutine(GameController::FinishLevel());
    rt().Advance(seconds);
  }
  // Child 0 holds the parking lights and child 1 the sea lights.
  engine::GameObject* Lights(int child) {
    return GameController::Instance()->lightFrame->GetChild(child)->gameObject();
  }
};

}  // namespace

TEST_F(GameFlowTest, StartUpShowsMainLevelZeroBehindTheLoadingScreenWithTheIndicesReset) {
  // Must be written before the scene loads: the point is that start-up ignores saved indices and
  // begins at 0.
  engine::PlayerPrefs::SetInt("settings.2", 3);  // left over from the last run
  engine::PlayerPrefs::SetInt("settings.3", 2);
  LoadGame();
  EXPECT_EQ(GameController::CurrentLevelId, 0);
  EXPECT_EQ(GameController::ActualLevelId, 0);
  EXPECT_TRUE(GameController::isActive);
  EXPECT_FALSE(GameController::isStartStage);
  EXPECT_FALSE(GameController::StartStage);
  EXPECT_FALSE(GameController::isGameStage);
  EXPECT_FALSE(GameController::WinStage);
  EXPECT_EQ(GameController::TurnsAfterRewardVideo, 5);
  EXPECT_EQ(GameController::levelType, LevelType::main);
  EXPECT_EQ(LevelController::CurrentLevel, Level(0, LevelType::main));
  ASSERT_NE(LevelController::Environment, nullptr);
  EXPECT_FLOAT_EQ(LevelController::Environment->BlendCoef(), 1);  // the lot shows plain ground
  ASSERT_NE(GameController::characterSkinProduct, nullptr);
  ASSERT_NE(GameController::environmentSkinProduct, nullptr);
  EXPECT_EQ(GameController::environmentSkinProduct->id, 10);
  EXPECT_TRUE(Lights(0)->activeSelf());
  EXPECT_FALSE(Lights(1)->activeSelf());
}

TEST_F(GameFlowTest, StagesFromMenuToPlayAndBack) {
  LoadGame();
  ToMenu();
  EXPECT_TRUE(GameController::StartStage);
  EXPECT_FALSE(GameController::isGameStage);

  StartMain();
  const game::Level* level = Level(0, LevelType::main);
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(GameController::isGameStage);
  EXPECT_FALSE(GameController::StartStage);
  EXPECT_FALSE(GameController::isStartStage);
  EXPECT_FALSE(GameController::isActive);
  EXPECT_TRUE(GameController::isActiveTimeCountDown);
  EXPECT_EQ(GameController::remainingCars, level->MovableCount());
  EXPECT_EQ(GameController::maxStepRemain, level->maxStepRemain);
  EXPECT_EQ(GameController::curStepRemain, level->maxStepRemain);
  EXPECT_FLOAT_EQ(GameController::maxTimeCountDown, level->maxTimeCountDown);
  EXPECT_TRUE(log.Contains("总车数 " + std::to_string(level->MovableCount())));
  EXPECT_TRUE(log.Contains("初始化游戏数据   " + level->name));

  GameController::ReturnMainInterface(true);
  // The stage flags switch within the call, but isActive waits for the lot to be hidden and comes
  // on during the time advanced below.
  EXPECT_TRUE(GameController::StartStage);
  EXPECT_FALSE(GameController::isGameStage);
  EXPECT_FALSE(GameController::isActive);
  EXPECT_EQ(GameController::CurrentLevelId, 0);
  rt().Advance(1.5);
  EXPECT_TRUE(GameController::isActive);
  EXPECT_EQ(LevelController::CurrentLevel, Level(0, LevelType::main));
}

// Sets type and index by hand, runs the finish routine and looks at the index and the win message
// it leaves.
TEST_F(GameFlowTest, FinishTableDecidesBetweenNextLevelWinScreenAndNothing) {
  struct Case {
    LevelType type;
    int index;
    int nextIndex;  // CurrentLevelId afterwards
    bool win;
  };
  // Main levels 0 to 2 lead on to the next and 3 wins; sea level 0 leads on and 1 wins. An index
  // beyond these, main 4 or sea 2, neither moves nor wins.
  const Case cases[] = {
      {LevelType::main, 0, 1, false}, {LevelType::main, 1, 2, false}, {LevelType::main, 2, 3, false},
      {LevelType::main, 3, 3, true},  {LevelType::main, 4, 4, false}, {LevelType::sea, 0, 1, false},
      {LevelType::sea, 1, 1, true},   {LevelType::sea, 2, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << game::LevelTypeName(c.type) << " " << c.index);
    // The previous case may have moved on to another level, so each one starts from a newly loaded
    // scene.
    LoadGame();
    GameController::levelType = c.type;
    GameController::CurrentLevelId = c.index;
    GameController::isGameStage = true;
    log.Clear();
    Finish();
    // Building the next level clears isFinish, so it has to be still set only where the index
    // stayed the same.
    EXPECT_TRUE(LevelController::isFinish || c.nextIndex != c.index);
    EXPECT_FALSE(GameController::isActiveTimeCountDown && c.nextIndex == c.index);
    EXPECT_EQ(GameController::CurrentLevelId, c.nextIndex);
    EXPECT_EQ(log.Contains("显示胜利界面"), c.win);
  }
}

TEST_F(GameFlowTest, WinningAChallengeRaisesTheUnlockedIndexWithinTheList) {
  LoadGame();
  const int count = GameController::LevelDatabase().ChallengeLevelsCount();
  ASSERT_GE(count, 3);
  struct Case {
    int index, before, after;
  };
  // The unlocked index rises to the one after the level won, is never lowered and stops at the
  // last entry: winning 2 lifts 1 to 3 but leaves 5 alone, and winning the last level lifts 0 to
  // count - 1, not to count.
  const Case cases[] = {{2, 5, 5}, {2, 1, 3}, {count - 1, 0, count - 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " unlocked " << c.before);
    LoadGame();
    GameController::Unlock_ChallengeLevelId = c.before;
    GameController::levelType = LevelType::challenge;
    GameController::CurrentLevelId = c.index;
    GameController::isGameStage = true;  // a challenge game is being played
    // Without this a win message from the case before would satisfy the check.
    log.Clear();
    Finish();
    EXPECT_EQ(GameController::Unlock_ChallengeLevelId, c.after);
    EXPECT_TRUE(log.Contains("显示胜利界面"));
  }
}

TEST_F(GameFlowTest, CountdownSpendsExactlyTheTimeItTakesAndOnlyInALevel) {
  LoadGame();
  ToMenu();
  rt().Advance(2);  // the menu: nothing counts down there
  // Switching the countdown on in the menu must not take any time off, because no level is being
  // played.
  GameController::IsActiveTimeCountDown = true;
  const float before = GameController::curTimeCountDown;
  rt().Advance(1);
  EXPECT_FLOAT_EQ(GameController::curTimeCountDown, before);

  StartMain();
  rt().Advance(2.5);
  EXPECT_GT(GameController::HadUseTime, 2.0f);
  // Time used and time left are kept as separate values; together they must always make up the
  // maximum.
  EXPECT_NEAR(GameController::maxTimeCountDown - GameController::curTimeCountDown, GameController::HadUseTime, 1e-3);

  // Turning it on again replaces the timer; it does not count twice.
  GameController::IsActiveTimeCountDown = true;
  // Thirty frames are 0.5 s. A second timer running beside the first would add 1.0 s instead.
  const float used = GameController::HadUseTime;
  rt().Step(30);
  EXPECT_NEAR(GameController::HadUseTime - used, 0.5f, 1e-3);

  // Running out ends the countdown once.
  log.Clear();
  // At 60 frames a second 0.05 s is gone after about three frames, so the remaining ones would
  // reveal a repeated message. The last step may overshoot, hence a check for zero or less.
  GameController::CurTimeCountDown = 0.05f;
  rt().Step(10);
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  EXPECT_EQ(log.Count("时间到"), 1);
  EXPECT_LE(GameController::curTimeCountDown, 0);
}

// Moves and time are stored by different rules: moves stop at zero, while time keeps whatever
// value it is given.
TEST_F(GameFlowTest, TimeAndMovesStoreWhatTheRulesSay) {
  LoadGame();
  int calls = 0, seen = -1;
  GameController::CurStepRemainChanged.Add([&](int v) {
    ++calls;
    seen = v;
  });
  // The listener is called once and hears the stored 0, not the -5 that was assigned.
  GameController::CurStepRemain = -5;
  EXPECT_EQ(GameController::curStepRemain, 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(seen, 0);
  GameController::CurStepRemain = 7;
  // The compound assignment reads and writes through the same property, so 7 becomes 6 under the
  // same lower limit.
  GameController::CurStepRemain -= 1;
  EXPECT_EQ(GameController::CurStepRemain, 6);

  struct Case {
    float value;
    bool expires;
  };
  // Time is up at zero or below. 0.9 does not expire, which shows the value is not cut to whole
  // seconds first.
  for (Case c : {Case{-0.4f, true}, Case{0.9f, false}, Case{0.0f, true}, Case{900.0f, false}}) {
    SCOPED_TRACE(c.value);
    log.Clear();
    GameController::CurTimeCountDown = c.value;
    EXPECT_FLOAT_EQ(GameController::curTimeCountDown, c.value);  // stored as it comes, no bounds
    EXPECT_EQ(log.Contains("时间到"), c.expires);
  }
}

TEST_F(GameFlowTest, CoinsResultsAndTheInterstitialCondition) {
  LoadGame();
  GameController::CollectCoins(30);
  // Spending is not limited by what is there: 30 - 50 leaves -20, and the saved value follows at
  // once.
  GameController::SpendCoins(50);
  EXPECT_EQ(GameController::CoinsCount, -20);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("settings.6"), -20);

  // The fraction is dropped, not rounded: 65.9 s counts as 65, one minute and five seconds, with
  // the seconds padded to two digits.
  GameController::HadUseTime = 65.9f;
  GameController::HadUseStep = 12;
  EXPECT_EQ(GameController::GetFinishLevelTime(), "1:05");
  // Despite its name this returns the steps used, the 12 set above, not the steps remaining.
  EXPECT_EQ(GameController::GetFinishLevelStepRemain(), "12");

  auto& conditions = rt().Service<platform::InterstitialConditions>();
  EXPECT_EQ(conditions.Count(), 1);
  EXPECT_TRUE(conditions.AllMet());
  // The condition refuses while the counter is 4 or less, so 0 blocks it and 5 lets it pass.
  GameController::TurnsAfterRewardVideo = 0;
  EXPECT_FALSE(conditions.AllMet());
  EXPECT_TRUE(log.Contains("[AdsManager]: Custom condition - TurnsAfterRewardVideo <= 4"));
  GameController::TurnsAfterRewardVideo = 5;
  EXPECT_TRUE(conditions.AllMet());
  // Disabling the controller withdraws its condition from the service.
  GameController::Instance()->SetEnabled(false);
  EXPECT_EQ(conditions.Count(), 0);
}

TEST_F(GameFlowTest, SeaSeriesWearsTheBoatsAndSeaLightsAndTheReturnRestoresThePlayersChoice) {
  auto& store = rt().Service<game::SkinStore>();
  ASSERT_TRUE(store.Unlock(3));
  // Chosen before the scene loads, so that the controller starts with it and the return has a
  // choice other than the default to restore.
  ASSERT_TRUE(store.Select(3));  // the player's own car skin
  LoadGame();
  ToMenu();
  ASSERT_EQ(GameController::characterSkinProduct->id, 3);

  GameController::StarGame_SeaType();
  // Skins and lights are switched inside the call, but the game stage begins only after the lot
  // has been hidden, within the 0.7 s advanced below.
  EXPECT_EQ(GameController::environmentSkinProduct->id, 11);
  EXPECT_EQ(GameController::characterSkinProduct->id, 20);
  EXPECT_FALSE(Lights(0)->activeSelf());
  EXPECT_TRUE(Lights(1)->activeSelf());
  EXPECT_FALSE(GameController::isGameStage);
  rt().Advance(0.7);
  EXPECT_TRUE(GameController::isGameStage);
  EXPECT_EQ(GameController::levelType, LevelType::sea);
  EXPECT_EQ(LevelController::CurrentLevel, Level(0, LevelType::sea));
  // The boats are worn, not chosen.
  EXPECT_EQ(store.SelectedProduct(game::ProductType::CharacterSkin)->id, 3);
  EXPECT_NE(GameController::CarsSkinId, 20);
  EXPECT_NE(GameController::EnvironmentSkinId, 11);

  rt().Advance(2);
  GameController::ReturnMainInterface(false);
  rt().Advance(1.5);
  EXPECT_EQ(GameController::levelType, LevelType::main);
  EXPECT_TRUE(Lights(0)->activeSelf());
  EXPECT_FALSE(Lights(1)->activeSelf());
  EXPECT_EQ(GameController::environmentSkinProduct->id, 10);
  EXPECT_EQ(GameController::characterSkinProduct->id, 3);
  EXPECT_EQ(LevelController::CurrentLevel, Level(0, LevelType::main));
  EXPECT_EQ(LevelController::Environment->gameObject()->name, "Parking");
}

TEST_F(GameFlowTest, SkippingTheLastLevelEndsTheSeriesAndAMissingLevelLeadsBackToTheMenu) {
  LoadGame();
  ToMenu();
  StartMain();
  // Puts the running game on the last main level without playing up to it.
  GameController::CurrentLevelId = 3;
  log.Clear();
  GameController::NextLevelNew();  // the lucky box's exit after a skip of main level 3
  EXPECT_TRUE(log.Contains("显示胜利界面"));
  EXPECT_EQ(GameController::CurrentLevelId, 3);
  // Moving past the end must be taken as the end of the series, not as a lookup of main level 4
  // that fails.
  EXPECT_FALSE(log.Contains("没有关卡"));

  const int count = GameController::LevelDatabase().ChallengeLevelsCount();
  GameController::ReturnMainInterface(false);
  rt().Advance(1.5);
  log.Clear();
  // An index beyond the list logs an error and never enters the game stage; the return to the menu
  // then runs by itself and ends on main level 0.
  GameController::StartGame_ChallengeType(count + 5);
  EXPECT_TRUE(log.Contains("没有关卡", engine::LogLevel::Error));
  EXPECT_TRUE(GameController::StartStage);
  EXPECT_FALSE(GameController::isGameStage);
  rt().Advance(1.5);
  EXPECT_TRUE(GameController::isActive);
  EXPECT_EQ(GameController::CurrentLevelId, 0);
  EXPECT_EQ(LevelController::CurrentLevel, Level(0, LevelType::main));
}

TEST_F(GameFlowTest, ReplayAcrossMidnightReplaysTheLevelOnTheBoard) {
  // Find a day on which main position 0 picks another level the next day.
  auto& db = rt().Service<game::LevelDatabaseService>().database;
  ASSERT_GT(db.LevelsCount(), 0);
  const int pool = static_cast<int>(db.LevelTap[0].levels.size());
  // With a single level in the pool every day would pick the same one, and the search below could
  // not succeed.
  ASSERT_GT(pool, 1);
  engine::DateTime day = engine::DateTime::FromParts(2026, 12, 1, 23, 59, 0);
  // Tries up to 60 days, always at one minute to midnight, and stops with day on the first whose
  // pick differs from the next day's.
  for (int i = 0; i < 60; ++i, day = day.AddSeconds(86400)) {
    int64_t d = game::LevelDatabase::DayIndex(day);
    if (game::LevelDatabase::PickIndex(0, d, pool) != game::LevelDatabase::PickIndex(0, d + 1, pool)) break;
  }
  engine::UtcClock::SetFixed(day);
  LoadGame();
  ToMenu();
  StartMain();
  // Keeps the level itself, since after midnight the same index leads to another one.
  const game::Level* played = LevelController::CurrentLevel;
  // Loading and starting took about 4 s from 23:59:00, so the level was picked on the old day; 60
  // s more end shortly after midnight.
  rt().Advance(60);  // past midnight
  // Confirms that the day really changed the pick; otherwise a replay that looked the level up
  // again would pass as well.
  ASSERT_NE(GameController::LevelDatabase().GetLevel(0), played);
  log.Clear();
  GameController::ReplayLevel();
  rt().Advance(3);
  EXPECT_TRUE(log.Contains("重新关卡   " + played->name)) << played->name;
  EXPECT_EQ(LevelController::CurrentLevel, played);
  EXPECT_EQ(GameController::remainingCars, played->MovableCount());
  EXPECT_TRUE(GameController::isActiveTimeCountDown);
}

// Both the return and the start work over time on the same lot, so the later call has to stop the
// earlier one.
TEST_F(GameFlowTest, AStartDuringTheLastReturnsHideCancelsIt) {
  LoadGame();
  ToMenu();
  StartMain();
  const game::Level* level = LevelController::CurrentLevel;
  GameController::ReturnMainInterface(false);
  rt().Advance(0.15);  // the hide is still running
  log.Clear();
  GameController::StartGame_MainType();
  // The message appears within the start call, so the hide is cancelled before the new level is
  // built.
  EXPECT_TRUE(log.Contains("取消返回主界面的隐藏"));
  rt().Advance(3);
  // Nothing of the return reaches into the new level: the menu steps stay undone and the cars
  // the new level built are all still there.
  EXPECT_TRUE(GameController::isGameStage);
  EXPECT_FALSE(GameController::isActive);
  EXPECT_FALSE(GameController::StartStage);
  EXPECT_TRUE(GameController::isReturnActive);
  EXPECT_TRUE(GameController::isActiveTimeCountDown);
  EXPECT_EQ(LevelController::CurrentLevel, level);
  EXPECT_FLOAT_EQ(LevelController::Environment->BlendCoef(), 0);
  // A hide that was still running would take cars away from the new level, and this count would
  // fall short.
  EXPECT_EQ(game::LevelObjectsSpawner::MovablesCount(), level->MovableCount());
}

TEST_F(GameFlowTest, TheLastFinishedCarEndsTheLevelOnceAndLateCarsAreIgnored) {
  LoadGame();
  ToMenu();
  StartMain();
  // A copy, so that the loop does not depend on the spawner's list, which may change as cars
  // finish.
  auto cars = game::LevelObjectsSpawner::movables;
  ASSERT_FALSE(cars.empty());
  for (auto* car : cars) LevelController::MovableFinished(car);
  // Set as soon as the last car reports. It is cleared again when the next level is built, as
  // checked after the 3 s.
  EXPECT_TRUE(LevelController::isFinish);
  EXPECT_FALSE(GameController::isActiveTimeCountDown);
  LevelController::MovableFinished(cars.back());  // a late arrival changes nothing
  rt().Advance(3);
  // One finish routine: main level 0 hands over to level 1 once.
  EXPECT_EQ(GameController::CurrentLevelId, 1);
  EXPECT_FALSE(LevelController::isFinish);
  EXPECT_EQ(LevelController::CurrentLevel, Level(1, LevelType::main));
}

TEST_F(GameFlowTest, DeveloperNavigationShowsTheLevelBehindTheMenu) {
  LoadGame();
  ToMenu();
  GameController::ActualLevelId = 2;
  // One step back from 2 moves both indices to 1 and shows that level without a game being
  // started.
  GameController::PrevLevelDev();
  EXPECT_EQ(GameController::ActualLevelId, 1);
  EXPECT_EQ(GameController::CurrentLevelId, 1);
  EXPECT_EQ(LevelController::CurrentLevel, Level(1, LevelType::main));
  EXPECT_EQ(game::LevelObjectsSpawner::MovablesCount(), 0);  // behind the start panel: an empty lot
  GameController::PreviousLevel();
  // The first call goes from 1 to 0; the second finds no earlier level and leaves 0 in place.
  GameController::PreviousLevel();  // stays at the first level
  EXPECT_EQ(GameController::ActualLevelId, 0);
  EXPECT_EQ(LevelController::CurrentLevel, Level(0, LevelType::main));

  // Outside the menu stage the level stands complete at once.
  GameController::StartStage = false;
  GameController::ActualLevelId = 3;
  GameController::FirstLevelDev();
  rt().Step(2);
  EXPECT_EQ(GameController::ActualLevelId, 0);
  EXPECT_EQ(GameController::CurrentLevelId, 0);
  EXPECT_EQ(game::LevelObjectsSpawner::MovablesCount(), Level(0, LevelType::main)->MovableCount());
}

// The change events walk their listeners in place (the countdown raises one on every frame): a
// listener may remove itself or one after it, and one added meanwhile hears the next event only.
TEST(ChangeListenersTest, ListenersMayComeAndGoWhileAnEventIsRaised) {
  game::ChangeListeners<int> event;
  std::vector<std::string> heard;
  int second = 0, third = 0;
  event.Add([&](int v) { heard.push_back("first " + std::to_string(v)); });
  // The id is known only after Add returns, so the lambda captures second by reference; a copy
  // would hold the 0 from before.
  second = event.Add([&](int v) {
    heard.push_back("second " + std::to_string(v));
    event.Remove(second);  // once only
    // Joins behind the fourth listener while event 1 is being raised, so it is silent then and
    // comes last in event 2.
    event.Add([&](int w) { heard.push_back("late " + std::to_string(w)); });
  });
  third = event.Add([&](int v) {
    heard.push_back("third " + std::to_string(v));
    event.Remove(third);
  });
  event.Add([&](int v) {
    heard.push_back("fourth " + std::to_string(v));
    event.Remove(third);  // already gone: ignored
  });
  event.Raise(1);
  // Second and third have removed themselves during the first event, which leaves first, fourth
  // and the late one, in the order they were added.
  event.Raise(2);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"first 1", "second 1", "third 1", "fourth 1", "first 2", "fourth 2", "late 2"}));
}
