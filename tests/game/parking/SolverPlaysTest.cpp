// The solver and the simulation agree: every shipped level (the four positions of each main
// pool over seven days, every challenge level, the sea series) is played in the real game through
// the driver, swipe by swipe as the solver answers it (a drag on the car's screen position, then
// a wait until the cars have come to rest), and it clears within its moves and time; each swipe
// does what the solver says (leaves, or stops on the solver's cell), and on a level without
// walkers no swipe is needed beyond the solution. Walkers can stand in a car's way, so there a
// swipe that was blocked is tried again once the walker has passed.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "game/level/LevelDatabase.h"
#include "game/level/Placement.h"
#include "game/level/tools/LevelSolver.h"
#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using testsupport::DrivenGame;

namespace {

/// One series of levels in one game process (stamina lasts 20 starts).
struct Series {
  std::string name;
  std::string utc;    // fixes which level each main position picks
  std::string start;  // the controller message that starts the game
  int challengeFirst = -1, challengeCount = 0;
  int positions = 0;  // how many levels of the series are played
};

class SolverPlays : public testsupport::RuntimeTest, public ::testing::WithParamInterface<Series> {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }

  Json Send(const Json& c) {
    Json r = game->Send(c);
    EXPECT_TRUE(r["ok"]) << c << " -> " << r;
    return r;
  }
  Json State() { return Send({{"cmd", "state"}})["state"]; }
  void Message(const std::string& method, const std::string& argument = "") {
    Json m = {{"cmd", "message"}, {"object", "GameManager"}, {"method", method}};
    if (!argument.empty()) m["argument"] = argument;
    Send(m);
  }
  bool WaitState(const std::string& field, const Json& value, double timeout) {
    Json r = game->Send({{"cmd", "waitFor"}, {"state", field}, {"value", value}, {"timeout", timeout}});
    return r["ok"].get<bool>();
  }
  Json Cars() { return Send({{"cmd", "cars"}})["cars"]; }

  /// Waits until the level's cars stand on the lot, active, with the clock running and the
  /// board taking touches.
  bool WaitForLevel(const std::string& name) {
    for (int i = 0; i < 600; ++i) {
      Json s = State();
      if (s["isActiveTimeCountDown"] == true && s["level"]["name"] == name) {
        Json cars = Cars();
        Json touch = game->Send({{"cmd", "get"}, {"object", "TouchHandler"}, {"component", "UITouchHandler"}});
        bool ready = !cars.empty() && touch["fields"]["isActive"] == true;
        for (const Json& c : cars) ready = ready && c["isActive"].get<bool>();
        if (ready) return true;
      }
      game->Send({{"cmd", "step"}, {"frames", 6}});
    }
    return false;
  }

