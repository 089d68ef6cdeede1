// Record files: created by a read, never by a write; the path rule; the log texts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/storage/AtomicFile.h"
#include "game/data/SaveManager.h"
#include "tests/support/TestSupport.h"

using engine::LogLevel;

namespace {

// Runs the save service on a temporary folder and checks each call by what it returns, what is on
// disk and what it logs. A read of a missing file reports it and creates it empty, while a write
// needs an existing file, so the tests read a path or plant a file before they expect a save to
// succeed. The log is cleared between phases, so that a match cannot come from an earlier call.
// The watched folder is a child of the temporary one, which leaves room beside it to see where an
// escaping path would land.
struct Progress {
  int level = 0;
  std::string name;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Progress, level, name)
};

// Returns the content as one string, so that comparisons cover the line breaks too.
std::string Slurp(const std::string& path) {
  std::string s;
  engine::ReadWholeFile(path, s);
  return s;
}

class SaveFiles : public testsupport::RuntimeTest {
 protected:
  // Names the folder but does not make it; SetUp does that before the service is added.
  void Configure(engine::RuntimeOptions& o) override { o.streamingAssetsDir = (assets.path / "json").string(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    // Has to exist before the component starts, because the service takes it as jsonPath and
    // clears leftover temporaries in it at start.
    std::filesystem::create_directories(assets.path / "json");
    save = rt().CreateGameObject("SaveManager")->AddComponent<game::SaveManager>();
  }
  std::string Folder() const { return (assets.path / "json").string(); }
  testsupport::TempDir assets;
  // The runtime owns the component, so the pointer is valid only as long as its game object; a
  // test that restarts the service must assign it again.
  game::SaveManager* save = nullptr;
};

}  // namespace

TEST_F(SaveFiles, TheFolderIsTheStreamingAssetsFolderAndTheInstanceIsSingle) {
  EXPECT_EQ(save->jsonPath, Folder());
  EXPECT_EQ(game::SaveManager::Instance(), save);
  // A second service removes its own object and leaves the first as the instance; the check comes
  // after one frame.
  rt().CreateGameObject("Second")->AddComponent<game::SaveManager>();
  rt().Step(1);
  EXPECT_EQ(game::SaveManager::Instance(), save);
  EXPECT_EQ(rt().Find("Second"), nullptr);
}

TEST_F(SaveFiles, AWriteNeverCreatesAFileAReadDoesAndThenWritesSucceed) {
  std::string full = Folder() + "/progress.json";
  // No file yet: the save logs an error with the full path, creates nothing and reports no
  // success.
  save->SaveJson("/progress.json", Progress{3, "a"});
  EXPECT_FALSE(std::filesystem::exists(full));
  EXPECT_TRUE(log.Contains(full + "文件不存在", LogLevel::Error));
  EXPECT_FALSE(log.Contains("保存成功"));

  log.Clear();
  // The same missing file, now read: the result is empty and the error is logged, but an empty
  // file stays behind, which lets the saves below succeed.
  EXPECT_FALSE(save->ReadJson<Progress>("/progress.json").has_value());
  EXPECT_TRUE(log.Contains(full + "文件不存在", LogLevel::Error));
  EXPECT_TRUE(log.Contains("True", LogLevel::Error));
  EXPECT_EQ(Slurp(full), "");

  log.Clear();
  // Two saves in a row show that the second replaces the first: the file ends with level 4 alone,
  // not with two objects.
  save->SaveJson("/progress.json", Progress{3, "停车"});
  save->SaveJson("/progress.json", Progress{4, "停车"});
  EXPECT_EQ(log.Count("保存成功"), 2);
  EXPECT_EQ(Slurp(full), "{\"level\":4,\"name\":\"停车\"}\n");  // one object, one line break
  std::optional<Progress> p = save->ReadJson<Progress>("/progress.json");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->level, 4);

  // A string argument is written as it stands, without the line break that the object form
  // appends.
  save->SaveJson("/progress.json", "{\"level\":5,\"name\":\"\"}");
  EXPECT_EQ(Slurp(full), "{\"level\":5,\"name\":\"\"}");  // the text form adds nothing
}

