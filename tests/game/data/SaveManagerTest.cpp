// Record files: created by a read, never by a write; the path rule; the log texts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/storage/AtomicFile.h"
#include "game/data/SaveManager.h"
#include "tests/support/TestSupport.h"

using engine::LogLevel;

namespace {

struct Progress {
  int level = 0;
  std::string name;
  NLOHMANN_DEFINE_TYPE_INTRUSIVE(Progress, level, name)
};

std::string Slurp(const std::string& path) {
  std::string s;
  engine::ReadWholeFile(path, s);
  return s;
}

class SaveFiles : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.streamingAssetsDir = (assets.path / "json").string(); }
  void SetUp() override {
    RuntimeTest::SetUp();
    std::filesystem::create_directories(assets.path / "json");
    save = rt().CreateGameObject("SaveManager")->AddComponent<game::SaveManager>();
  }
  std::string Folder() const { return (assets.path / "json").string(); }
  testsupport::TempDir assets;
  game::SaveManager* save = nullptr;
};

}  // namespace

TEST_F(SaveFiles, TheFolderIsTheStreamingAssetsFolderAndTheInstanceIsSingle) {
  EXPECT_EQ(save->jsonPath, Folder());
  EXPECT_EQ(game::SaveManager::Instance(), save);
  rt().CreateGameObject("Second")->AddComponent<game::SaveManager>();
  rt().Step(1);
  EXPECT_EQ(game::SaveManager::Instance(), save);
  EXPECT_EQ(rt().Find("Second"), nullptr);
}

TEST_F(SaveFiles, AWriteNeverCreatesAFileAReadDoesAndThenWritesSucceed) {
  std::string full = Folder() + "/progress.json";
  save->SaveJson("/progress.json", Progress{3, "a"});
  EXPECT_FALSE(std::filesystem::exists(full));
  EXPECT_TRUE(log.Contains(full + "文件不存在", LogLevel::Error));
  EXPECT_FALSE(log.Contains("保存成功"));

  log.Clear();
  EXPECT_FALSE(save->ReadJson<Progress>("/progress.json").has_value());
  EXPECT_TRUE(log.Contains(full + "文件不存在", LogLevel::Error));
  EXPECT_TRUE(log.Contains("True", LogLevel::Error));
  EXPECT_EQ(Slurp(full), "");

  log.Clear();
  save->SaveJson("/progress.json", Progress{3, "停车"});
  save->SaveJson("/progress.json", Progress{4, "停车"});
  EXPECT_EQ(log.Count("保存成功"), 2);
  EXPECT_EQ(Slurp(full), "{\"level\":4,\"name\":\"停车\"}\n");  // one object, one line break
  std::optional<Progress> p = save->ReadJson<Progress>("/progress.json");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->level, 4);

  save->SaveJson("/progress.json", "{\"level\":5,\"name\":\"\"}");
  EXPECT_EQ(Slurp(full), "{\"level\":5,\"name\":\"\"}");  // the text form adds nothing
}

// Paths are worked out (".", "..", doubled separators) before the check, and the folder is
// compared by whole names: a sibling "json2" or a joined "jsondata.json" is outside "json".
TEST_F(SaveFiles, PathsThatLeaveTheFolderAreRefusedAndInsidePathsWork) {
  std::filesystem::path base = assets.path;
  std::filesystem::create_directories(base / "json2");
  std::filesystem::create_directories(Folder() + "/sub");
  struct Case {
    std::string path;
    std::string lands;  // where the file would be without the check; "" for no file at all
  };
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
    bool existed = !c.lands.empty() && std::filesystem::exists(c.lands);
    log.Clear();
    EXPECT_FALSE(save->ReadJson<Progress>(c.path).has_value());
    if (!c.lands.empty()) {
      EXPECT_EQ(std::filesystem::exists(c.lands), existed);  // nothing created
      std::ofstream(c.lands) << "theirs";                    // and a file that is there stays
    }
    save->SaveJson(c.path, Progress{1, "x"});
    save->SaveJson(c.path, "text");
    if (!c.lands.empty()) {
      EXPECT_EQ(Slurp(c.lands), "theirs");
    }
    EXPECT_EQ(log.Count("leaves the folder " + Folder() + "; refused"), 3);
    EXPECT_FALSE(log.Contains("保存成功"));
    EXPECT_FALSE(log.Contains("文件不存在"));
    if (!c.lands.empty()) std::filesystem::remove(c.lands);
  }
  EXPECT_TRUE(log.Contains("\"/sub/..\" leaves the folder", LogLevel::Error));

  // Inside paths keep the ordinary rules, however they are spelled.
  const std::pair<std::string, std::string> inside[] = {
      {"/sub/../inside.json", Folder() + "/inside.json"},
      {"/./sub/deeper.json", Folder() + "/sub/deeper.json"},
      {"//double.json", Folder() + "/double.json"},
      {"/../json/back.json", Folder() + "/back.json"},
  };
  for (const auto& [path, full] : inside) {
    SCOPED_TRACE(path);
    log.Clear();
    EXPECT_FALSE(save->ReadJson<Progress>(path).has_value());
    EXPECT_TRUE(std::filesystem::exists(full));
    save->SaveJson(path, Progress{7, "里"});
    EXPECT_TRUE(log.Contains("保存成功"));
    EXPECT_FALSE(log.Contains("refused"));
    ASSERT_TRUE(save->ReadJson<Progress>(path).has_value());
    EXPECT_EQ(save->ReadJson<Progress>(path)->level, 7);
  }
}

TEST_F(SaveFiles, TemporariesOfKilledWritesAreRemovedWhenTheServiceStarts) {
  std::filesystem::create_directories(Folder() + "/sub");
  // No process can have this id; the parent (the test runner) still runs.
  std::string dead = ".tmp999999999", live = ".tmp" + std::to_string(getppid());
  for (const std::string& f : {Folder() + "/a.json" + dead, Folder() + "/sub/b.json" + dead,
                               Folder() + "/c.json" + live, Folder() + "/notes.tmpl", Folder() + "/d.json"})
    std::ofstream(f) << "half";
  rt().DestroyImmediate(save->gameObject());
  save = rt().CreateGameObject("SaveManager")->AddComponent<game::SaveManager>();
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/a.json" + dead));
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/sub/b.json" + dead));
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/c.json" + live));  // may be in the middle of a write
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/notes.tmpl"));
  EXPECT_EQ(Slurp(Folder() + "/d.json"), "half");
}

TEST_F(SaveFiles, AFileThatHoldsNoRecordIsReportedNotThrown) {
  std::ofstream(Folder() + "/bad.json") << "{\"level\":\"three\"}";
  EXPECT_FALSE(save->ReadJson<Progress>("/bad.json").has_value());
  EXPECT_TRUE(log.Contains(Folder() + "/bad.json: not a readable record", LogLevel::Error));
}

TEST_F(SaveFiles, AFailedWriteIsReportedAndLeavesTheOldRecordWhole) {
  std::string full = Folder() + "/progress.json";
  std::ofstream(full) << "{\"level\":1,\"name\":\"old\"}\n";
  // The temporary beside the file cannot be made when a folder stands in its place.
  std::filesystem::create_directory(full + ".tmp" + std::to_string(getpid()));
  save->SaveJson("/progress.json", Progress{2, "new"});
  EXPECT_TRUE(log.Contains("保存失败", LogLevel::Error));
  EXPECT_FALSE(log.Contains("保存成功"));
  EXPECT_EQ(Slurp(full), "{\"level\":1,\"name\":\"old\"}\n");
}
