// Recorded runs and their replays (whole games recorded and replayed are in PlaysTest, random
// ones in MonkeyTest): a run killed in play leaves a file that replays up to its last frame; a
// recording that cannot be written is an error; bad files are refused with the file and line
// named; and every saved replay in tests/e2e/replays/ (bug reports turned into tests) plays
// back cleanly.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/e2e/bot/Replays.h"
#include "tests/support/DrivenGame.h"
#include "tests/support/TestSupport.h"

using engine::Json;

namespace {

namespace fs = std::filesystem;
void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A run killed in the middle of play leaves every frame up to the kill: the file replays to
// the state the game was in, and says that the run was cut off.
TEST(RecordedRun, KilledInPlayReplaysUpToItsLastFrame) {
  testsupport::TempDir dir;
  const std::string file = (dir.path / "killed.jsonl").string();
  Json last;
  {
    testsupport::DrivenGame game({"--data-dir", (dir.path / "played").string(), "--seed", "3", "--utc",
                                  "2026-12-24T10:00:00Z", "--dev", "LoginDelay=0", "--record", file});
    game.Send({{"cmd", "step"}, {"frames", 5}});
    ASSERT_EQ(game.Send({{"cmd", "click"}, {"widget", "AgreeButton"}})["ok"], true);
    ASSERT_EQ(game.Send({{"cmd", "waitFor"}, {"state", "isActive"}, {"value", true}, {"timeout", 20}})["ok"], true);
    game.Send({{"cmd", "message"}, {"object", "GameManager"}, {"method", "StartGame_MainType"}});
    game.Send({{"cmd", "step"}, {"frames", 90}});
    game.Send({{"cmd", "drag"}, {"from", {200, 520}}, {"to", {200, 760}}, {"frames", 6}});
    game.Send({{"cmd", "focus"}, {"focused", false}});
    last = game.Send({{"cmd", "state"}});
    last.erase("ok");
    ASSERT_GT(game.Pid(), 0);
    kill(game.Pid(), SIGKILL);
  }
  const e2e::ReplayOutcome r = e2e::Replay(file, (dir.path / "replayed").string());
  ASSERT_EQ(r.status, 0) << r.errorOutput.substr(0, 4000);
  EXPECT_EQ(r.report["ended"], false);
  EXPECT_EQ(r.report["same"], nullptr);
  EXPECT_EQ(r.report["state"], last);
  EXPECT_NE(r.errorOutput.find("has no end line"), std::string::npos);
}

// A recording that cannot be written is said at once, not found missing later; one that fills
// its disk midway ends on its last whole line and still replays up to there.
TEST(RecordedRun, AFileThatCannotBeWrittenIsAnError) {
  struct Case {
    const char* path;
    const char* says;
  };
  for (const Case& c : {Case{"/dev/full", "writing failed"}, Case{"/nonexistent-folder/run.jsonl", "cannot create"}}) {
    testsupport::TempDir data;
    testsupport::DrivenGame game({"--data-dir", data.str(), "--record", c.path});
    Json answer = game.Send({{"cmd", "time"}});
    EXPECT_NE(answer["ok"], true) << c.path << ": the game should not start";
    EXPECT_NE(game.Close(), 0) << c.path;
  }

  testsupport::TempDir dir;
  const std::string file = (dir.path / "full.jsonl").string();
  const pid_t pid = fork();
  if (pid == 0) {
    // A disk that takes 8 KiB of the recording: writes beyond fail (and do not end the program).
    rlimit limit{8192, 8192};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 0);
    dup2(devnull, 1);
    dup2(devnull, 2);
    const std::string binary = testsupport::GameBinary(), data = (dir.path / "played").string();
    execl(binary.c_str(), binary.c_str(), "--headless", "--frames", "3000", "--data-dir", data.c_str(), "--record",
          file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "a recording that failed is not a success";
  const std::string text = ReadFile(file);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n') << "the file ends on a whole line";
  const e2e::ReplayOutcome r = e2e::Replay(file, (dir.path / "replayed").string());
  EXPECT_EQ(r.status, 0) << r.errorOutput.substr(0, 2000);
  EXPECT_EQ(r.report["ended"], false);
  EXPECT_GT(r.report.value("frames", 0), 100);
}

// Bad files: each is refused before anything runs, with the file and the line named.
TEST(RecordedRun, BadFilesAreRefusedNamingTheFileAndLine) {
  testsupport::TempDir dir;
  const std::string header =
      R"({"format":"parking-replay","version":1,"program":"parking test","utcTicks":639337032000000000,)"
      R"("seed":1,"frameTime":0.016666666666666666,"size":[450,1000],"dev":{},"scene":"","data":{}})";
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", 1, "empty"},
      {"not a recording", "{\"cmd\":\"step\"}\n", 1, "not a recording"},
      {"another version",
       R"({"format":"parking-replay","version":2})"
       "\n",
       1, "version 2"},
      {"cut short", header + "\n{\"f\":1}\n{\"f\":2", 3, "cut short"},
      {"garbage", header + "\n{\"f\":1}\n\x01\x02garbage\n", 3, "not JSON"},
      {"frame out of order", header + "\n{\"f\":1}\n{\"f\":3}\n", 3, "follows frame 1"},
      {"coordinate out of range", header + "\n{\"e\":\"down\",\"x\":1e12,\"y\":3}\n", 2, "x must be from"},
      {"frame time out of range", header + "\n{\"f\":1,\"dt\":-1}\n", 2, "dt must be from"},
      {"pointer id out of range", header + "\n{\"e\":\"up\",\"x\":1,\"y\":1,\"p\":65}\n", 2, "p must be from"},
      {"size of the wrong kind", header + "\n{\"e\":\"size\",\"w\":\"big\",\"h\":10}\n", 2, "w must be a whole number"},
      {"unknown event", header + "\n{\"e\":\"teleport\"}\n", 2, "no event"},
      {"a command a replay does not run",
       header + "\n{\"e\":\"cmd\",\"cmd\":{\"cmd\":\"screenshot\",\"path\":\"/tmp/x\"}}\n", 2, "does not run"},
      {"a data file that is a path",
       R"({"format":"parking-replay","version":1,"utcTicks":1,"seed":1,"frameTime":0.01,"size":[450,1000],)"
       R"("data":{"../prefs.json":"{}"}})"
       "\n",
       1, "not a plain file name"},
      {"a line after the end", header + "\n{\"end\":{}}\n{\"f\":1}\n", 3, "after the end line"},
      {"a windowed run's frame without its length",
       R"({"format":"parking-replay","version":1,"utcTicks":1,"seed":1,"frameTime":0,"size":[450,1000]})"
       "\n"
       R"({"f":1})"
       "\n",
       2, "needs its length dt"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir.path / (std::string(c.name) + ".jsonl");
    WriteFile(file, c.text);
    const e2e::ReplayOutcome r = e2e::Replay(file.string(), (dir.path / (std::string(c.name) + "-data")).string());
    EXPECT_EQ(r.status, 1) << c.name << ": " << r.errorOutput;
    const std::string where = file.string() + ":" + std::to_string(c.line) + ":";
    EXPECT_NE(r.errorOutput.find(where), std::string::npos) << c.name << ": " << r.errorOutput;
    EXPECT_NE(r.errorOutput.find(c.says), std::string::npos) << c.name << ": " << r.errorOutput;
    EXPECT_FALSE(fs::exists(dir.path / (std::string(c.name) + "-data" + "/prefs.json"))) << c.name;
  }
  // A replay plays in an empty folder of its own, never over someone's files.
  fs::create_directories(dir.path / "full");
  WriteFile(dir.path / "full/prefs.json", "{\"keep\":1}");
  WriteFile(dir.path / "ok.jsonl", header + "\n{\"f\":1}\n");
  const e2e::ReplayOutcome r = e2e::Replay((dir.path / "ok.jsonl").string(), (dir.path / "full").string());
  EXPECT_EQ(r.status, 1) << r.errorOutput;
  EXPECT_NE(r.errorOutput.find("not an empty folder"), std::string::npos) << r.errorOutput;
  EXPECT_EQ(ReadFile(dir.path / "full/prefs.json"), "{\"keep\":1}");
}

// Saved replays. A recorded run must play back to its end with no error line and end as it was
// recorded. A bug report (a file named fault-*) was recorded on the game with the fault: it
// must play to its end with no error line, and its end may differ from the recorded one, since
// the fix changes what followed.
TEST(SavedReplays, EachPlaysBackCleanly) {
  const fs::path folder = fs::path(PARKING_SOURCE_DIR) / "tests/e2e/replays";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".jsonl") continue;
    ++files;
    testsupport::TempDir data;
    const e2e::ReplayOutcome r = e2e::Replay(entry.path().string(), data.str());
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(r.ErrorLines(), std::vector<std::string>{}) << name;
    EXPECT_EQ(r.report["frames"], r.report["recordedFrames"]) << name << ": " << r.errorOutput.substr(0, 4000);
    if (name.rfind("fault-", 0) == 0) {
      EXPECT_TRUE(r.status == 0 || r.status == 3) << name << ": " << r.errorOutput.substr(0, 4000);
      continue;
    }
    EXPECT_EQ(r.status, 0) << name << ": " << r.errorOutput.substr(0, 4000);
    EXPECT_EQ(r.report["divergences"], 0) << name << ": " << r.report["diverged"];
    EXPECT_NE(r.report["same"], false) << name;
  }
  EXPECT_GE(files, 1) << "no saved replay in " << folder;
}

