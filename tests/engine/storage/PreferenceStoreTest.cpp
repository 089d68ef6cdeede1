// The preference store: values and kinds survive a restart, damaged files are survived, failed
// writes are reported once and retried, and a killed writer never loses what was stored before.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/core/DriverRegistry.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SettingsStore.h"
#include "tests/support/TestSupport.h"

using engine::LogLevel;
using engine::PreferenceStore;
using testsupport::TempDir;

namespace {

// Drives the preference store against real files in temporary folders: a test writes through one
// store, often spoils or blocks the file with Spit, then opens another store on the same path and
// checks what was read, logged and kept. One test forks a writer and kills it part way to show
// that stored values last. The final two go through the layers above, SettingsStore with numbered
// keys and the "prefs" driver verb, which share the preference file of the test world.
std::string Slurp(const std::string& path) {
  std::string s;
  engine::ReadWholeFile(path, s);
  return s;
}

// Binary mode keeps the bytes exactly as given, and the temporary stream closes at the end of the
// statement, so the file is complete when this returns.
void Spit(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(PreferenceStore, ValuesAndTheirKindsSurviveARestart) {
  TempDir dir;
  std::string file = dir.str() + "/deeper/prefs.json";  // the folder is made on first write
  {
    // The inner scope ends this store before the next one opens the file, which stands in for a
    // restart.
    PreferenceStore s(file);
    EXPECT_FALSE(s.HasKey("curStrength"));
    s.SetInt("curStrength", 5);
    s.SetFloat("curRestoreStrengthTime", 123.456f);
    s.SetString("oldDateTime", "2026/12/23 08:00:00");
    s.SetString("中文", "体力");
    s.SetInt("gone", 1);
    s.DeleteKey("gone");
    s.SetInt("retyped", 3);
    s.SetString("retyped", "three");
  }
  PreferenceStore s(file);
  EXPECT_EQ(s.GetInt("curStrength"), 5);
  // 123.456 has no exact binary form, so the file must hold enough digits to give back the same
  // float.
  EXPECT_EQ(s.GetFloat("curRestoreStrengthTime"), 123.456f);  // exact, not close
  EXPECT_EQ(s.GetString("oldDateTime"), "2026/12/23 08:00:00");
  EXPECT_EQ(s.GetString("中文"), "体力");
  EXPECT_FALSE(s.HasKey("gone"));
  // A key holds one kind; asking for another kind answers the fallback.
  EXPECT_EQ(s.GetString("retyped"), "three");
  EXPECT_EQ(s.GetInt("retyped", -1), -1);
  EXPECT_EQ(s.GetFloat("curStrength", 9.5f), 9.5f);
  EXPECT_EQ(s.GetInt("missing", 42), 42);
  s.DeleteAll();
  // The first store is still open here, so DeleteAll must have reached the disk by itself.
  EXPECT_FALSE(PreferenceStore(file).HasKey("curStrength"));
}

TEST(PreferenceStore, ADamagedFileIsKeptAsideAndTheLastGoodCopyIsUsed) {
  struct Case {
    const char* name;
    const char* text;
  };
  // These range from text that does not parse to valid JSON of the wrong shape; each must count as
  // damage to the whole file.
  const Case cases[] = {
      {"not JSON", "{\"format\":1,\"values\":{\"curStrength\":{\"int\":"},
      {"empty", ""},
      {"wrong shape", "[1,2,3]"},
      {"no values", "{\"format\":1}"},
  };
  for (const Case& c : cases) {
    for (bool withBackup : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (withBackup ? ", with a good copy" : ", without one"));
      TempDir dir;
      std::string file = dir.str() + "/prefs.json";
      {
        PreferenceStore s(file);
        s.SetInt("curStrength", 7);
      }
      // The copy is made when a store opens a good file, not when it writes one. The store above
      // started with no file, so without this reopening there is nothing to fall back on.
      if (withBackup) PreferenceStore reopened(file);  // a good start keeps the copy
      Spit(file, c.text);
      // The capture has to exist before the store, because the damage is reported while the store
      // is being constructed.
      engine::LogCapture log;
      PreferenceStore s(file);
      EXPECT_TRUE(log.Contains(file + " is damaged", LogLevel::Error));
      EXPECT_EQ(Slurp(file + ".damaged"), c.text);
      EXPECT_EQ(s.GetInt("curStrength", -1), withBackup ? 7 : -1);
      // The game goes on: the next start reads a good file without complaint.
      s.SetInt("dayNum", 2);
      log.Clear();
      PreferenceStore again(file);
      EXPECT_FALSE(log.Contains("damaged"));
      EXPECT_EQ(again.GetInt("dayNum"), 2);
    }
  }
}

// The backup follows every write, so a damage in the same run, even a new player's first one,
// costs the last write only.
TEST(PreferenceStore, ADamagedFileAfterWritesInTheSameRunCostsTheLastWriteOnly) {
  for (bool firstRun : {true, false}) {
    SCOPED_TRACE(firstRun ? "a new player's first run" : "after a restart");
    TempDir dir;
    std::string file = dir.str() + "/prefs.json";
    if (!firstRun) PreferenceStore(file).SetInt("old", 1);
    PreferenceStore s(file);
    s.SetInt("curStrength", 20);
    s.SetString("oldDateTime", "2026/12/24 08:00:00");
    s.SetInt("curStrength", 19);
    s.SetInt("dayNum", 3);  // the write that the damage costs
    Spit(file, "{\"format\":1,\"val");
    engine::LogCapture log;
    PreferenceStore after(file);
    EXPECT_TRUE(log.Contains("went back to the last good copy", LogLevel::Error));
    EXPECT_EQ(after.GetInt("curStrength"), 19);
    EXPECT_EQ(after.GetString("oldDateTime"), "2026/12/24 08:00:00");
    EXPECT_FALSE(after.HasKey("dayNum"));
    EXPECT_EQ(after.HasKey("old"), !firstRun);
  }
}

TEST(PreferenceStore, SomethingThatIsNotAFileInItsPlaceIsReportedAndTheBackupIsUsed) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"a folder",
       [](const std::string& f) {
         std::filesystem::create_directory(f);
         Spit(f + "/inside.txt", "kept");
       }},
      {"a pipe", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }},  // a read would block
      {"a broken link", [](const std::string& f) { std::filesystem::create_symlink(f + ".nowhere", f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string file = dir.str() + "/prefs.json";
    {
      PreferenceStore s(file);
      s.SetInt("curStrength", 7);
      s.SetInt("lastDay", 5);
    }
    std::filesystem::remove(file);
    c.make(file);
    engine::LogCapture log;
    PreferenceStore s(file);
    EXPECT_TRUE(log.Contains(file + " is damaged (it is " + std::string(c.what), LogLevel::Error));
    EXPECT_EQ(s.GetInt("curStrength"), 7);
    EXPECT_FALSE(s.HasKey("lastDay"));  // the last write before the damage
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file + ".damaged")));
    // The game goes on saving in the file's place.
    s.SetInt("dayNum", 2);
    EXPECT_TRUE(s.saved());
    EXPECT_EQ(PreferenceStore(file).GetInt("dayNum"), 2);
  }
  // What stood there is kept as it was.
  TempDir dir;
  std::string file = dir.str() + "/prefs.json";
  std::filesystem::create_directory(file);
  Spit(file + "/inside.txt", "kept");
  Spit(file + ".damaged", "an earlier damaged file");
  PreferenceStore s(file);
  EXPECT_EQ(Slurp(file + ".damaged.1/inside.txt"), "kept");
  EXPECT_EQ(Slurp(file + ".damaged"), "an earlier damaged file");
}