// Paths are worked out (".", "..", doubled separators) before the check, and the folder is
// compared by whole names: a sibling "json2" or a joined "jsondata.json" is outside "json".
TEST_F(SaveFiles, PathsThatLeaveTheFolderAreRefusedAndInsidePathsWork) {
  // Parent of "json", where a path with one ".." too many ends up.
  std::filesystem::path base = assets.path;
  std::filesystem::create_directories(base / "json2");
  std::filesystem::create_directories(Folder() + "/sub");
  struct Case {
    std::string path;
    std::string lands;  // where the file would be without the check; "" for no file at all
  };
  // Example: "/sub/../../escape.json" enters sub, leaves it, then leaves "json" and lands in the
  // parent. "2/escape.json" has no leading separator, so plain joining turns "json" into "json2",
  // which a bare prefix comparison would accept. The last three rows name the folder itself or
  // nothing, so there is no landing file to look at.
  const Case outside[] = {
      {"/../escape.json", (base / "escape.json").string()},
      {"/sub/../../escape.json", (base / "escape.json").string()},
      {"/./../escape.json", (base / "escape.json").string()},
      {"/sub/./../.././escape.json", (base / "escape.json").string()},
      {"/../../escape.json", (base.parent_path() / "escape.json").string()},
      {"2/escape.json", (base / "json2/escape.json").string()},
      {"/../json2/escape.json", (base / "json2/escape.json").string()},
      {"data.json", Folder() + "data.json"},
      {std::string("/ok.json") + '\0' + "/../../escape.json", ""},
      {"", ""},
      {"/", ""},
      {"/sub/..", ""},
  };
  for (const Case& c : outside) {
    SCOPED_TRACE("\"" + c.path + "\"");
    // Remembered because one row lands above the temporary folder, where a file of that name might
    // already stand.
    bool existed = !c.lands.empty() && std::filesystem::exists(c.lands);
    log.Clear();
    // The read goes first, while nothing has been planted, since a read is the call that would
    // create a file.
    EXPECT_FALSE(save->ReadJson<Progress>(c.path).has_value());
    if (!c.lands.empty()) {
      EXPECT_EQ(std::filesystem::exists(c.lands), existed);  // nothing created
      std::ofstream(c.lands) << "theirs";                    // and a file that is there stays
    }
    // Both forms of the save are tried against the planted file; without it a write would fail for
    // lack of a file and prove nothing about the path check.
    save->SaveJson(c.path, Progress{1, "x"});
    save->SaveJson(c.path, "text");
    if (!c.lands.empty()) {
      EXPECT_EQ(Slurp(c.lands), "theirs");
    }
    // One refusal for each of the three calls: the read, the object save and the text save.
    EXPECT_EQ(log.Count("leaves the folder " + Folder() + "; refused"), 3);
    EXPECT_FALSE(log.Contains("保存成功"));
    // The refusal comes before the existence check, so the missing-file message must not appear.
    EXPECT_FALSE(log.Contains("文件不存在"));
    // Several rows land on the same file, so it is removed before the next one.
    if (!c.lands.empty()) std::filesystem::remove(c.lands);
  }
  // The log still holds the last row, and the message quotes the path as the caller spelled it.
  EXPECT_TRUE(log.Contains("\"/sub/..\" leaves the folder", LogLevel::Error));

  // Inside paths keep the ordinary rules, however they are spelled.
  const std::pair<std::string, std::string> inside[] = {
      {"/sub/../inside.json", Folder() + "/inside.json"},
      {"/./sub/deeper.json", Folder() + "/sub/deeper.json"},
      {"//double.json", Folder() + "/double.json"},
      {"/../json/back.json", Folder() + "/back.json"},
  };
  // What counts is where the path ends: "/../json/back.json" leaves the folder and comes back, so
  // it is accepted. The first read creates the file that the save then needs.
  for (const auto& [path, full] : inside) {
    SCOPED_TRACE(path);
    log.Clear();
    EXPECT_FALSE(save->ReadJson<Progress>(path).has_value());
    EXPECT_TRUE(std::filesystem::exists(full));
    save->SaveJson(path, Progress{7, "里"});
    EXPECT_TRUE(log.Contains("保存成功"));
    EXPECT_FALSE(log.Contains("refused"));
    // Stops here if the record is missing, since the next line dereferences the result.
    ASSERT_TRUE(save->ReadJson<Progress>(path).has_value());
    EXPECT_EQ(save->ReadJson<Progress>(path)->level, 7);
  }
}