// A replay can stop at a frame and hand the game to the driver there: the way to look around
// just before a reported fault.
TEST(SavedReplays, StopAtAFrameAndDriveOnFromThere) {
  testsupport::TempDir data;
  const std::string file = std::string(PARKING_SOURCE_DIR) + "/tests/e2e/replays/challenge-then-main-series.jsonl";
  testsupport::DrivenGame game({"--replay", file, "--replay-until", "300", "--data-dir", data.str()});
  // The replay's own line comes first, before any answer: each line read below answers the
  // command sent before it.
  const Json report = game.Send({{"cmd", "time"}});
  EXPECT_EQ(report["frames"], 300) << report.dump().substr(0, 400);
  EXPECT_EQ(report["same"], nullptr);
  EXPECT_EQ(game.Send({{"cmd", "step"}, {"frames", 2}})["frame"], 300);  // the time
  EXPECT_EQ(game.Send({{"cmd", "time"}})["frame"], 302);                 // the step
  EXPECT_EQ(game.Close(), 0);
}

// A run recorded with a phone's insets replays inside the same safe area: the HUD's places
// depend on it, so a replay without them would press beside the buttons.
TEST(RecordedRun, KeepsTheSafeAreaItWasPlayedIn) {
  testsupport::TempDir data, replayData;
  const std::string file = (data.path / "run.jsonl").string();
  {
    testsupport::DrivenGame game(
        {"--data-dir", (data.path / "d").string(), "--safe-area", "0,94,0,68", "--record", file, "--size", "780x1688"});
    game.Send({{"cmd", "step"}, {"frames", 5}});
    EXPECT_EQ(game.Close(), 0);
  }
  testsupport::DrivenGame replay({"--replay", file, "--replay-until", "5", "--data-dir", replayData.str()});
  // The replay's own report line comes first, so each line read answers the command before it.
  EXPECT_EQ(replay.Send({{"cmd", "safeArea"}})["frames"], 5);
  const Json safe = replay.Send({{"cmd", "time"}});
  EXPECT_EQ(safe["insets"]["top"], 94) << safe;
  EXPECT_EQ(safe["insets"]["bottom"], 68) << safe;
  EXPECT_EQ(safe["screen"], Json::array({780, 1688})) << safe;
  EXPECT_EQ(replay.Close(), 0);
}