  /// Plays the level on the board by the solver's answer; adds failures to the test.
  void PlayLevel() {
    // The level is read once it is the one being played, not the one behind the menu.
    ASSERT_TRUE(WaitState("isGameStage", true, 20));
    ASSERT_TRUE(WaitState("isActiveTimeCountDown", true, 20));
    Json s = State();
    const std::string name = s["level"]["name"];
    SCOPED_TRACE(name);
    const game::Level* level = rt().Service<game::LevelDatabaseService>().database.FindLevel(name);
    ASSERT_NE(level, nullptr);
    game::SolverBoard board;
    std::string error;
    ASSERT_TRUE(game::SolverBoard::FromLevel(*level, board, error)) << error;
    game::SolveResult solution = game::Solve(board);
    ASSERT_TRUE(solution.solved()) << "the solver finds no way out";
    ASSERT_TRUE(WaitForLevel(name));
    const bool walkers = level->MovementCount() > 0;
    const int stepsBefore = s["HadUseStep"];
    int swipes = 0;
    // On a walker's lot a blocked or knocked-over car may still stand after the plan: the plan is
    // played again for the cars that are left.
    // Once the last car is out the series goes on to its next level, whose cars carry the same
    // indices: the plan stops there, and no swipe is spent on the next lot.
    auto over = [&] {
      Json now = State();
      return now["remainingCars"] == 0 || now["level"]["name"] != name || now["isGameStage"] == false;
    };
    bool done = false;
    for (int round = 0; round < (walkers ? 4 : 1) && !done; ++round) {
      for (const game::Swipe& swipe : solution.moves) {
        if (done) break;
        for (int attempt = 0; attempt < (walkers ? 6 : 1); ++attempt) {
          if (walkers && over()) {
            done = true;
            break;
          }
          Json car;
          for (const Json& c : Cars())
            if (c["index"] == swipe.car) car = c;
          if (car.is_null() && walkers) break;  // knocked over by a walker: it has left with its coin
          if (car.is_null()) {
            ADD_FAILURE() << "car " << swipe.car << " is not on the lot: " << State() << Cars();
            return;
          }
          if (car["stage"] != "WAITING" || car["isAttack"] == true) break;  // knocked out by a walker
          std::string dir = swipe.ScreenDirection(board);
          if (walkers) WaitForClearLane(car, swipe, board);
          float dx = dir == "Right" ? 120.0f : dir == "Left" ? -120.0f : 0.0f;
          float dy = dir == "Top" ? 120.0f : dir == "Down" ? -120.0f : 0.0f;
          float x = car["screen"][0], y = car["screen"][1];
          Send({{"cmd", "drag"}, {"from", {x, y}}, {"to", {x + dx, y + dy}}, {"frames", 4}});
          ++swipes;
          Send({{"cmd", "waitCars"}, {"timeout", 20}});
          TakeOpenOffer();
          Json now = State();
          if (!walkers && now["level"]["name"] == name) {
            EXPECT_EQ(now["HadUseStep"].get<int>() - stepsBefore, swipes) << "one move per swipe";
          }
          if (Outcome(swipe, board, *level)) break;
          if (!walkers) {
            ADD_FAILURE() << "swipe " << swipes << " of car " << swipe.car << " " << dir << " (exits " << swipe.exits
                          << ", to " << swipe.to << ") did not do what the solver says: before " << car << ", after "
                          << Cars();
            return;
          }
          Send({{"cmd", "advance"}, {"seconds", 1.0}});  // let the walker pass
        }
      }
      bool parked = false;
      for (const Json& c : Cars()) parked = parked || (c["stage"] == "WAITING" && c["IsFinishing"] == false);
      if (!parked || State()["level"]["name"] != name) break;
    }
    // Cleared: no car left, or the series has already moved on to its next level.
    bool cleared = false;
    for (int i = 0; i < 300 && !cleared; ++i) {
      Json now = State();
      cleared = now["remainingCars"] == 0 || now["level"]["name"] != name || now["isGameStage"] == false;
      if (!cleared) game->Send({{"cmd", "step"}, {"frames", 6}});
    }
    EXPECT_TRUE(cleared) << "cars left on the lot: " << State() << Cars();
    if (!walkers) {
      EXPECT_EQ(swipes, solution.length());
    }
  }

  /// A walker's knock can use up the moves, or the clock can run out: the HUD then offers more for
  /// a video, and the player takes it (the stand-in video) so that the solver's play goes on.
  void TakeOpenOffer() {
    Json props = Send({{"cmd", "props"}})["props"];
    for (int k : {0, 2}) {
      if (props[k]["offerOpen"] != true) continue;
      const char* get = k == 0 ? "GetAddStepPropButton_N" : "GetAddTimeCountDownPropButton_N";
      Send({{"cmd", "advance"}, {"seconds", 0.1}});  // the offer's mask is up
      Send({{"cmd", "click"}, {"widget", {{"panel", "GameStatesPanel"}, {"name", get}}}});
      EXPECT_TRUE(WaitState("isActiveTimeCountDown", true, 10)) << "the offer's video did not give the prop";
    }
  }

  /// Waits (up to 20 s) until no walker stands in the lane the car will drive along, as a player
  /// waits for a pedestrian to cross.
  void WaitForClearLane(const Json& car, const game::Swipe& swipe, const game::SolverBoard& board) {
    const bool alongX = board.cars[static_cast<size_t>(swipe.car)].alongX;
    const float cx = car["position"][0], cz = car["position"][2];
    // Screen right is world +x and screen up is world +z; the solver's +1 is +x, or larger grid
    // y, which is world -z.
    const float sign = alongX ? static_cast<float>(swipe.dir) : -static_cast<float>(swipe.dir);
    for (int i = 0; i < 40; ++i) {
      bool blocked = false;
      const Json answer = Send({{"cmd", "cars"}});  // kept: the loop reads into it
      for (const Json& w : answer["walkers"]) {
        const float wx = w["position"][0], wz = w["position"][2];
        const float across = alongX ? std::abs(wz - cz) : std::abs(wx - cx);
        const float ahead = (alongX ? wx - cx : wz - cz) * sign;
        blocked = blocked || (across < 6.0f && ahead > -8.0f);
      }
      if (!blocked) return;
      Send({{"cmd", "advance"}, {"seconds", 0.5}});
    }
  }

