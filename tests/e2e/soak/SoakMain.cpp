// The long runs of the real game through the driver (scripts/soak starts them):
//
//   parking_soak monkey [--seed S] [--frames N]   the monkey for N frames from a fresh start
//   parking_soak levels [--seed S] [--count N]    the bot plays N levels in a row, every game type
//                                                 in turn, taking videos when stamina runs out
//   parking_soak kills [--seed S] [--count N]     N kill trials (tests/e2e/kill/KillTrials.h): the
//                                                 game killed during play and started again
//
// Each prints its figures (frames, actions, levels, videos, the program's resident memory after
// warm-up, at its highest and at the end) and ends with status 1 when the game crashed, logged
// an error, got stuck, or the bot found a fault. The monkey and level runs are recorded
// (--record): a run with faults keeps its recording and names it; a clean one is replayed from
// it and compared (--check-replay 1; the monkey's default) and the file removed.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/bot/Monkey.h"
#include "tests/e2e/bot/PlayBot.h"
#include "tests/e2e/bot/Replays.h"
#include "tests/e2e/kill/KillTrials.h"
#include "tests/support/TestSupport.h"

namespace {

struct Args {
  std::string mode;
  uint64_t seed = 1;
  long frames = 100000;
  int count = 500;
  int checkReplay = -1;  // replay a clean run and compare its end (-1: the monkey does, the level run not)
};

bool Parse(int argc, char** argv, Args& a) {
  if (argc < 2) return false;
  a.mode = argv[1];
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string k = argv[i];
    char* end = nullptr;
    const long long v = std::strtoll(argv[i + 1], &end, 10);
    if (*end || v < 0) return false;
    if (k == "--seed")
      a.seed = static_cast<uint64_t>(v);
    else if (k == "--frames")
      a.frames = static_cast<long>(v);
    else if (k == "--count")
      a.count = static_cast<int>(v);
    else if (k == "--check-replay")
      a.checkReplay = v != 0 ? 1 : 0;
    else
      return false;
  }
  return (a.mode == "monkey" || a.mode == "levels" || a.mode == "kills") && argc % 2 == 0;
}

/// Resident memory samples of the game program.
struct Memory {
  long warm = -1, peak = -1, last = -1;
  void Sample(long kib, bool warmedUp) {
    if (kib < 0) return;
    if (warmedUp && warm < 0) warm = kib;
    peak = std::max(peak, kib);
    last = kib;
  }
  void Print() const {
    std::printf("resident memory: %ld KiB after warm-up, %ld KiB at most, %ld KiB at the end", warm, peak, last);
    if (warm > 0)
      std::printf(" (%+.1f %% from warm-up to the end)", 100.0 * (double(last) - double(warm)) / double(warm));
    std::printf("\n");
  }
};

// Every run is recorded (--record); the file is kept when the run found a fault, so that the
// fault can be replayed and turned into a test.
// A clean run can also be replayed from its recording (--check-replay 1), which must end in
// the same state record and the same data files: a long check that play is deterministic.
int Finish(e2e::PlayBot& bot, std::vector<std::string> faults, const std::string& recording, bool checkReplay,
           const std::string& dataDir) {
  for (const std::string& e : bot.ErrorLines()) faults.push_back("log: " + e);
  for (const std::string& p : bot.problems()) faults.push_back("bot: " + p);
  const int status = bot.Close();
  if (status != 0) faults.push_back("the game ended with status " + std::to_string(status));
  if (faults.empty() && checkReplay) {
    testsupport::TempDir replayed;
    const auto t0 = std::chrono::steady_clock::now();
    const e2e::ReplayOutcome r = e2e::Replay(recording, replayed.str(), {}, 3600);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("replay: %lld frames in %.1f s, %s\n", static_cast<long long>(r.report.value("frames", 0LL)), seconds,
                r.report["same"] == true ? "the same end" : "ANOTHER END");
    if (r.status != 0 || r.report["same"] != true)
      faults.push_back("the replay of the recording exited " + std::to_string(r.status) + ", same " +
                       r.report.value("same", engine::Json()).dump() + ": " +
                       r.report.value("diverged", engine::Json::array()).dump());
    if (e2e::FolderFiles(dataDir) != e2e::FolderFiles(replayed.str()))
      faults.push_back("the replay's data files differ from the run's");
  }
  for (const std::string& f : faults) std::printf("FAULT %s\n", f.c_str());
  std::printf("%s\n", faults.empty() ? "clean: no crash, no error, nothing stuck" : "FAULTS FOUND");
  std::error_code ec;
  if (faults.empty())
    std::filesystem::remove(recording, ec);
  else
    std::printf("the run is recorded in %s (parking --replay %s)\n", recording.c_str(), recording.c_str());
  return faults.empty() ? 0 : 1;
}