TEST_F(SaveFiles, TemporariesOfKilledWritesAreRemovedWhenTheServiceStarts) {
  std::filesystem::create_directories(Folder() + "/sub");
  // No process can have this id; the parent (the test runner) still runs.
  std::string dead = ".tmp999999999", live = ".tmp" + std::to_string(getppid());
  // Covers a dead writer in the folder and in a subfolder, a living writer, a name that merely
  // begins like a temporary, and an ordinary record.
  for (const std::string& f : {Folder() + "/a.json" + dead, Folder() + "/sub/b.json" + dead,
                               Folder() + "/c.json" + live, Folder() + "/notes.tmpl", Folder() + "/d.json"})
    std::ofstream(f) << "half";
  // SetUp's service started before these files existed, so a new one must start to clean up. The
  // old one goes first, or the new one would be removed as a second instance.
  rt().DestroyImmediate(save->gameObject());
  save = rt().CreateGameObject("SaveManager")->AddComponent<game::SaveManager>();
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/a.json" + dead));
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/sub/b.json" + dead));
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/c.json" + live));  // may be in the middle of a write
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/notes.tmpl"));
  EXPECT_EQ(Slurp(Folder() + "/d.json"), "half");
}

// The text is valid JSON, but level holds a string where an int is needed; the caller gets an
// empty result and an error line instead of an exception.
TEST_F(SaveFiles, AFileThatHoldsNoRecordIsReportedNotThrown) {
  std::ofstream(Folder() + "/bad.json") << "{\"level\":\"three\"}";
  EXPECT_FALSE(save->ReadJson<Progress>("/bad.json").has_value());
  EXPECT_TRUE(log.Contains(Folder() + "/bad.json: not a readable record", LogLevel::Error));
}

TEST_F(SaveFiles, AFailedWriteIsReportedAndLeavesTheOldRecordWhole) {
  std::string full = Folder() + "/progress.json";
  // The record must exist, or the save would stop at the missing-file check and never reach the
  // temporary.
  std::ofstream(full) << "{\"level\":1,\"name\":\"old\"}\n";
  // The temporary beside the file cannot be made when a folder stands in its place.
  std::filesystem::create_directory(full + ".tmp" + std::to_string(getpid()));
  save->SaveJson("/progress.json", Progress{2, "new"});
  EXPECT_TRUE(log.Contains("保存失败", LogLevel::Error));
  EXPECT_FALSE(log.Contains("保存成功"));
  // New text goes to the temporary first, so a failure there leaves the old bytes untouched.
  EXPECT_EQ(Slurp(full), "{\"level\":1,\"name\":\"old\"}\n");
}

namespace {

// Nested in Record, so that an error has to name a path through a list and an object, such as
// stages[0].stars[1].
struct Stage {
  int index = 0;
  std::vector<int> stars;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Stage, index, stars)
};
// Has one field for each number type under test: signed 32 and 64 bit, unsigned 32 bit, float and
// double.
struct Record {
  int coins = 0;
  int64_t lastSeen = 0;
  uint32_t plays = 0;
  float volume = 1.0f;
  double rate = 0.0;
  std::vector<Stage> stages;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Record, coins, lastSeen, plays, volume, rate, stages)
};

// Joins the captured lines for the failure message of a check.
std::string Lines(const engine::LogCapture& log) {
  std::string all;
  for (const engine::LogLine& l : log.lines) all += l.text + "\n";
  return all;
}

}  // namespace

