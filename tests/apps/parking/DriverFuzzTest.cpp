// Thousands of malformed driver lines from a fixed seed, played through the real program: deep
// nesting, large lines, wrong kinds, values at and past the edges of their ranges, stray bytes.
// Every line must get exactly one answer, a JSON object in our own words, and the program must
// live to the end. A failure names the line (the seed makes it the same line every run).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/DriverArgs.h"
#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;

namespace {

constexpr uint32_t kSeed = 20261224;
constexpr int kLines = 3000;

// Verbs left out of the run: quit ends it, screenshot writes files. The others come from `help`.
const std::vector<std::string> kLeftOut = {"quit", "screenshot"};
// Argument names the verbs read, and a few they do not.
const std::vector<std::string> kNames = {
    "frames", "seconds",  "value",  "name",       "path",        "object", "component", "field",     "active",
    "method", "argument", "level",  "peek",       "key",         "set",    "delete",    "deleteAll", "all",
    "x",      "y",        "origin", "direction",  "maxDistance", "layers", "triggers",  "widget",    "panel",
    "from",   "to",       "text",   "backspaces", "type",        "index",  "timeout",   "gone",      "log",
    "state",  "id",       "frame7", "",           "cmd"};

class LineMaker {
 public:
  explicit LineMaker(uint32_t seed) : rng_(seed) {}

  /// The verbs' declared argument names, as `help` lists them: most commands use these.
  void Learn(const Json& help) {
    verbs_ = {"noSuchVerb"};
    for (auto& [verb, args] : help["arguments"].items()) {
      if (std::find(kLeftOut.begin(), kLeftOut.end(), verb) == kLeftOut.end()) verbs_.push_back(verb);
      for (const Json& a : args) declared_[verb].push_back(a["name"].get<std::string>());
    }
  }

  std::string Next() {
    size_t roll = Pick(100);
    if (roll < 8) return Deep();
    if (roll < 13) return Bytes();
    if (roll < 16) return Blank();
    if (roll < 36) return Mutated(Command().dump(-1, ' ', false, Json::error_handler_t::replace));
    return Tamed(Command());
  }

 private:
  size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  bool Chance(int percent) { return static_cast<int>(Pick(100)) < percent; }

  // Numbers at and past the edges: the store's int, a 32-bit wrap, a float's range, the frame cap.
  Json Number() {
    static const std::vector<Json> edges = {
        0,         1,          -1,         2,           63,           64,           65,           215999,
        216000,    216001,     2147483647, -2147483648, 2147483648LL, 3000000000LL, 4294967297LL, INT64_MAX,
        INT64_MIN, UINT64_MAX, 0.5,        1.5,         -0.0,         1e-320,       1e38,         3.5e38,
        1e39,      1e300,      -1e300,     1e9,         1e9 + 1,      86400,        3600,         3600.5,
        100,       100.5};
    if (Chance(70)) return edges[Pick(edges.size())];
    return std::uniform_real_distribution<double>(-1e6, 1e6)(rng_);
  }

  std::string Text() {
    static const std::vector<std::string> words = {
        "", "Car", "Lot/Car", "Parked", "Sign", "Main Camera", "Transform", "Camera", "position", "euler", "scale",
        "enabled", "info", "warning", "error", "loud", "main", "challenge", "sea", "block", "DriverScene", "Nowhere",
        "../../etc/passwd", "停车", "\xe5\x81", "a\\b", "Lot/", "/", "Lot//Car",
        // The game scene's own names: its controller, the messages it takes, their arguments.
        "GameManager", "MiniGameBase", "IsStartStage", "StartGame_MainType", "StarGame_SeaType",
        "StartGame_ChallengeType", "StartGame", "NextLevelNew", "ReplayLevel", "SkipLevel", "ReturnMainInterface",
        "SuccessCallback_RewardAd", "true", "false", "2", "-1", "99999999999"};
    if (Chance(90)) return words[Pick(words.size())];
    // A large text, sometimes of brackets: brackets inside a text are no nesting.
    size_t n = Chance(50) ? Pick(2000) : 20000 + Pick(100000);
    return std::string(n, "x[{\"\\"[Pick(5)]);
  }

  Json Value(int depth) {
    switch (depth > 4 ? Pick(4) : Pick(7)) {
      case 0:
        return Chance(50);
      case 1:
      case 2:
        return Number();
      case 3:
        return Text();
      case 4: {
        Json a = Json::array();
        for (size_t i = Pick(4); i > 0; --i) a.push_back(Value(depth + 1));
        return a;
      }
      case 5: {
        Json o = Json::object();
        for (size_t i = Pick(4); i > 0; --i) o[kNames[Pick(kNames.size())]] = Value(depth + 1);
        return o;
      }
      default:
        return nullptr;
    }
  }

  Json Command() {
    Json c = Json::object();
    std::string verb = verbs_[Pick(verbs_.size())];
    if (!Chance(3)) c["cmd"] = Chance(95) ? Json(verb) : Value(3);
    const std::vector<std::string>& own = declared_[verb];
    for (size_t i = Pick(4); i > 0; --i) {
      const std::string& name = !own.empty() && Chance(85) ? own[Pick(own.size())] : kNames[Pick(kNames.size())];
      c[name] = Value(1);
    }
    return c;
  }

