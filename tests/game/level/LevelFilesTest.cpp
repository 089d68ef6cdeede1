// Level files: the JSON form, and the database load that reports broken files and keeps the rest.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelFiles.h"
#include "tests/support/TestSupport.h"

using namespace game;
using engine::Json;

namespace {

// The cases below each change one thing in this valid level, so its pieces keep clear of each
// other and of the edges. The second car, 9 long and turned by 90 degrees at (19, 8), covers x
// 11..20 and y 8..11, which just fits the 20 x 20 lot.
const char* kGoodLevel = R"({"name": "good", "size": [20, 20], "maxStepRemain": 12,
  "movableObjects": [{"element": "Movable3x5", "position": [0, 0], "angle": 0},
                     {"element": "Movable3x9", "position": [19, 8], "angle": 90}],
  "obstacles": [{"element": "FireHydrant1x1", "position": [18, 18], "angle": 0}],
  "movements": [{"element": "Walker1x1", "positions": [[0, 19], [8, 19]]}]})";

/// A levels folder with a database naming good.json, the broken file and a second good level.
struct Folder {
  testsupport::TempDir dir;
  // The temporary stream closes at the end of the statement, so the text is on disk before a load
  // starts. Writing a name again replaces the file, which tests use to swap database.json or
  // board.json.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir.str() + "/" + rel) << text; }
  // Tests that are not about a broken level pass "{}" and usually replace the database file
  // afterwards.
  explicit Folder(const std::string& broken) {
    Json db = KindCatalogue::Standard().ToJson();
    // The main series is a list of groups, each loaded into its own LevelTap entry, while
    // challenge and block are flat lists.
    db["main"] = Json::array({Json::array({"good.json", "broken.json"})});
    db["challenge"] = Json::array({"good2.json"});
    db["block"] = Json::array({"board.json"});
    Write("database.json", db.dump());
    Write("good.json", kGoodLevel);
    Json g2 = Json::parse(kGoodLevel);
    g2["name"] = "good2";
    Write("good2.json", g2.dump());
    Write("broken.json", broken);
    Write("board.json", R"({"name": "board", "levelSize": [4, 3], "levelTime": 60})");
  }
};

/// kGoodLevel with one change applied.
std::string With(const std::function<void(Json&)>& change) {
  // Parsing afresh keeps one case's change from leaking into the next.
  Json j = Json::parse(kGoodLevel);
  j["name"] = "broken";
  change(j);
  return j.dump();
}

}  // namespace

