// The automation driver, played through the real program.

#include <gtest/gtest.h>

#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using testsupport::DrivenGame;

namespace {
// Starts a separate game for each test, so scene changes and log lines do not carry over from one
// test to the next. The fixed seed and clock make the runs repeatable.
class Driver : public ::testing::Test {
 protected:
  // Must stay declared before game: the initialiser of game uses its path, and members are
  // destroyed in reverse order, so the directory outlives the program that writes to it.
  testsupport::TempDir data;
  DrivenGame game{{"--content", testsupport::FixtureContent(), "--scene", "DriverScene", "--data-dir", data.str(),
                   "--seed", "7", "--utc", "2026-12-23T08:00:00Z"}};
};
}  // namespace

TEST_F(Driver, StepsFindsReadsAndWritesTheScene) {
  Json a = game.Send({{"cmd", "step"}, {"frames", 6}});
  ASSERT_TRUE(a["ok"]) << a;
  EXPECT_EQ(a["frame"], 6);
  // Six frames take 0.1 s, which is a step of 1/60 s per frame.
  EXPECT_NEAR(a["time"].get<double>(), 0.1, 1e-6);

  Json f = game.Send({{"cmd", "find"}, {"name", "Car"}});
  // Stops the test here if the search found nothing, because the lines below read element 0.
  ASSERT_EQ(f["objects"].size(), 1u) << f;
  Json car = f["objects"][0];
  EXPECT_EQ(car["path"], "Lot/Car");
  EXPECT_EQ(car["layerName"], "Movable");
  EXPECT_NEAR(car["position"][0].get<double>(), 8.5, 1e-5);
  EXPECT_NEAR(car["euler"][1].get<double>(), 90, 1e-3);

  ASSERT_TRUE(game.Send({{"cmd", "set"}, {"object", "Lot/Car"}, {"field", "position"}, {"value", {3, 0, 4}}})["ok"]);
  // The write above used the path "Lot/Car" and this read uses the bare name, so both ways of
  // addressing must reach the same object.
  Json g = game.Send({{"cmd", "get"}, {"object", "Car"}, {"component", "Transform"}, {"field", "position"}});
  EXPECT_EQ(g["value"], Json::array({3.0, 0.0, 4.0})) << g;

  // An inactive object is found, reported inactive, and can be switched on.
  Json p = game.Send({{"cmd", "find"}, {"name", "Parked"}});
  EXPECT_EQ(p["objects"][0]["active"], false);
  ASSERT_TRUE(game.Send({{"cmd", "setActive"}, {"object", "Parked"}, {"active", true}})["ok"]);
  EXPECT_EQ(game.Send({{"cmd", "find"}, {"name", "Parked"}})["objects"][0]["active"], true);
  EXPECT_EQ(game.Close(), 0);
}

TEST_F(Driver, BadCommandsGetErrorAnswersAndTheProgramGoesOn) {
  // The lines are raw text because several of them are not valid commands, or not JSON at all;
  // each row pairs one with a part of the error it must get.
  struct Case {
    std::string line;
    std::string error;
  } cases[] = {
      {"not json", "one JSON object per line"},
      {"[1,2]", "one JSON object per line"},
      {R"({"frames":1})", "missing \"cmd\""},
      {R"({"cmd":"fly"})", "unknown command"},
      {R"({"cmd":"step","frames":"many"})", "step"},
      {R"({"cmd":"step","frames":-3})", "frames must be"},
      {R"({"cmd":"get","object":"Nobody"})", "no object"},
      {R"({"cmd":"get","object":"Car","component":"Wheel"})", "no component"},
      {R"({"cmd":"set","object":"Car","field":"position","value":"up"})", "refused"},
      {R"({"cmd":"message","object":"Sign","method":"Honk"})", "takes no message"},
      {R"({"cmd":"waitFor","object":"Ghost","timeout":0.2})", "timeout"},
      {R"({"cmd":"waitFor","timeout":1})", "needs one of"},
  };
  for (auto& c : cases) {
    // The last argument turns exceptions off, so an answer that is not JSON becomes a discarded
    // value, which the next line reports together with the command that caused it.
    Json a = Json::parse(game.SendLine(c.line), nullptr, false);
    ASSERT_FALSE(a.is_discarded()) << c.line;
    EXPECT_EQ(a["ok"], false) << c.line;
    // An answer without an error field reads as "" and fails the search instead of throwing.
    EXPECT_NE(a.value("error", "").find(c.error), std::string::npos) << c.line << " -> " << a;
  }
  // Still alive and answering, with the id echoed back.
  Json a = game.Send({{"cmd", "time"}, {"id", 42}});
  EXPECT_EQ(a["ok"], true);
  EXPECT_EQ(a["id"], 42);
}

TEST_F(Driver, WaitsForObjectsAndReportsLogs) {
  // Switches off the parent only. The car below it must then count as gone, although its own flag
  // was not touched.
  ASSERT_TRUE(game.Send({{"cmd", "setActive"}, {"object", "Lot"}, {"active", false}})["ok"]);
  Json gone = game.Send({{"cmd", "waitFor"}, {"gone", "Car"}, {"timeout", 1}});
  EXPECT_TRUE(gone["ok"]) << gone;
  // The condition already holds when the command arrives, so no frame is run to wait for it.
  EXPECT_EQ(gone["frames"], 0);
  // Loading a missing scene is an error line in the log and an error answer; the old scene stays.
  EXPECT_FALSE(game.Send({{"cmd", "scene"}, {"name", "Nowhere"}})["ok"]);
  Json logs = game.Send({{"cmd", "logs"}, {"level", "error"}});
  ASSERT_GE(logs["lines"].size(), 1u);
  EXPECT_NE(logs["lines"].back()["text"].get<std::string>().find("Nowhere"), std::string::npos);
  EXPECT_EQ(game.Send({{"cmd", "logs"}, {"level", "error"}})["lines"].size(), 0u);  // read once
  // Without a name the command reports the current scene, which shows that the failed load left it
  // in place.
  EXPECT_EQ(game.Send({{"cmd", "scene"}})["scene"], "DriverScene");
  EXPECT_EQ(game.Send({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(game.Close(), 0);
}