  // Keeps the run short: a command that would really run many frames runs a few instead. Only
  // values the driver would accept are changed; refused ones stay as they are.
  static void Tame(Json& c) {
    if (!c.is_object() || !c.contains("cmd") || !c["cmd"].is_string()) return;
    auto valid = [&](const char* k, double lo, double hi) {
      return c.contains(k) && c[k].is_number() && c[k].get<double>() >= lo && c[k].get<double>() <= hi;
    };
    if (valid("frames", 4, engine::kDriverMaxFrames)) c["frames"] = 3;
    if (valid("seconds", 0.05, engine::kDriverMaxFrames / 60.0)) c["seconds"] = 0.05;
    // Verbs that wait run until their timeout when the condition never holds (10 s by default).
    std::string verb = c["cmd"].get<std::string>();
    bool waits = verb.rfind("wait", 0) == 0;
    if (valid("timeout", 0.05, engine::kDriverMaxFrames / 60.0) || (waits && !c.contains("timeout")))
      c["timeout"] = 0.05;
  }

  static std::string Tamed(Json c) {
    Tame(c);
    return c.dump(-1, ' ', false, Json::error_handler_t::replace);
  }

  std::string Deep() {
    static const int depths[] = {63, 64, 65, 100, 1000, 100000};
    int d = depths[Pick(6)];
    std::string open = Chance(50) ? "[" : "{\"a\":", close = open == "[" ? "]" : "}";
    std::string inner;
    for (int i = 0; i < d; ++i) inner += open;
    inner += "1";
    if (Chance(80))
      for (int i = 0; i < d; ++i) inner += close;
    static const char* where[] = {"id", "value", "widget", "name", "set"};
    const char* verbs[] = {"time", "waitFor", "click", "set", "prefs", "widget"};
    return std::string("{\"cmd\":\"") + verbs[Pick(6)] + "\",\"" + where[Pick(5)] + "\":" + inner + "}";
  }

  std::string Bytes() {
    std::string s(Pick(200), '\0');
    for (char& ch : s) {
      ch = static_cast<char>(Pick(256));
      if (ch == '\n') ch = '\r';  // one line stays one line
    }
    return s;
  }

  std::string Blank() {
    static const char* blanks[] = {"", " ", "\t", "\r", " \t \r"};
    return blanks[Pick(5)];
  }

  // A command with a few bytes changed, cut short or with a NUL, a stray byte or bad UTF-8.
  std::string Mutated(std::string s) {
    for (size_t i = 1 + Pick(3); i > 0 && !s.empty(); --i) {
      size_t at = Pick(s.size());
      switch (Pick(5)) {
        case 0:
          s.resize(at);
          break;
        case 1:
          s.insert(at, 1, '\0');
          break;
        case 2:
          s.insert(at, "\xff\xc3");
          break;
        case 3:
          s[at] = static_cast<char>(Pick(256));
          if (s[at] == '\n') s[at] = ' ';
          break;
        default:
          s.insert(at, s.substr(at, Pick(20)));
      }
    }
    // A change may have made a valid command that runs many frames: tame it as well.
    if (engine::DriverLineProblem(s).empty()) {
      Json j = Json::parse(s, nullptr, false);
      if (j.is_object()) {
        Json before = j;
        Tame(j);
        if (j != before) return j.dump(-1, ' ', false, Json::error_handler_t::replace);
      }
    }
    return s;
  }

  std::mt19937 rng_;
  std::vector<std::string> verbs_;
  std::map<std::string, std::vector<std::string>> declared_;
};

std::string Shown(const std::string& s) {
  Json j = s.size() > 160 ? s.substr(0, 160) + "... (" + std::to_string(s.size()) + " bytes)" : s;
  return j.dump(-1, ' ', true, Json::error_handler_t::replace);
}

}  // namespace

// Plays `lines` malformed lines from `seed` into a game started with `args`.
void PlayMalformedLines(const std::vector<std::string>& args, uint32_t seed, int lines) {
  testsupport::DrivenGame game(args);
  LineMaker maker(seed);
  Json help = game.Send({{"cmd", "help"}});
  ASSERT_TRUE(help["arguments"].is_object()) << help;
  maker.Learn(help);
  int refused = 0;
  for (int i = 0; i < lines; ++i) {
    std::string line = maker.Next();
    std::string reply = game.SendLine(line);
    Json a = Json::parse(reply, nullptr, false);
    ASSERT_TRUE(a.is_object() && a.contains("ok") && a["ok"].is_boolean())
        << "line " << i << ": " << Shown(line) << "\n  answer: " << Shown(reply);
    if (!a["ok"].get<bool>()) {
      ++refused;
      ASSERT_TRUE(a.contains("error") && a["error"].is_string()) << "line " << i << ": " << Shown(reply);
      EXPECT_EQ(a["error"].get<std::string>().find("json.exception"), std::string::npos)
          << "line " << i << ": " << Shown(line) << "\n  answer: " << Shown(reply);
    }
  }
  // One answer per line: had any line been answered twice, this answer would be an old one.
  Json end = game.Send({{"cmd", "time"}, {"id", "end"}});
  EXPECT_EQ(end["id"], "end") << end;
  EXPECT_GT(refused, lines / 2);  // the lines are mostly bad; a run of oks means the maker broke
  EXPECT_EQ(game.Close(), 0);
}

TEST(DriverFuzz, EveryMalformedLineGetsOneAnswerAndTheProgramLives) {
  testsupport::TempDir data;
  PlayMalformedLines({"--content", testsupport::FixtureContent(), "--scene", "DriverScene", "--data-dir", data.str(),
                      "--seed", "7", "--utc", "2026-12-23T08:00:00Z"},
                     kSeed, kLines);
}

// The game scene, where the game's own verbs and messages have a game to act on.
TEST(DriverFuzz, TheGameSceneLivesThroughMalformedLinesToo) {
  testsupport::TempDir data;
  PlayMalformedLines({"--data-dir", data.str(), "--seed", "7", "--utc", "2026-12-24T10:00:00Z"}, kSeed + 1, kLines / 3);
}