TEST(PreferenceStore, AnUnreadableEntryCostsThatEntryOnly) {
  TempDir dir;
  std::string file = dir.str() + "/prefs.json";
  // Numbers the store cannot hold are unreadable too, never wrapped or made infinite.
  Spit(file,
       R"({"format":1,"values":{"a":{"int":1},"b":{"int":"x"},"c":{"colour":2},"d":{"float":2.5},)"
       R"("e":{"int":3000000000},"f":{"int":-1e300},"g":{"int":1.5},"h":{"float":1e39},"i":{"int":-2147483648}}})");
  engine::LogCapture log;
  PreferenceStore s(file);
  EXPECT_EQ(s.GetInt("a"), 1);
  EXPECT_EQ(s.GetFloat("d"), 2.5f);
  EXPECT_EQ(s.GetInt("i"), -2147483647 - 1);
  for (const char* key : {"b", "c", "e", "f", "g", "h"}) {
    EXPECT_FALSE(s.HasKey(key)) << key;
    EXPECT_TRUE(log.Contains(std::string("values.") + key + ": unreadable", LogLevel::Warning)) << key;
  }
  EXPECT_FALSE(log.Contains("damaged"));
}

TEST(PreferenceStore, AFailedWriteIsReportedOnceAndRetried) {
  TempDir dir;
  // A regular file where the folder should be: no one, not even root, can create it.
  Spit(dir.str() + "/blocked", "");
  std::string file = dir.str() + "/blocked/prefs.json";
  engine::LogCapture log;
  PreferenceStore s(file);
  s.SetInt("a", 1);
  // This write fails like the one before it but adds no second report; both values stay in memory.
  s.SetInt("b", 2);
  EXPECT_FALSE(s.saved());
  EXPECT_EQ(log.Count("could not save"), 1);
  EXPECT_EQ(s.GetInt("b"), 2);  // still held
  // With the obstacle gone the folder can be created, and one Save writes everything still held.
  std::filesystem::remove(dir.str() + "/blocked");
  s.Save();
  EXPECT_TRUE(s.saved());
  PreferenceStore reread(file);
  EXPECT_EQ(reread.GetInt("a"), 1);
  EXPECT_EQ(reread.GetInt("b"), 2);
}