// For each case a folder with one bad level is loaded. The load must still succeed, log the
// expected message, count one level left out and keep the good level beside it as well as the
// other series.
TEST(LevelFiles, BrokenLevelsAreReportedAndLeftOutWhileTheRestLoad) {
  struct Case {
    const char* what;
    std::string text;
    // Matched as a part of the logged text, so a case may leave out the file name or the end of
    // the message.
    std::string message;
  };
  const Case cases[] = {
      {"not JSON", "{\"size\": [20, ", "broken.json: does not parse as JSON"},
      {"unknown kind", With([](Json& j) { j["movableObjects"][0]["element"] = "Movable3x7"; }),
       "broken.json: level \"broken\": movableObjects[0].element: kind \"Movable3x7\" is not in the catalogue"},
      {"kind index outside", With([](Json& j) { j["obstacles"][0]["element"] = 6; }),
       "level \"broken\": obstacles[0].element: kind 6 is not in the catalogue"},
      {"angle", With([](Json& j) { j["movableObjects"][1]["angle"] = 45; }),
       "level \"broken\": movableObjects[1].angle: 45 is not 0, 90, 180 or 270"},
      {"outside the lot", With([](Json& j) {
         // The end of a range is exclusive: 3 cells from x 18 reach 21, one past the lot's width
         // of 20.
         j["movableObjects"][0]["position"] = {18, 0};
       }),
       "level \"broken\": movableObjects[0]: covers cells x 18..21, y 0..5, outside the lot"},
      {"rotated outside", With([](Json& j) {
         // At 90 degrees the car extends towards lower x from its corner cell: 3 + 1 - 9 = -5 up
         // to 4, with y from 4 to 4 + 3 = 7.
         j["movableObjects"][1]["position"] = {3, 4};
       }),
       "level \"broken\": movableObjects[1]: covers cells x -5..4, y 4..7, outside the lot"},
      {"overlap", With([](Json& j) {
         // Cell (1, 1) lies inside the first car, which covers x 0..3 and y 0..5. The message
         // names the later record first.
         j["obstacles"][0]["position"] = {1, 1};
       }),
       "level \"broken\": obstacles[0]: overlaps movableObjects[0]"},
      {"short walker path", With([](Json& j) {
         // A list holding one point, which leaves no stretch to walk.
         j["movements"][0]["positions"] = {{0, 19}};
       }),
       "level \"broken\": movements[0].positions: a walker path needs at least two points, found 1"},
      {"walker outside", With([](Json& j) {
         // x 25 is past the width of 20; the index in the message tells which point of the path is
         // wrong.
         j["movements"][0]["positions"][1] = {25, 19};
       }),
       "level \"broken\": movements[0].positions[1]: point outside the lot"},
      {"size", With([](Json& j) {
         j["size"] = {0, 20};
       }),
       "level \"broken\": size: the lot must be at least"},
      {"move limit", With([](Json& j) { j["maxStepRemain"] = 0; }),
       "level \"broken\": maxStepRemain: must be at least 1"},
      {"props", With([](Json& j) {
         j["tapsPropGroup"] = {{1, 2, 3}};
       }),
       "level \"broken\": tapsPropGroup[0]: must be six whole numbers"},
      {"props out of range", With([](Json& j) {
         // The count of six is right here and only the last number fails: 4294967297 is 2^32 + 1
         // and would wrap to a plausible 1.
         j["tapsPropGroup"] = {{1, 2, 3, 4, 5, 4294967297LL}};
       }),
       "level \"broken\": tapsPropGroup[0]: must be six whole numbers"},
      {"move limit out of range", With([](Json& j) { j["maxStepRemain"] = 4294967297LL; }),
       "level \"broken\": maxStepRemain: out of range"},
      // Finite doubles that a float cannot hold: narrowed they would be infinite, written back null.
      {"scale past a float", With([](Json& j) { j["movableScale"] = 4.4e88; }),
       "level \"broken\": movableScale: out of range"},
      {"position past a float", With([](Json& j) {
         // The largest float is about 3.4e38, so 1e39 is just out of reach.
         j["movableObjects"][0]["position"] = {1e39, 0};
       }),
       "level \"broken\": movableObjects[0].position: must be two numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Folder f(c.text);
    // Capturing starts before the load and anew for each case, so a message from an earlier case
    // cannot satisfy this one.
    engine::LogCapture log;
    LevelDatabase db;
    LevelLoadReport report;
    ASSERT_TRUE(LoadLevelDatabase(f.dir.str(), db, report));
    EXPECT_TRUE(log.Contains(c.message, engine::LogLevel::Error)) << (report.errors.empty() ? "" : report.errors[0]);
    EXPECT_EQ(report.levelsLeftOut, 1);
    ASSERT_EQ(db.LevelsCount(), 1);
    ASSERT_EQ(db.LevelTap[0].levels.size(), 1u);
    EXPECT_EQ(db.LevelTap[0].levels[0]->name, "good");
    EXPECT_EQ(db.ChallengeLevelsCount(), 1);
    EXPECT_EQ(db.BlockLevelsCount(), 1);
  }
}

// Whole numbers that do not fit an int are refused, not wrapped (4294967301 would be 5).
TEST(LevelFiles, KindNumbersOutOfRangeAreErrors) {
  for (const char* field : {"shopIndex", "size"}) {
    SCOPED_TRACE(field);
    Folder f("{}");
    Json j = KindCatalogue::Standard().ToJson();
    // A size is a pair, so the oversized number goes into its second place; shopIndex is a single
    // number.
    if (std::string(field) == "size")
      j["movableObjects"][1]["size"] = {3, 4294967301LL};
    else
      j["movableObjects"][1]["shopIndex"] = 4294967301LL;
    f.Write("database.json", j.dump());
    engine::LogCapture log;
    LevelDatabase db;
    LevelLoadReport report;
    ASSERT_TRUE(LoadLevelDatabase(f.dir.str(), db, report));
    EXPECT_TRUE(log.Contains(std::string("levels/database.json: movableObjects[1].") + field));
    // The kind with the bad number is dropped and the other two of the three remain, without
    // failing the load.
    EXPECT_EQ(db.MovableObjectsCount(), 2);
  }
}

TEST(LevelFiles, BlockBoardsMustHoldAMultipleOfFourCellsAndAtMost120) {
  struct Case {
    std::string size;
    bool ok;
  };
  // 10 x 12 = 120 is exactly the limit. 11 x 12 = 132 divides by four but is too large, 3 x 3 = 9
  // does not divide, and 0 x 4 = 0 divides yet is refused as well.
  const Case cases[] = {{"[4, 3]", true},  {"[10, 12]", true}, {"[3, 3]", false},  {"[11, 12]", false},
                        {"[0, 4]", false}, {"[2, 2]", true},   {"[12, 12]", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    BlockLevel b;
    std::vector<std::string> errors;
    bool ok = ReadBlockLevelJson(Json::parse("{\"levelSize\": " + c.size + ", \"levelTime\": 90}"), b, errors);
    EXPECT_EQ(ok, c.ok);
    if (!c.ok) {
      // rfind with position 0 tests whether the text starts with the prefix, and at(0) throws if a
      // refusal left no error.
      EXPECT_EQ(errors.at(0).rfind("levelSize: ", 0), 0u) << errors[0];
    }
  }
  // The same rule through the database load, where the error also gains the file and level names.
  // The folder's only board is replaced, so none is left afterwards.
  Folder f("{}");
  f.Write("board.json", R"({"name": "big", "levelSize": [11, 12], "levelTime": 60})");
  engine::LogCapture log;
  LevelDatabase db;
  LevelLoadReport report;
  LoadLevelDatabase(f.dir.str(), db, report);
  EXPECT_TRUE(
      log.Contains("board.json: level \"big\": levelSize: 11 x 12 = 132 cells; the count must be a multiple "
                   "of 4 and at most 120"));
  EXPECT_EQ(db.BlockLevelsCount(), 0);
}

TEST(LevelFiles, ALevelSurvivesWritingAndReadingBack) {
  KindCatalogue kinds = KindCatalogue::Standard();
  Level l;
  std::vector<std::string> errors;
  ASSERT_TRUE(ReadLevelJson(Json::parse(kGoodLevel), kinds, l, errors));
  // kGoodLevel names no props, so at(0) also relies on the reader having filled in a default list.
  l.tapsPropGroup->at(0) = propTap(7, 6, 5, 4, 3, 2);
  l.movableObjects[0].isDefault = true;
  // As a default record this is the car's centre in world terms. On a lot 20 deep, (1.5, 17.5)
  // covers x 0..3 and y 0..5, the same cells as the grid record (0, 0), so the layout check at the
  // end still passes.
  l.movableObjects[0].position = {1.5f, 17.5f};
  l.camarePos = {1, 2, 3};
  Level back;
  ASSERT_TRUE(ReadLevelJson(WriteLevelJson(l), kinds, back, errors));
  // Comparing the whole JSON also covers fields that are not checked one by one, such as
  // camarePos.
  EXPECT_EQ(WriteLevelJson(back), WriteLevelJson(l));
  // Reading resolves the kind's name to the catalogue's own entry, not to a new kind.
  EXPECT_EQ(back.movableObjects[1].element, kinds.Movable("Movable3x9"));
  EXPECT_TRUE(back.movableObjects[0].isDefault);
  EXPECT_EQ(back.tapsPropGroup->at(0), propTap(7, 6, 5, 4, 3, 2));
  EXPECT_EQ(back.timePropGroup->size(), 5u);
  EXPECT_TRUE(ValidateLevelLayout(back, errors)) << errors.front();
}

TEST(LevelFiles, KindsAndTexturesOfTheWrongTypeAreErrorsNotCrashes) {
  Folder f("{}");
  Json j = KindCatalogue::Standard().ToJson();
  j["movableObjects"][1]["shopIndex"] = "one";
  // A JSON true is not accepted as the number 1.
  j["obstacles"][0]["generatorPR"] = true;
  j["greenTexture"] = 5;
  j["main"] = Json::array({Json::array({"good.json"})});
  f.Write("database.json", j.dump());
  engine::LogCapture log;
  LevelDatabase db;
  LevelLoadReport report;
  ASSERT_TRUE(LoadLevelDatabase(f.dir.str(), db, report));
  EXPECT_TRUE(log.Contains("levels/database.json: movableObjects[1].shopIndex: not a whole number"));
  EXPECT_TRUE(log.Contains("levels/database.json: obstacles[0].generatorPR: not a number"));
  EXPECT_TRUE(log.Contains("levels/database.json: greenTexture: not a text"));
  // Only the kind with the bad shopIndex is lost among the cars; the texture of the wrong type
  // simply stays empty.
  EXPECT_EQ(db.MovableObjectsCount(), 2);
  EXPECT_TRUE(db.greenTexture.empty());
}

TEST(LevelFiles, TheDatabaseFileItselfAndItsPaths) {
  testsupport::TempDir dir;
  engine::LogCapture log;
  LevelDatabase db;
  LevelLoadReport report;
  // The folder has no database.json yet, and that makes the load itself fail, unlike a bad level
  // or kind.
  EXPECT_FALSE(LoadLevelDatabase(dir.str(), db, report));
  EXPECT_TRUE(log.Contains("levels/database.json: cannot be read"));
  Folder f("{}");
  Json j = KindCatalogue::Standard().ToJson();
  // One path inside the folder, one that climbs out with ".." and one absolute; the last two are
  // refused and good.json still loads.
  j["main"] = Json::array({Json::array({"good.json", "../outside.json", "/etc/passwd"})});
  f.Write("database.json", j.dump());
  ASSERT_TRUE(LoadLevelDatabase(f.dir.str(), db, report));
  EXPECT_TRUE(log.Contains("level file \"../outside.json\" is not a path inside the levels folder"));
  EXPECT_TRUE(log.Contains("level file \"/etc/passwd\" is not a path inside the levels folder"));
  EXPECT_EQ(db.LevelTap[0].levels.size(), 1u);
}
