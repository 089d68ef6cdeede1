// The shared argument check of the driver's verbs: kinds, ranges, defaults, unknown names, and
// the line check that runs before a command is parsed.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/DriverArgs.h"

using engine::DriverArg;
using engine::DriverArgs;
using engine::DriverArgSpec;
using engine::Json;

namespace {

// One argument of each kind, shared by the tests below. Only "object" is required and only
// "frames" has a default, so the other arguments may be left out without an error.
const DriverArgSpec kSpec(DriverArg::Int("frames", 0, 1000).Default(1), DriverArg::Number("seconds", 0, 60),
                          DriverArg::Bool("peek"), DriverArg::Text("level").OneOf({"info", "error"}),
                          DriverArg::Text("name"), DriverArg::Point("from"), DriverArg::Vector3("origin"),
                          DriverArg::Of("widget", engine::kArgText | engine::kArgObject),
                          DriverArg::Text("object").Required());

struct Case {
  const char* args;     // the command's arguments besides "object"
  const char* refusal;  // a piece of the error, or nullptr when the command passes
};

TEST(DriverArgs, ChecksKindRangeAndNameOfEveryArgument) {
  // Numbers are judged by value, not by how they are written: 4.0 passes as a whole number while
  // 1.5 does not. Ranges include their ends, so 60 seconds passes and 60.001 fails. 4294967297 is
  // 2^32 + 1, which would turn into a valid 1 if it were cut to 32 bits before the range check.
  const Case cases[] = {
      {R"({})", nullptr},
      {R"({"frames": 4})", nullptr},
      {R"({"frames": 4.0})", nullptr},  // a whole number written as a float
      {R"({"frames": true})", "frames must be a whole number from 0 to 1000, not true"},
      {R"({"frames": 1.5})", "frames must be a whole number"},
      {R"({"frames": "2"})", "frames must be a whole number from 0 to 1000, not \"2\""},
      {R"({"frames": [1]})", "not a list"},
      {R"({"frames": 4294967297})", "not 4294967297"},
      {R"({"frames": 18446744073709551615})", "frames must be"},
      {R"({"frames": -1})", "frames must be"},
      {R"({"frames": 1e300})", "frames must be"},
      {R"({"seconds": 60})", nullptr},
      {R"({"seconds": 60.001})", "seconds must be a number from 0 to 60"},
      {R"({"seconds": null})", "seconds must be"},
      {R"({"peek": 1})", "peek must be true or false"},
      {R"({"level": "error"})", nullptr},
      {R"({"level": "loud"})", "level must be one of info, error"},
      {R"({"name": ""})", "name must be a text (not empty)"},
      {R"({"from": [1, 2]})", nullptr},
      {R"({"from": {"x": 1, "y": 2}})", nullptr},
      {R"({"from": [1, 2, 3]})", "from must be a point"},
      {R"({"from": [1, 1e10]})", "from must be a point"},
      {R"({"origin": [0, "1", 0]})", "origin must be a vector"},
      {R"({"widget": "Play_N"})", nullptr},
      {R"({"widget": {"panel": "Menu"}})", nullptr},
      {R"({"widget": 7})", "widget must be a text or an object, not 7"},
      {R"({"frame7": 1})", "no argument \"frame7\" (it takes frames, seconds"},
      {R"({"id": {"any": ["value"]}})", nullptr},  // the protocol's own names are always allowed
  };
  for (const Case& c : cases) {
    Json command = Json::parse(c.args);
    // The required argument is filled in here; without it the cases meant to pass would be refused
    // for the missing "object".
    command["object"] = "Car";
    DriverArgs a(kSpec, command, "verb");
    if (!c.refusal) {
      EXPECT_TRUE(a) << c.args << " -> " << a.error();
    } else {
      EXPECT_FALSE(a) << c.args;
      // rfind with position 0 matches only at the start, so the message has to begin with the
      // verb's name.
      EXPECT_EQ(a.error().rfind("verb: ", 0), 0u) << a.error();
      EXPECT_NE(a.error().find(c.refusal), std::string::npos) << c.args << " -> " << a.error();
    }
  }
  // "cmd" is not in the spec and still passes, so the missing "object" is the only complaint.
  const Json none{{"cmd", "verb"}};
  DriverArgs missing(kSpec, none, "verb");
  EXPECT_EQ(missing.error(), "verb: give object (a text (not empty))");
}

TEST(DriverArgs, ReadsGivenValuesAndDefaults) {
  // Uses the less usual forms on purpose: the point as an object with x and y, and a whole number
  // written as 7.0 that must read back as the int 7.
  const Json given{{"object", "Car"}, {"seconds", 2.5}, {"from", {{"x", 3}, {"y", 4}}}, {"frames", 7.0}};
  DriverArgs a(kSpec, given, "v");
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a.Int("frames"), 7);
  EXPECT_DOUBLE_EQ(a.Number("seconds"), 2.5);
  EXPECT_EQ(a.Point("from").x, 3);
  EXPECT_EQ(a.Point("from").y, 4);
  // An argument that was left out and has no default reads as false instead of throwing, because
  // the spec declares it.
  EXPECT_FALSE(a.Has("peek"));
  EXPECT_FALSE(a.Bool("peek"));
  const Json bare{{"object", "Car"}};
  DriverArgs b(kSpec, bare, "v");
  EXPECT_EQ(b.Int("frames"), 1);  // the default
  // Has tells whether the caller gave the argument, so it stays false even though Int answers with
  // the default.
  EXPECT_FALSE(b.Has("frames"));
  // Reading an argument the verb never declared is a bug in the verb, not a quiet zero.
  EXPECT_THROW(b.Int("frame"), std::logic_error);
}

TEST(DriverArgs, LineCheckRefusesNulBytesAndDeepNestingOutsideStrings) {
  // Builds all the opening texts and then all the closing ones: depth 2 with square brackets gives
  // "[[]]".
  auto nested = [](int depth, const char* open, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  const int limit = engine::kDriverMaxDepth;
  // The limit itself is still allowed; one level more is refused.
  EXPECT_EQ(engine::DriverLineProblem(nested(limit, "[", "]")), "");
  EXPECT_NE(engine::DriverLineProblem(nested(limit + 1, "[", "]")), "");
  EXPECT_NE(engine::DriverLineProblem("{\"id\":" + nested(100000, "[", "]") + "}"), "");
  EXPECT_NE(engine::DriverLineProblem(std::string(200000, '{')), "");  // unbalanced counts too
  // Brackets inside texts, escaped quotes included, are not nesting.
  EXPECT_EQ(engine::DriverLineProblem("{\"a\":\"" + std::string(1000, '[') + "\\\"" + std::string(1000, '{') + "\"}"),
            "");
  // The NUL is added as a char because a literal converted from a C string would end there. The
  // JSON in front of it is complete and shallow, so only the NUL can cause the refusal.
  EXPECT_NE(engine::DriverLineProblem(std::string(R"({"cmd":"time"})") + '\0' + "junk"), "");
}

}  // namespace