TEST(PreferenceStore, TheAfterWriteHookSeesEveryWriteAndStaleTemporariesGo) {
  TempDir dir;
  std::string file = dir.str() + "/prefs.json";
  Spit(file + ".tmp99999", "half a write");
  Spit(file + ".bak.tmp99999", "a second name of the last file");
  std::vector<std::string> writes;
  PreferenceStore::SetAfterWriteHook([&](const std::string& f) { writes.push_back(f); });
  {
    PreferenceStore s(file);
    EXPECT_FALSE(engine::FileExists(file + ".tmp99999"));
    EXPECT_FALSE(engine::FileExists(file + ".bak.tmp99999"));
    s.SetInt("a", 1);
    s.SetInt("a", 1);  // unchanged: no write
    s.SetString("b", "x");
  }
  PreferenceStore::SetAfterWriteHook(nullptr);
  EXPECT_EQ(writes, (std::vector<std::string>{file, file}));
}

// A writer killed at random moments: every value it had been told was stored survives, and the
// file always reads back whole.
TEST(PreferenceStore, AKilledWriterNeverLosesAStoredValue) {
  TempDir dir;
  std::string file = dir.str() + "/prefs.json";
  // The fixed seed repeats the same counts and pauses on every run, though the exact moment of
  // each kill still varies.
  std::mt19937 rng(12345);
  int lastAcked = 0;
  for (int round = 0; round < 25; ++round) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child loops until it is killed, continuing from the stored counter. It sends a number
    // only after SetInt has returned, so a number in the pipe means that value was stored. If the
    // pipe fails it leaves through _exit and never returns into the test body it shares with the
    // parent.
    if (pid == 0) {
      close(pipefd[0]);
      engine::Log::SetConsole(false);
      PreferenceStore s(file);
      for (int i = s.GetInt("counter") + 1;; ++i) {
        s.SetInt("counter", i);
        s.SetString("text", std::string(static_cast<size_t>(i % 400), 'x'));  // the file grows and shrinks
        if (write(pipefd[1], &i, sizeof i) != sizeof i) _exit(1);
      }
    }
    // The parent must close its own write end, or the draining loop after the kill would never see
    // the end of the pipe and would block.
    close(pipefd[1]);
    // Wait for a random number of acknowledged writes (zero included), then kill at once.
    int wanted = static_cast<int>(rng() % 30);
    int got = 0, v = 0;
    while (got < wanted && read(pipefd[0], &v, sizeof v) == sizeof v) {
      lastAcked = v;
      ++got;
    }
    // About half the rounds wait up to 3 ms more, so that the kill lands at different points of a
    // write.
    if (rng() % 2) usleep(static_cast<useconds_t>(rng() % 3000));
    kill(pid, SIGKILL);
    while (read(pipefd[0], &v, sizeof v) == sizeof v) lastAcked = v;  // acknowledged before the kill
    close(pipefd[0]);
    int status = 0;
    // Collecting the child makes sure that no other process is still writing when the file is
    // opened below.
    waitpid(pid, &status, 0);

    engine::LogCapture log;
    PreferenceStore s(file);
    EXPECT_FALSE(log.Contains("damaged")) << "round " << round;
    // The counter may be ahead of the last number received: the child can store 13 and die before
    // sending it, leaving 12 as the last acknowledged.
    EXPECT_GE(s.GetInt("counter"), lastAcked) << "round " << round;
  }
  // Without at least one acknowledged write, the checks in the loop would have proved nothing.
  EXPECT_GT(lastAcked, 0);
}

