// The automation driver, played through the real program.

#include <gtest/gtest.h>

#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;
using testsupport::DrivenGame;

namespace {
// Fixture for tests that talk to a running game over its line protocol: a test sends JSON commands
// and judges the replies. A new fixture object is built per test, so scene edits, prefs and clock
// changes made in one test do not reach the next.
class Driver : public ::testing::Test {
 protected:
  // Declared before `game`, whose arguments use data.str(). Members are destroyed in reverse
  // order, so the directory also outlives the game that was given it.
  testsupport::TempDir data;
  DrivenGame game{{"--content", testsupport::FixtureContent(), "--scene", "DriverScene", "--data-dir", data.str(),
                   "--seed", "7", "--utc", "2026-12-23T08:00:00Z"}};
};
}  // namespace

TEST_F(Driver, StepsFindsReadsAndWritesTheScene) {
  // Six frames give 0.1 s of game time, so a frame is 1/60 s. The frame number comes back as
  // exactly 6, which means the commands before this one must not run frames.
  Json a = game.Send({{"cmd", "step"}, {"frames", 6}});
  ASSERT_TRUE(a["ok"]) << a;
  EXPECT_EQ(a["frame"], 6);
  EXPECT_NEAR(a["time"].get<double>(), 0.1, 1e-6);

  Json f = game.Send({{"cmd", "find"}, {"name", "Car"}});
  ASSERT_EQ(f["objects"].size(), 1u) << f;
  Json car = f["objects"][0];
  EXPECT_EQ(car["path"], "Lot/Car");
  EXPECT_EQ(car["layerName"], "Movable");
  EXPECT_NEAR(car["position"][0].get<double>(), 8.5, 1e-5);
  EXPECT_NEAR(car["euler"][1].get<double>(), 90, 1e-3);

  // The write names the object by path and the read by bare name; both must reach the same object.
  // Leaving out the component on `set` means Transform.
  ASSERT_TRUE(game.Send({{"cmd", "set"}, {"object", "Lot/Car"}, {"field", "position"}, {"value", {3, 0, 4}}})["ok"]);
  Json g = game.Send({{"cmd", "get"}, {"object", "Car"}, {"component", "Transform"}, {"field", "position"}});
  // Exact comparison works here because 3, 0 and 4 have exact float values. JSON numbers compare
  // by value, so the integers sent match the floats returned.
  EXPECT_EQ(g["value"], Json::array({3.0, 0.0, 4.0})) << g;

  // An inactive object is found, reported inactive, and can be switched on.
  Json p = game.Send({{"cmd", "find"}, {"name", "Parked"}});
  EXPECT_EQ(p["objects"][0]["active"], false);
  ASSERT_TRUE(game.Send({{"cmd", "setActive"}, {"object", "Parked"}, {"active", true}})["ok"]);
  // Asks again because `p` holds the answer from before the switch and does not follow the scene.
  EXPECT_EQ(game.Send({{"cmd", "find"}, {"name", "Parked"}})["objects"][0]["active"], true);
  EXPECT_EQ(game.Close(), 0);
}

