// A bot that plays through the driver only, the way a player looks at the lot: it reads the
// level (`levels`), the cars on the lot (`cars`) and the game state (`state`), swipes a car
// whose way off the lot is free, and waits for the cars to come to rest. It clears main level 0
// and challenge level 0, and after every swipe the moves, the coins and the cars left in the
// state are what the rules say.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using testsupport::DrivenGame;

namespace {

struct Box {
  float x0, z0, x1, z1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

// The footprint (cells, width across and length along) from a kind name such as "Movable3x5".
Box Footprint(const std::string& kind, int angle, float x, float z) {
  size_t cross = kind.rfind('x');
  size_t digits = cross;
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(kind[digits - 1]))) --digits;
  float w = std::stof(kind.substr(digits, cross - digits)), l = std::stof(kind.substr(cross + 1));
  if (((angle % 180) + 180) % 180 != 0) std::swap(w, l);
  // A hair inside the cells, so that neighbours that only touch do not count.
  return {x - w / 2 + 0.05f, z - l / 2 + 0.05f, x + w / 2 - 0.05f, z + l / 2 - 0.05f};
}

class DriverBot : public ::testing::Test {
 protected:
  Json Send(const Json& c) {
    Json r = game->Send(c);
    EXPECT_TRUE(r["ok"]) << c << " -> " << r;
    return r;
  }
  Json State() { return Send({{"cmd", "state"}})["state"]; }
  void Start(const std::vector<std::string>& extra, const std::string& method, const std::string& argument) {
    std::vector<std::string> args = {"--scene", "SceneTest", "--data-dir", data.str()};
    args.insert(args.end(), extra.begin(), extra.end());
    game = std::make_unique<DrivenGame>(args);
    // This player has done the drag-car tutorial already (it plays level 0 on its own).
    Send({{"cmd", "prefs"}, {"set", {{"DragCarTutorial", 1}}}});
    Send({{"cmd", "step"}, {"frames", 2}});
    Send({{"cmd", "message"}, {"object", "GameManager"}, {"method", "IsStartStage"}, {"argument", "true"}});
    Send({{"cmd", "waitFor"}, {"state", "StartStage"}, {"value", true}});
    Json m = {{"cmd", "message"}, {"object", "GameManager"}, {"method", method}};
    if (!argument.empty()) m["argument"] = argument;
    Send(m);
    Send({{"cmd", "waitFor"}, {"state", "isActiveTimeCountDown"}, {"value", true}, {"timeout", 20}});
    // The cars bounce in, then the board takes touches.
    for (int i = 0; i < 100; ++i) {
      Json cars = Send({{"cmd", "cars"}})["cars"];
      Json touch = Send({{"cmd", "get"}, {"object", "TouchHandler"}, {"component", "UITouchHandler"}});
      bool ready = !cars.empty() && touch["fields"]["isActive"] == true;
      for (const Json& c : cars) ready = ready && c["isActive"].get<bool>();
      if (ready) return;
      Send({{"cmd", "step"}, {"frames", 10}});
    }
    FAIL() << "the level never became playable";
  }

  /// Plays the level on the board until no car is left; answers the number of swipes.
  int Play(const Json& level) {
    const float width = level["size"][0], depth = level["size"][1];
    std::vector<Box> obstacles;
    for (const Json& o : level["obstacles"])
      obstacles.push_back(Footprint(o["kind"], o["angle"], o["world"][0], o["world"][2]));
    int swipes = 0;
    for (int turn = 0; turn < 200; ++turn) {
      Json s = State();
      if (s["remainingCars"] == 0) return swipes;
      Json cars = Send({{"cmd", "cars"}})["cars"];
      std::vector<Box> parked;
      for (const Json& c : cars)
        if (c["stage"] == "WAITING" && c["IsFinishing"] == false)
          parked.push_back(Footprint(c["kind"], c["angle"], c["position"][0], c["position"][2]));
      // While a step tutorial runs, the bot makes the swipe its pointer shows.
      bool swiped = false;
      Json step = Send({{"cmd", "tutorial"}})["step"];
      if (step["Active"] == true && step["car"].is_string())
        for (const Json& c : cars) {
          if (c["name"] != step["car"]) continue;
          const std::string d = step["direction"];
          Swipe(c, d == "Left" || d == "Right", d == "Right" || d == "Top" ? 1 : -1, s);
          ++swipes;
          swiped = true;
          break;
        }
      if (swiped) continue;
      // The first parked car with a free lane off the lot, forwards or backwards.
      for (size_t i = 0, k = 0; i < cars.size() && !swiped; ++i) {
        const Json& c = cars[i];
        if (c["stage"] != "WAITING" || c["IsFinishing"] == true) continue;
        const Box me = parked[k++];
        const bool alongX = ((c["angle"].get<int>() % 180) + 180) % 180 != 0;
        for (int dir : {1, -1}) {
          Box lane = me;
          if (alongX)
            (dir > 0 ? lane.x1 : lane.x0) = dir > 0 ? width + 2 : -2;
          else
            (dir > 0 ? lane.z1 : lane.z0) = dir > 0 ? depth + 2 : -2;
          bool free = true;
          for (const Box& b : parked)
            if (&b != &parked[k - 1] && b.Overlaps(lane)) free = false;
          for (const Box& b : obstacles)
            if (b.Overlaps(lane)) free = false;
          if (!free) continue;
          Swipe(c, alongX, dir, s);
          ++swipes;
          swiped = true;
          break;
        }
      }
      if (!swiped) {
        ADD_FAILURE() << "no car has a free way out";
        return swipes;
      }
    }
    ADD_FAILURE() << "the level was not cleared in 200 turns";
    return swipes;
  }