// Changes that belong together are written as one: until the outermost batch ends the file (what
// a program started after a kill would read) holds none of them.
TEST(PreferenceStore, ABatchWritesItsChangesOnceAtItsEnd) {
  TempDir dir;
  std::string file = dir.str() + "/prefs.json";
  int writes = 0;
  PreferenceStore::SetAfterWriteHook([&](const std::string&) { ++writes; });
  PreferenceStore s(file);
  s.SetInt("coins", 600);
  s.SetString("owned", "2");
  writes = 0;
  {
    PreferenceStore::Batch purchase(s);
    s.SetInt("coins", 100);
    {
      PreferenceStore::Batch inner(s);
      s.SetString("owned", "2,3");
      s.DeleteKey("gone");  // nothing to delete: no change
    }
    s.SetInt("inUse", 3);
    s.DeleteKey("owned");
    s.SetString("owned", "2,3");
    EXPECT_EQ(s.GetInt("coins"), 100) << "the store answers with its changes";
    EXPECT_FALSE(s.saved()) << "changes held by a batch are not on disk yet";
    EXPECT_EQ(writes, 0);
    PreferenceStore killedHere(file);
    EXPECT_EQ(killedHere.GetInt("coins"), 600);
    EXPECT_EQ(killedHere.GetString("owned"), "2");
    EXPECT_FALSE(killedHere.HasKey("inUse"));
  }
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(s.saved());
  PreferenceStore after(file);
  EXPECT_EQ(after.GetInt("coins"), 100);
  EXPECT_EQ(after.GetString("owned"), "2,3");
  EXPECT_EQ(after.GetInt("inUse"), 3);
  { PreferenceStore::Batch nothing(s); }
  EXPECT_EQ(writes, 1) << "a batch without changes writes nothing";
  PreferenceStore::SetAfterWriteHook(nullptr);
}

namespace {
// The numbers are what the file stores: Level is kept as "settings.2" and Name as "settings.11".
// Renumbering an entry would cut it off from its stored value.
enum class Key { Level = 2, Volume = 7, Flag = 9, Name = 11 };
class Settings : public testsupport::RuntimeTest {};
}  // namespace