// Wraps a 1 in `depth` levels, so "[" and "]" with depth 2 give [[1]]. Openers and closers
// balance, so the text is well-formed JSON and its depth is the one thing left to refuse.
std::string Nested(const std::string& open, const std::string& close, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += "1";
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// The cases run one after another in the same game, so a refusal that damaged the program would
// also show up in the cases after it.
TEST_F(Driver, BadLinesAreRefusedInOurWordsAndTheGameGoesOn) {
  const std::string deep = Nested("[", "]", 100000);
  const std::string deepObject = Nested("{\"a\":", "}", 100000);
  // `error` is a fragment looked up inside the reply's message, not the whole message, so wording
  // around it may change without breaking the case.
  struct Case {
    std::string line;
    std::string error;
  } cases[] = {
      // Not a command at all; a blank line gets its answer too.
      {"not json", "one JSON object per line"},
      {"[1,2]", "one JSON object per line"},
      {"", "empty line"},
      {" \t\r", "empty line"},
      {R"({"frames":1})", "missing \"cmd\""},
      {R"({"cmd":"fly"})", "unknown command \"fly\""},
      {std::string(R"({"cmd":"step"})") + '\0' + R"({"frames":9})", "NUL byte"},
      // Nested deeper than anything reads: in the echoed id, in values, in widget names.
      {R"({"cmd":"time","id":)" + deep + "}", "64 deep at most"},
      {R"({"cmd":"waitFor","state":"CurStepRemain","value":)" + deep + "}", "64 deep at most"},
      {R"({"cmd":"widget","widget":)" + deepObject + "}", "64 deep at most"},
      {R"({"cmd":"click","widget":)" + deepObject + "}", "64 deep at most"},
      {R"({"cmd":"set","object":"Car","field":"position","value":)" + deep + "}", "64 deep at most"},
      // Wrong kinds and ranges are refused, not coerced.
      {R"({"cmd":"step","frames":"many"})", "step: frames must be a whole number"},
      {R"({"cmd":"step","frames":true})", "step: frames must be a whole number from 0 to 216000, not true"},
      {R"({"cmd":"step","frames":4294967297})", "step: frames must be a whole number from 0 to 216000"},
      {R"({"cmd":"step","frames":-3})", "step: frames must be"},
      {R"({"cmd":"step","frame7":1})", "step: no argument \"frame7\" (it takes frames)"},
      {R"({"cmd":"time","frames":1})", "time: no argument \"frames\" (it takes none)"},
      {R"({"cmd":"levels","type":"main","index":"2"})", "levels: index must be a whole number"},
      {R"({"cmd":"levels","type":"main","index":1.5})", "levels: index must be a whole number"},
      {R"({"cmd":"levels","type":"main","index":[1]})", "levels: index must be a whole number"},
      {R"({"cmd":"levels","type":"block"})", "levels: type must be one of main, challenge, sea"},
      {R"({"cmd":"logs","level":"loud"})", "logs: level must be one of info, warning, error, exception"},
      {R"({"cmd":"find","name":{"a":1}})", "find: name must be a text"},
      {R"({"cmd":"find"})", "find: give a name or a path"},
      {R"({"cmd":"timeScale","value":-1})", "timeScale: value must be a number from 0 to 100"},
      {R"({"cmd":"drag","from":[1,2],"to":[1,1e300]})", "drag: to must be a point"},
      // The store's ranges: nothing out of them is kept.
      {R"({"cmd":"prefs","set":{"fine":1,"big":3000000000}})", "prefs: set \"big\": integers are kept from"},
      {R"({"cmd":"prefs","set":{"big":1e39}})", "prefs: set \"big\": numbers are kept as floats"},
      {R"({"cmd":"prefs","set":{"big":1e300}})", "prefs: set \"big\": numbers are kept as floats"},
      // Time has a cap per command.
      {R"({"cmd":"advance","seconds":86400})",
       "advance: 86400 s would run 5184000 frames; one command runs at most 216000"},
      {R"({"cmd":"waitFor","object":"Ghost","timeout":86400})", "waitFor: timeout must be a number from 0 to 3600"},
      // Objects, components and fields that do not exist.
      {R"({"cmd":"get","object":"Nobody"})", "get: no object \"Nobody\""},
      {R"({"cmd":"get","object":"Car","component":"Wheel"})", "no component \"Wheel\""},
      {R"({"cmd":"set","object":"Car","field":"speeed","value":1})", "set: Transform has no field \"speeed\""},
      {R"({"cmd":"set","object":"Car","field":"position","value":"up"})", "refused"},
      {R"({"cmd":"message","object":"Sign","method":"Honk"})", "takes no message"},
      {R"({"cmd":"tapObject","name":"Sign"})", "tapObject: \"Sign\" is off the screen"},
      {R"({"cmd":"waitFor","object":"Ghost","timeout":0.2})", "timeout"},
      {R"({"cmd":"waitFor","widget":"Ghost","timeout":0.1})", "timeout"},
      {R"({"cmd":"waitFor","timeout":1})", "needs one of"},
  };
  for (auto& c : cases) {
    // Goes out as raw text, since `Send` takes a Json value and could not carry lines that are not
    // JSON or that hold a NUL.
    std::string reply = game.SendLine(c.line);
    // With exceptions switched off, a bad reply parses to a discarded value instead of throwing,
    // so the assertion below can name the line that caused it.
    Json a = Json::parse(reply, nullptr, false);
    ASSERT_TRUE(a.is_object()) << c.line.substr(0, 80) << " -> " << reply.substr(0, 200);
    EXPECT_EQ(a["ok"], false) << c.line.substr(0, 80);
    // A reply without an error text gives "" here, and the search below then fails, as no expected
    // fragment is empty.
    std::string error = a.value("error", "");
    EXPECT_NE(error.find(c.error), std::string::npos) << c.line.substr(0, 80) << " -> " << error;
    EXPECT_EQ(error.find("json.exception"), std::string::npos) << error;
    // The one case that sends an id nests it too deep, so that id must not come back either.
    EXPECT_FALSE(a.contains("id")) << c.line.substr(0, 80);
    // The object-nested lines run to over 600,000 bytes (six per level, 100,000 levels), so a
    // reply quoting its input would break this limit at once.
    EXPECT_LT(reply.size(), 600u) << c.line.substr(0, 80);  // nothing large or deep is echoed back
  }
  // Still alive, nothing of the refused commands kept, and the id echoed back.
  Json prefs = game.Send({{"cmd", "prefs"}});
  // One refused command paired a storable "fine" with an out-of-range "big". An empty store shows
  // that a `set` is taken whole or not at all: "fine" must not be kept on its own.
  EXPECT_EQ(prefs["values"], Json::object()) << prefs;
  Json a = game.Send({{"cmd", "time"}, {"id", 42}});
  EXPECT_EQ(a["ok"], true);
  EXPECT_EQ(a["id"], 42);
  EXPECT_EQ(game.Close(), 0);
}

TEST_F(Driver, BotsSeeObjectsOnTheScreenTapThemAndSetTheClocksSpeed) {
  Json car = game.Send({{"cmd", "find"}, {"name", "Car"}})["objects"][0];
  ASSERT_TRUE(car["screen"].is_array()) << car;
  EXPECT_EQ(car["inView"], true);
  // Straight below a camera looking down at the middle of a 450 x 1000 screen: one unit right of
  // the camera is right of the centre, two units further (+z, the screen's up) above it.
  EXPECT_GT(car["screen"][0].get<double>(), 225);
  EXPECT_GT(car["screen"][1].get<double>(), 500);
  // The same object that `tapObject` refuses as off the screen in the refusal cases.
  EXPECT_EQ(game.Send({{"cmd", "find"}, {"name", "Sign"}})["objects"][0]["inView"], false);

  Json tap = game.Send({{"cmd", "tapObject"}, {"name", "Lot/Car"}});
  ASSERT_TRUE(tap["ok"]) << tap;
  // Nothing has moved the car since `find`, so the tap must report the very same screen point.
  EXPECT_EQ(tap["screen"], car["screen"]);
  // No frames were run before the tap, so the count of 2 is what the tap itself takes.
  EXPECT_EQ(tap["frame"], 2);

  // find answers world values, get Transform the local ones.
  EXPECT_NEAR(car["position"][2].get<double>(), 9.5, 1e-5);
  // With no component named, `get` reads Transform, as `set` does.
  EXPECT_EQ(game.Send({{"cmd", "get"}, {"object", "Car"}, {"field", "position"}})["value"],
            Json::array({1.0, 0.0, 2.0}));

  // The reply carries both clocks, which makes it the baseline for the differences measured below.
  Json slow = game.Send({{"cmd", "timeScale"}, {"value", 0.5}});
  EXPECT_EQ(slow["timeScale"], 0.5);
  // `advance` counts unscaled seconds: at a scale of 0.5, one second moves the unscaled clock by
  // 1.0 and game time by 0.5.
  Json t = game.Send({{"cmd", "advance"}, {"seconds", 1}});
  EXPECT_NEAR(t["unscaledTime"].get<double>() - slow["unscaledTime"].get<double>(), 1.0, 1e-6);
  EXPECT_NEAR(t["time"].get<double>() - slow["time"].get<double>(), 0.5, 1e-6);
  // Without a value the verb reports the scale and leaves it as it was.
  EXPECT_EQ(game.Send({{"cmd", "timeScale"}})["timeScale"], 0.5);

  Json help = game.Send({{"cmd", "help"}});
  EXPECT_EQ(help["protocol"], 2);
  // The same cap that the refusals quote; at 60 frames a second it is 3600 s, the longest timeout
  // `waitFor` takes.
  EXPECT_EQ(help["maxFrames"], 216000);
  EXPECT_EQ(help["arguments"]["step"][0]["name"], "frames");
  EXPECT_TRUE(help["verbs"].contains("tapObject"));
  EXPECT_EQ(game.Close(), 0);
}

TEST_F(Driver, WaitsForObjectsAndReportsLogs) {
  // Switches off the parent, not the car itself.
  ASSERT_TRUE(game.Send({{"cmd", "setActive"}, {"object", "Lot"}, {"active", false}})["ok"]);
  Json gone = game.Send({{"cmd", "waitFor"}, {"gone", "Car"}, {"timeout", 1}});
  EXPECT_TRUE(gone["ok"]) << gone;
  // An object under an inactive parent counts as gone, although `find` can still list inactive
  // objects. Zero frames shows that the condition is checked before any frame is run.
  EXPECT_EQ(gone["frames"], 0);
  // Loading a missing scene is an error line in the log and an error answer; the old scene stays.
  EXPECT_FALSE(game.Send({{"cmd", "scene"}, {"name", "Nowhere"}})["ok"]);
  Json logs = game.Send({{"cmd", "logs"}, {"level", "error"}});
  // Must stop the test when it fails, because back() on an empty array is undefined.
  ASSERT_GE(logs["lines"].size(), 1u);
  EXPECT_NE(logs["lines"].back()["text"].get<std::string>().find("Nowhere"), std::string::npos);
  // Reading consumes the lines, so a test that needs them twice has to keep the first answer.
  EXPECT_EQ(game.Send({{"cmd", "logs"}, {"level", "error"}})["lines"].size(), 0u);  // read once
  EXPECT_EQ(game.Send({{"cmd", "scene"}})["scene"], "DriverScene");
  // `quit` is answered before the program ends, and `Close` must still report 0 afterwards.
  EXPECT_EQ(game.Send({{"cmd", "quit"}})["ok"], true);
  EXPECT_EQ(game.Close(), 0);
}
