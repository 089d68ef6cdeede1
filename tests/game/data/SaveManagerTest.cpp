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

// The macro's reader throws when a key is missing or has the wrong type, which is what the
// unreadable record test relies on.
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
  // The folder lies one level down inside the temporary directory, so a file that lands beside it,
  // as with a path lacking its separator, still stays within that directory.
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
  // The second instance is expected to give way: after one step its object is gone and the first
  // is still the instance.
  rt().CreateGameObject("Second")->AddComponent<game::SaveManager>();
  rt().Step(1);
  EXPECT_EQ(game::SaveManager::Instance(), save);
  EXPECT_EQ(rt().Find("Second"), nullptr);
}

TEST_F(SaveFiles, AWriteNeverCreatesAFileAReadDoesAndThenWritesSucceed) {
  std::string full = Folder() + "/progress.json";
  // The path carries its own leading separator, because folder and path are joined as plain
  // strings.
  save->SaveJson("/progress.json", Progress{3, "a"});
  EXPECT_FALSE(std::filesystem::exists(full));
  EXPECT_TRUE(log.Contains(full + "文件不存在", LogLevel::Error));
  EXPECT_FALSE(log.Contains("保存成功"));

  log.Clear();
  // Reading a missing file logs the error, returns nothing and leaves an empty file behind. That
  // file is what lets the saves below succeed.
  EXPECT_FALSE(save->ReadJson<Progress>("/progress.json").has_value());
  EXPECT_TRUE(log.Contains(full + "文件不存在", LogLevel::Error));
  EXPECT_TRUE(log.Contains("True", LogLevel::Error));
  EXPECT_EQ(Slurp(full), "");

  log.Clear();
  save->SaveJson("/progress.json", Progress{3, "停车"});
  // Saving twice shows that a save replaces the content instead of appending to it.
  save->SaveJson("/progress.json", Progress{4, "停车"});
  EXPECT_EQ(log.Count("保存成功"), 2);
  EXPECT_EQ(Slurp(full), "{\"level\":4,\"name\":\"停车\"}\n");  // one object, one line break
  std::optional<Progress> p = save->ReadJson<Progress>("/progress.json");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->level, 4);

  save->SaveJson("/progress.json", "{\"level\":5,\"name\":\"\"}");
  EXPECT_EQ(Slurp(full), "{\"level\":5,\"name\":\"\"}");  // the text form adds nothing
}

TEST_F(SaveFiles, APathWithoutALeadingSeparatorIsJoinedToTheFolderName) {
  // Called for its side effect: the read creates the file, and where it appears shows how the path
  // was joined.
  save->ReadJson<Progress>("data.json");
  EXPECT_TRUE(std::filesystem::exists(Folder() + "data.json"));  // beside the folder: "jsondata.json"
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/data.json"));
}

TEST_F(SaveFiles, AFileThatHoldsNoRecordIsReportedNotThrown) {
  // Valid JSON with text where a number belongs, so the failure comes from converting the record
  // and not from parsing it.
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
  // The old record survives because new content goes to the temporary first; the record's own file
  // is not touched until that has worked.
  EXPECT_EQ(Slurp(full), "{\"level\":1,\"name\":\"old\"}\n");
}