TEST_F(Settings, TypedValuesUnderNumberedKeysLiveInTheWorldsPreferenceFile) {
  using engine::SettingsStore;
  EXPECT_EQ(SettingsStore::Get<int>(Key::Level, 4), 4);
  SettingsStore::Set(Key::Level, 3);
  SettingsStore::Set(Key::Volume, 0.5f);
  SettingsStore::Set(Key::Flag, true);
  SettingsStore::Set(Key::Name, "停车");
  EXPECT_EQ(SettingsStore::Get<int>(Key::Level), 3);
  EXPECT_EQ(SettingsStore::Get<float>(Key::Volume), 0.5f);
  EXPECT_TRUE(SettingsStore::Get<bool>(Key::Flag));
  EXPECT_EQ(SettingsStore::Get<std::string>(Key::Name), "停车");
  EXPECT_EQ(SettingsStore::Get<int>(Key::Volume, -1), -1);  // written as a float
  EXPECT_EQ(engine::PlayerPrefs::GetInt("settings.2"), 3);
  EXPECT_EQ(engine::PlayerPrefs::Store().file(), data.str() + "/prefs.json");
  SettingsStore::Delete(Key::Level);
  EXPECT_FALSE(SettingsStore::Has(Key::Level));
  // A separate store on the same file already finds the value, so Set does not wait for shutdown
  // to write.
  EXPECT_EQ(PreferenceStore(data.str() + "/prefs.json").GetString("settings.11"), "停车");
}

TEST_F(Settings, ThePrefsVerbReadsSetsAndDeletesWithKinds) {
  const engine::DriverCommand* prefs = engine::DriverRegistry::Find("prefs");
  ASSERT_NE(prefs, nullptr);
  engine::Json a = (*prefs)({{"set", {{"curStrength", 5}, {"curRestoreStrengthTime", 1.5}, {"isAgree", "1"}}}}, rt());
  ASSERT_TRUE(a["ok"]) << a;
  EXPECT_EQ(a["values"]["curStrength"], engine::Json({{"int", 5}}));
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("curRestoreStrengthTime"), 1.5f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("isAgree"), "1");
  engine::Json k = (*prefs)({{"delete", "isAgree"}, {"key", "isAgree"}}, rt());
  EXPECT_EQ(k["has"], false);
  EXPECT_FALSE((*prefs)({{"set", {{"bad", engine::Json::array()}}}}, rt())["ok"]);
}

// The file is written without building a JSON tree; it must say exactly what the JSON library
// would write for the same values, awkward texts and numbers included.
TEST(PreferenceStore, TheFileTextIsWhatTheJsonLibraryWrites) {
  TempDir dir;
  std::string file = dir.str() + "/prefs.json";
  PreferenceStore s(file);
  auto expected = [&] { return engine::Json{{"format", 1}, {"values", s.ToJson()}}.dump(1) + "\n"; };
  auto text = [&] {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  s.SetInt("x", 1);
  s.DeleteKey("x");
  EXPECT_EQ(text(), expected());  // no values
  s.SetInt("settings.6", -2147483647 - 1);
  s.SetInt("a", 7);
  s.SetFloat("volume", 0.1f);
  s.SetFloat("whole", 3.0f);
  s.SetFloat("tiny", 1e-7f);
  s.SetFloat("big", 3.4e38f);
  s.SetString("oldDateTime", "2027-01-02 23:55:00");
  s.SetString("停车", "引号\" 反斜杠\\ 换行\n 制表\t \x01\x1f\x7f 🚗");
  s.SetString("", "");
  EXPECT_EQ(text(), expected());
  PreferenceStore again(file);
  EXPECT_EQ(again.GetString("停车"), s.GetString("停车"));
  EXPECT_EQ(again.GetFloat("volume"), 0.1f);
  EXPECT_EQ(again.GetInt("settings.6"), -2147483647 - 1);
}