int RunMonkey(const Args& a) {
  testsupport::TempDir data;
  const std::string recording = e2e::RecordingPath("soak-" + a.mode + "-seed-" + std::to_string(a.seed));
  e2e::PlayBot bot({data.str(), a.seed, "2026-12-24T10:00:00Z", {"--dev", "VideoSeconds=1", "--record", recording}});
  if (!bot.Boot()) return Finish(bot, {"the game did not boot"}, recording, false, data.str());
  e2e::Monkey monkey(bot, a.seed);
  Memory memory;
  const auto t0 = std::chrono::steady_clock::now();
  // In slices of 5000 frames (each ends back in the menu with a game started), sampling the
  // memory after each; the first slice is the warm-up.
  e2e::MonkeyReport r;
  for (long done = 0; done < a.frames && bot.Alive();) {
    const long slice = std::min(5000L, a.frames - done);
    r = monkey.Run(slice);
    done = r.frames;
    memory.Sample(bot.ResidentKiB(), true);
    if (!r.menuAtEnd) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("monkey seed %llu: %ld frames, %d actions, %d episodes in %.1f s\n",
              static_cast<unsigned long long>(a.seed), r.frames, r.actions, r.episodes, seconds);
  std::printf("actions:");
  for (const auto& [name, n] : r.actionCounts) std::printf(" %s %d", name.c_str(), n);
  std::printf("\nscreens:");
  for (const std::string& s : r.screens) std::printf(" %s", s.c_str());
  std::printf("\n");
  memory.Print();
  std::vector<std::string> faults = r.errors;
  if (!r.menuAtEnd) {
    faults.push_back("the menu could not be reached at the end; last actions:");
    for (const std::string& t : r.trail) faults.push_back("  " + t);
  }
  return Finish(bot, faults, recording, a.checkReplay != 0, data.str());
}

int RunLevels(const Args& a) {
  testsupport::TempDir data;
  const std::string recording = e2e::RecordingPath("soak-" + a.mode + "-seed-" + std::to_string(a.seed));
  e2e::PlayBot bot({data.str(), a.seed, "2026-12-24T10:00:00Z", {"--dev", "VideoSeconds=1", "--record", recording}});
  if (!bot.Boot()) return Finish(bot, {"the game did not boot"}, recording, false, data.str());
  Memory memory;
  const auto t0 = std::chrono::steady_clock::now();
  int levels = 0, games = 0, moves = 0, videos = 0;
  int perType[4] = {0, 0, 0, 0};
  std::vector<std::string> faults;
  const e2e::GameType order[] = {e2e::GameType::Main, e2e::GameType::Challenge, e2e::GameType::Sea,
                                 e2e::GameType::Block};
  for (int round = 0; levels < a.count && faults.empty(); ++round) {
    const e2e::GameType type = order[round % 4];
    // Challenges: the first open levels of the list's first page, in turn.
    const int unlocked = bot.State()["Unlock_ChallengeLevelId"].get<int>();
    const int challenge = (round / 4) % (1 + std::min(unlocked, 5));
    if (!bot.StartFromMenu(type, challenge)) break;
    for (int more = 0; more < 3; ++more) {
      const e2e::PlayReport play = bot.Play(type, e2e::Goal::Win);
      ++games;
      levels += play.levels;
      perType[static_cast<int>(type)] += play.levels;
      moves += play.moves;
      videos += play.videos;
      if (play.outcome != e2e::Outcome::Won) {
        faults.push_back(std::string("a ") + e2e::TypeName(type) + " game ended " + e2e::OutcomeName(play.outcome));
        break;
      }
      // A won challenge with a next level goes on to it, as a player would.
      if (type != e2e::GameType::Challenge || levels >= a.count || !bot.NextFromWinScreen()) break;
      bot.Send({{"cmd", "advance"}, {"seconds", 1}});
    }
    if (!bot.ReturnToMenu()) break;
    memory.Sample(bot.ResidentKiB(), levels >= 40);
    if (round % 8 == 7)
      std::printf("  %d levels, %d games, %ld KiB\n", levels, games, bot.ResidentKiB()), std::fflush(stdout);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("levels: %d in %d games (main %d, challenge %d, sea %d, block boards %d), %d moves, %d videos, %.1f s\n",
              levels, games, perType[0], perType[1], perType[2], perType[3], moves, videos, seconds);
  memory.Print();
  if (levels < a.count) faults.push_back("stopped after " + std::to_string(levels) + " levels");
  return Finish(bot, faults, recording, a.checkReplay == 1, data.str());
}

int RunKills(const Args& a) {
  e2e::KillOptions options;
  options.trials = a.count;
  options.seed = a.seed;
  options.verbose = std::getenv("PARKING_KILL_TRACE") != nullptr;
  const e2e::KillReport report = e2e::RunKillTrials(options);
  e2e::PrintKillReport(report, stdout);
  return report.faults.empty() && report.trials == a.count ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!Parse(argc, argv, a)) {
    std::fprintf(stderr,
                 "usage: parking_soak monkey [--seed S] [--frames N] [--check-replay 0|1]\n"
                 "       parking_soak levels [--seed S] [--count N] [--check-replay 0|1]\n"
                 "       parking_soak kills [--seed S] [--count N]\n");
    return 2;
  }
  if (a.mode == "kills") return RunKills(a);
  return a.mode == "monkey" ? RunMonkey(a) : RunLevels(a);
}
