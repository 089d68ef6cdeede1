// The levels tool, run in-process on the shipped content and on copies of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/levels/LevelsTool.h"
#include "engine/core/Archive.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using engine::Json;

namespace {

struct Result {
  // The tests below expect 0 for success, 1 when the content has problems, a name is unknown or a
  // deal cannot be solved, and 2 for unusable arguments.
  int status;
  std::string out, err;
};

// Calls the tool's entry point directly and captures both streams apart, so a test can tell
// results from error messages.
Result Tool(std::vector<std::string> args) {
  std::ostringstream out, err;
  int status = levels::Run(args, out, err);
  return {status, out.str(), err.str()};
}

std::string Read(const fs::path& p) {
  // Binary mode keeps line ends and PNG bytes unchanged. A file that cannot be opened reads as an
  // empty string.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A copy of the shipped levels and skins to break.
struct ContentCopy {
  // Each copy has its own temporary directory, so a test may damage files without touching the
  // shipped content.
  testsupport::TempDir dir;
  ContentCopy() {
    for (const char* sub : {"levels", "store"})
      fs::copy(testsupport::GameContent() + "/" + sub, dir.path / sub, fs::copy_options::recursive);
  }
  std::string str() const { return dir.str(); }
};

}  // namespace

TEST(LevelsTool, TheShippedContentValidates) {
  Result r = Tool({"validate"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("0 left out, 0 problems"), std::string::npos) << r.out;
}

// Damages two levels in different ways and expects one run to report both, so the first problem
// must not stop the check of the remaining files.
TEST(LevelsTool, ValidateNamesTheFileTheLevelAndTheFieldAndCountsTheRest) {
  ContentCopy c;
  fs::path file = c.dir.path / "levels/challenge/03.json";
  Json j = Json::parse(Read(file));
  j["movableObjects"][2]["angle"] = 30;
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the tool reads it.
  std::ofstream(file) << j.dump();
  fs::path tight = c.dir.path / "levels/challenge/05.json";
  Json t = Json::parse(Read(tight));
  // The shortest solution takes 14 moves, so a limit of 15 leaves 15 - 14 = 1 spare move where at
  // least 3 are required.
  t["maxStepRemain"] = 15;
  std::ofstream(tight) << t.dump();
  Result r = Tool({"validate", "--content", c.str()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("level \"challenge-05\": maxStepRemain: 15 leaves less than 3 moves over the shortest "
                       "solution of 14"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("challenge/03.json: level \"challenge-03\": movableObjects[2].angle: 30 is not 0, 90"),
            std::string::npos)
      << r.err;
  // Two files are damaged but only one level is left out: one of the two problems is reported
  // while its level still loads.
  EXPECT_NE(r.out.find("55 levels loaded, 1 left out"), std::string::npos) << r.out;
}

TEST(LevelsTool, SolvesTheLargestLevelByName) {
  Result r = Tool({"solve", "main-3-6", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  Json j = Json::parse(r.out);
  EXPECT_EQ(j["status"], "solved");
  EXPECT_EQ(j["cars"], 100);
  // Three rings, each opened by one car moved aside; the bound proves it shortest.
  EXPECT_EQ(j["length"], 103);
  // A lower bound equal to the length found means that no shorter solution exists, which is what
  // "optimal" reports.
  EXPECT_EQ(j["lowerBound"], 103);
  EXPECT_TRUE(j["optimal"].get<bool>());
  ASSERT_EQ(j["moves"].size(), 103u);
  int aside = 0;
  // Counts the moves that do not take a car out: 103 moves less 100 exits, one for each car,
  // leaves 3.
  for (const auto& m : j["moves"]) aside += m["exits"].get<bool>() ? 0 : 1;
  EXPECT_EQ(aside, 3);
  EXPECT_TRUE(j["moves"][0]["exits"].get<bool>());
  Result stats = Tool({"stats", "main-3-6", "--json", "--tries", "20"});
  ASSERT_EQ(stats.status, 0) << stats.err;
  Json st = Json::parse(stats.out);
  EXPECT_EQ(st["minimumSwipes"], 103);
  EXPECT_EQ(st["movesAside"], 3);
  EXPECT_EQ(st["tries"], 20);
  // Only the order of the two win rates is checked, not their values.
  EXPECT_GE(st["clearExitWinRate"].get<double>(), st["randomWinRate"].get<double>());
  Result missing = Tool({"solve", "no-such-level"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no level file or level named \"no-such-level\""), std::string::npos);
}

TEST(LevelsTool, SolvesASeededBlockDealByBoardName) {
  Result r = Tool({"solve", "block-1", "--seed", "3", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  Json j = Json::parse(r.out);
  EXPECT_EQ(j["status"], "solved");
  EXPECT_EQ(j["cars"], 120);
  // 120 cars gone in 60 moves makes two cars for each move. The deal string has 120 characters, as
  // many as there are cars.
  EXPECT_EQ(j["moves"].size(), 60u);
  EXPECT_EQ(j["deal"].get<std::string>().size(), 120u);
  // The same seed must give the same deal, or a reported seed could not be used to repeat a board.
  Result again = Tool({"solve", "block-1", "--seed", "3", "--json"});
  EXPECT_EQ(Json::parse(again.out)["deal"], j["deal"]);
  // A seed whose deal runs into a dead end whatever the order of moves.
  Result dead = Tool({"solve", "block-1", "--seed", "7"});
  EXPECT_EQ(dead.status, 1);
  EXPECT_NE(dead.out.find("block-1 seed 7: dead end"), std::string::npos) << dead.out;
  // An unknown board is a failed lookup and gives 1; a seed that is not a number is a bad argument
  // and gives 2.
  EXPECT_EQ(Tool({"solve", "block-9"}).status, 1);
  EXPECT_EQ(Tool({"solve", "block-0", "--seed", "x"}).status, 2);
}

// Each row pairs an argument list with a piece of the expected error text. The text is searched
// for within the error output, so the words around it may change without breaking the test.
TEST(LevelsTool, GenerateChecksItsArguments) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"generate", "--cars", "5"}, "--size WxH is required"},
      {{"generate", "--size", "20x2", "--cars", "5"}, "--size WxH is required"},
      {{"generate", "--size", "20x20"}, "--cars N is required"},
      {{"generate", "--size", "20x20", "--cars", "5", "--difficulty", "2"}, "--difficulty must be between 0 and 1"},
      {{"generate", "--size", "20x20", "--cars", "5", "--obstacles", "-1"}, "--obstacles must be 0 to 400"},
      {{"generate", "--size", "20x20", "--cars", "5", "--pitch", "100"}, "--pitch must be 20 to 90"},
      {{"generate", "--size", "20x20", "--cars"}, "--cars needs a value"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
  };
  for (const auto& c : cases) {
    Result r = Tool(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// Follows one level through three commands: generate writes the file, solve reads it back, and
// thumb draws it. The steps depend on each other, so a failed generate ends the test at once.
TEST(LevelsTool, AGeneratedLevelSolvesAndDrawsItsThumbnail) {
  testsupport::TempDir dir;
  std::string file = dir.str() + "/new.json";
  Result g = Tool({"generate", "--size", "24x30", "--cars", "14", "--obstacles", "2", "--difficulty", "0.6", "--seed",
                   "9", "--name", "fresh", "--out", file});
  ASSERT_EQ(g.status, 0) << g.err;
  // 14 cars in 14 swipes means that each car leaves with a single swipe and none has to be moved
  // aside.
  EXPECT_NE(g.out.find("fresh: 14 cars, solution 14 swipes"), std::string::npos) << g.out;
  Result s = Tool({"solve", file});
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_NE(s.out.find("fresh: solved, 14 cars, 14 swipes (shortest)"), std::string::npos) << s.out;
  std::string png = dir.str() + "/new.png";
  Result t = Tool({"thumb", file, "--out", png, "--scale", "3"});
  ASSERT_EQ(t.status, 0) << t.err;
  std::string bytes = Read(png);
  // The header fields read below end at byte 23, so a shorter file must stop the test before it is
  // indexed.
  ASSERT_GT(bytes.size(), 24u);
  // The first byte of a PNG signature is not a letter; the three letters follow it.
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  // PNG stores its numbers with the highest byte first. The cast to uint8_t comes first because a
  // signed char above 127 would otherwise spread its sign bit over the higher bytes.
  auto be32 = [&](size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
  };
  // The width stands at byte 16, after the 8-byte signature and the 4-byte length and 4-byte type
  // of the first chunk; the height follows at 20. At scale 3 this gives 26 * 3 = 78 by 32 * 3 = 96
  // pixels.
  EXPECT_EQ(be32(16), (24u + 2) * 3);  // one cell of border on each side
  EXPECT_EQ(be32(20), (30u + 2) * 3);
}

// Makes the content anew in an empty directory and compares it byte for byte with the shipped
// files, so a change to the recipe or a hand edit of a generated level shows up here.
TEST(LevelsTool, TheShippedLevelsAreWhatTheRecipeMakes) {
  testsupport::TempDir dir;
  Result r = Tool({"make-content", "--content", dir.str()});
  ASSERT_EQ(r.status, 0) << r.err;
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir.path / "levels")) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), dir.path);
    fs::path shipped = fs::path(testsupport::GameContent()) / rel;
    // A missing counterpart ends the test, while a difference in content is only recorded, so one
    // run lists the differing files it reaches.
    ASSERT_TRUE(fs::exists(shipped)) << rel;
    EXPECT_EQ(Read(e.path()), Read(shipped)) << rel << " differs: run `levels make-content` and commit";
    ++compared;
  }
  // Guards against a walk that finds few or no files, which would otherwise pass without comparing
  // anything.
  EXPECT_GT(compared, 50);
}