// A number its field cannot hold makes the record bad, named by file and field; it is never
// wrapped, cut or cast out of range (which for a fraction-form number is undefined behaviour).
TEST_F(SaveFiles, NumbersThatTheirFieldsCannotHoldMakeTheRecordBad) {
  // The fields without the outer braces, which withField adds.
  const std::string good = R"("coins":30,"lastSeen":1766476800000,"plays":2,"volume":0.5,"rate":0.25,"stages":[)"
                           R"({"index":1,"stars":[1,2]}])";
  struct Case {
    std::string fields;  // replaces the same field of `good`
    std::string field;   // named in the error line
  };
  // Most rows sit just past a limit: 9223372036854775808 is one above the int64 maximum and
  // 4294967296 one above the uint32 maximum. Others carry a fraction into an int, or a sign into
  // an unsigned field.
  const Case bad[] = {
      {R"("lastSeen":1766476800000000000000000000958954)", "lastSeen"},
      {R"("lastSeen":-9.3e18)", "lastSeen"},
      {R"("lastSeen":9223372036854775808)", "lastSeen"},
      {R"("coins":3000000000)", "coins"},
      {R"("coins":-2147483649)", "coins"},
      {R"("coins":1.5)", "coins"},
      {R"("coins":1e300)", "coins"},
      {R"("plays":-1)", "plays"},
      {R"("plays":-1.0)", "plays"},
      {R"("plays":4294967296)", "plays"},
      {R"("volume":1e39)", "volume"},
      {R"("stages":[{"index":1,"stars":[1,2.5]}])", "stages[0].stars[1]"},
      {R"("stages":[{"index":1e10,"stars":[]}])", "stages[0].index"},
  };
  // Swaps one field and keeps the rest valid, so that an error can come from that field alone. For
  // "coins":1.5 the key is "coins": and the old value ends at the next comma.
  auto withField = [&](const std::string& replacement) {
    std::string key = replacement.substr(0, replacement.find(':') + 1);
    std::string text = "{" + good + "}";
    size_t at = text.find(key), end = text.find_first_of(",}", at);
    // The stages value contains commas and braces itself; being the last field, it runs up to the
    // outer closing brace.
    if (key == "\"stages\":") end = text.size() - 1;
    return text.substr(0, at) + replacement + text.substr(end);
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.fields);
    std::ofstream(Folder() + "/record.json") << withField(c.fields);
    log.Clear();
    EXPECT_FALSE(save->ReadJson<Record>("/record.json").has_value());
    // The colon after the field makes the match cover the whole field path, not just its
    // beginning.
    EXPECT_TRUE(log.Contains(Folder() + "/record.json: not a readable record: " + c.field + ": ", LogLevel::Error))
        << Lines(log);
  }

  // What fits is read as it stands, whole values written with a fraction included, and the
  // extremes of each field.
  struct Fits {
    std::string fields;
    std::function<bool(const Record&)> check;
  };
  // 2.0 fits an int because nothing is lost, and 0.1 fits a float by rounding to the nearest one.
  // 1e300, refused for coins above, is fine in a double.
  const Fits fits[] = {
      {R"("coins":2.0)", [](const Record& r) { return r.coins == 2; }},
      {R"("lastSeen":-9223372036854775808)", [](const Record& r) { return r.lastSeen == INT64_MIN; }},
      {R"("lastSeen":9223372036854775807)", [](const Record& r) { return r.lastSeen == INT64_MAX; }},
      {R"("plays":4294967295)", [](const Record& r) { return r.plays == UINT32_MAX; }},
      {R"("volume":0.1)", [](const Record& r) { return r.volume == 0.1f; }},
      {R"("rate":1e300)", [](const Record& r) { return r.rate == 1e300; }},
      {R"("rate":7)", [](const Record& r) { return r.rate == 7.0; }},
  };
  for (const Fits& c : fits) {
    SCOPED_TRACE(c.fields);
    std::ofstream(Folder() + "/record.json") << withField(c.fields);
    std::optional<Record> r = save->ReadJson<Record>("/record.json");
    ASSERT_TRUE(r.has_value()) << Lines(log);
    EXPECT_TRUE(c.check(*r));
    // The untouched part of the record must still arrive.
    EXPECT_EQ(r->stages.size(), 1u);
  }
}

// The brackets balance and the target type takes any JSON value, so depth is the one reason to
// refuse. Walking 100000 levels by recursion could exhaust the stack.
TEST_F(SaveFiles, ARecordNestedTooDeepIsReportedNotWalked) {
  std::ofstream(Folder() + "/deep.json") << std::string(100000, '[') << std::string(100000, ']');
  EXPECT_FALSE(save->ReadJson<engine::Json>("/deep.json").has_value());
  EXPECT_TRUE(log.Contains(Folder() + "/deep.json: not a readable record: lists and objects nested deeper than",
                           LogLevel::Error));
}