  /// Whether the car of `swipe` did what the solver says: left the lot, or stands on its cell.
  bool Outcome(const game::Swipe& swipe, const game::SolverBoard& board, const game::Level& level) {
    for (const Json& c : Cars()) {
      if (c["index"] != swipe.car) continue;
      const bool left = c["stage"] != "WAITING" || c["IsFinishing"] == true;  // on the road, maybe waiting
      if (swipe.exits) return left;
      if (left) return false;
      const game::MovableObjectData& record = level.MovableObjects()[static_cast<size_t>(swipe.car)];
      engine::Vector3 p{c["position"][0], c["position"][1], c["position"][2]};
      game::GridRect r = game::FootprintAt(p, record.angle, record.element->Size(), level.size.y);
      float at = board.cars[static_cast<size_t>(swipe.car)].alongX ? r.x0 : r.y0;
      return std::abs(at - static_cast<float>(swipe.to)) < 1e-3f;
    }
    return swipe.exits;  // gone from the lot already
  }

  void ToMenu() {
    // This player has done the drag-car tutorial already (the solver plays level 0 its own way).
    Send({{"cmd", "prefs"}, {"set", {{"DragCarTutorial", 1}}}});
    Send({{"cmd", "step"}, {"frames", 2}});
    Message("IsStartStage", "true");
    ASSERT_TRUE(WaitState("StartStage", true, 10));
  }

  std::unique_ptr<DrivenGame> game;
  testsupport::TempDir gameData;
};

TEST_P(SolverPlays, EveryLevelClearsWithTheSolversSwipes) {
  const Series& series = GetParam();
  std::vector<std::string> args = {"--scene", "SceneTest", "--data-dir", gameData.str()};
  if (!series.utc.empty()) args.insert(args.end(), {"--utc", series.utc});
  game = std::make_unique<DrivenGame>(args);
  ToMenu();
  if (series.challengeCount > 0) {
    for (int i = series.challengeFirst; i < series.challengeFirst + series.challengeCount; ++i) {
      Message("StartGame_ChallengeType", std::to_string(i));
      ASSERT_TRUE(WaitState("isGameStage", true, 10));
      PlayLevel();
      if (HasFatalFailure()) return;
      Json won = game->Send({{"cmd", "waitFor"}, {"log", "显示胜利界面"}, {"timeout", 20}});
      ASSERT_TRUE(won["ok"].get<bool>()) << "challenge " << i << " never won: " << won;
      Message("ReturnMainInterface");
      ASSERT_TRUE(WaitState("StartStage", true, 20));
    }
    return;
  }
  Message(series.start);
  for (int position = 0; position < series.positions; ++position) {
    ASSERT_TRUE(WaitState("CurrentLevelId", position, 20)) << "position " << position;
    PlayLevel();
    if (HasFatalFailure()) return;
  }
  Json won = game->Send({{"cmd", "waitFor"}, {"log", "显示胜利界面"}, {"timeout", 20}});
  EXPECT_TRUE(won["ok"].get<bool>()) << "the series never won: " << won << State();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

std::vector<Series> AllSeries() {
  std::vector<Series> all;
  // Seven days cover the seven levels of each main position's pool. Under the sanitizers, which
  // look for memory faults rather than disagreements, one day of each kind of series is played
  // (every step of a series, walkers included), for about a sixth of the time.
  const int days = kSanitized ? 1 : 7;
  for (int day = 0; day < days; ++day)
    all.push_back({"main_day" + std::to_string(day), "2026-12-" + std::to_string(20 + day) + "T10:00:00Z",
                   "StartGame_MainType", -1, 0, 4});
  all.push_back({"sea", "", "StarGame_SeaType", -1, 0, 2});
  all.push_back({"challenge0", "", "", 0, 8});
  if (kSanitized) {
    all.push_back({"challenge8", "", "", 8, 4});
  } else {
    all.push_back({"challenge8", "", "", 8, 8});
    all.push_back({"challenge16", "", "", 16, 8});
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Shipped, SolverPlays, ::testing::ValuesIn(AllSeries()),
                         [](const ::testing::TestParamInfo<Series>& p) { return p.param.name; });

}  // namespace