  /// Swipes one car out (screen right is world +x, screen up world +z) and checks the record.
  void Swipe(const Json& car, bool alongX, int dir, const Json& before) {
    float x = car["screen"][0], y = car["screen"][1];
    float dx = alongX ? 120.0f * static_cast<float>(dir) : 0.0f, dy = alongX ? 0.0f : 120.0f * static_cast<float>(dir);
    Send({{"cmd", "drag"}, {"from", {x, y}}, {"to", {x + dx, y + dy}}, {"frames", 4}});
    Send({{"cmd", "waitCars"}, {"timeout", 20}});
    Json after = State();
    if (after["level"]["name"] != before["level"]["name"]) return;  // the series moved on
    const int steps = before["curStepRemain"], cars = before["remainingCars"];
    const bool free = steps == 1 && cars == 1;  // the last move out costs nothing
    EXPECT_EQ(after["curStepRemain"].get<int>(), free ? 1 : steps - 1) << car["name"];
    EXPECT_EQ(after["HadUseStep"].get<int>(), before["HadUseStep"].get<int>() + (free ? 0 : 1));
    EXPECT_EQ(after["remainingCars"].get<int>(), cars - 1) << car["name"] << " did not leave";
    EXPECT_EQ(after["getCoinAmount"].get<int>(), before["getCoinAmount"].get<int>() + 1);
    // The last car ends the level, and a win screen then credits the level's coins once more.
    if (cars > 1) {
      EXPECT_EQ(after["CoinsCount"].get<int>(), before["CoinsCount"].get<int>() + 1);
    }
  }

  testsupport::TempDir data;
  std::unique_ptr<DrivenGame> game;
};

}  // namespace

TEST_F(DriverBot, ClearsMainLevelZero) {
  Start({"--utc", "2026-12-23T10:00:00Z"}, "StartGame_MainType", "");
  Json level = Send({{"cmd", "levels"}, {"type", "main"}, {"index", 0}})["level"];
  ASSERT_EQ(State()["level"]["name"], level["name"]);
  const int cars = level["cars"].size();
  EXPECT_GE(Play(level), cars);
  // Level 0 cleared: the series goes on to its second level.
  EXPECT_TRUE(Send({{"cmd", "waitFor"}, {"state", "CurrentLevelId"}, {"value", 1}, {"timeout", 20}})["ok"]);
}

TEST_F(DriverBot, ClearsAChallengeLevel) {
  Start({}, "StartGame_ChallengeType", "0");
  Json level = Send({{"cmd", "levels"}, {"type", "challenge"}, {"index", 0}})["level"];
  ASSERT_EQ(State()["level"]["name"], level["name"]);
  EXPECT_EQ(Play(level), static_cast<int>(level["cars"].size())) << "one swipe per car";
  EXPECT_TRUE(Send({{"cmd", "waitFor"}, {"log", "显示胜利界面"}, {"timeout", 20}})["ok"]);
  // One coin per car, and the win screen credits the level's coins once more.
  Send({{"cmd", "advance"}, {"seconds", 1}});
  EXPECT_EQ(State()["CoinsCount"].get<int>(), 2 * static_cast<int>(level["cars"].size()));
}
