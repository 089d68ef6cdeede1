#pragma once
// Kill trials: the real game, played through the driver by the bot, is killed with SIGKILL at a
// seeded random command of play (at a random wall-clock delay into it, or right after its
// answer) and started again on the same data folder. Before each kill the trial reads what the
// game has stored (`prefs`); after the restart it checks through the driver that none of it is
// lost or reset: coins, stamina, the challenge unlocks, the skins owned and in use, the
// settings' switches, the consent and the tutorial records. The kills aim at the moments the
// game writes: coins credited while cars leave and at a level's end, stamina spent on a start,
// a challenge level unlocked, a skin bought or put in use, a switch flipped, the tutorial
// finished, the start-up itself, or anywhere in a mixed session.
//
// A kill in the middle of a command leaves that command's changes either stored or not, each
// group whole: a skin bought is paid for and owned, or neither. The restart must also be clean:
// no error line in the log (the store never needs its backup after a kill: a write replaces the
// file in one step), no write temporaries left in the data folder, and the game's own view
// (`state`, `audio`, the stamina panel) showing what was stored.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace e2e {

struct KillOptions {
  int trials = 24;
  uint64_t seed = 1;
  int perFolder = 8;     // trials on one data folder; then a fresh folder (a new player)
  bool verbose = false;  // one line per trial on standard output
};

struct KillReport {
  int trials = 0;                      // kills made and checked after a restart
  int inFlight = 0;                    // killed while a command ran (its answer not yet back)
  int betweenCommands = 0;             // killed with the game waiting for its next command
  int midWrite = 0;                    // the kill left a write's temporary behind: it landed inside a write
  int folders = 0;                     // fresh data folders (players)
  int restarts = 0;                    // starts on a folder a kill had left
  std::map<std::string, int> targets;  // what the kills aimed at
  std::map<std::string, int> checked;  // stored values checked after restarts, by kind
  /// Kills during a command after which a value it changed was back from the file: the kill
  /// came after that write and before the command's answer (by kind).
  std::map<std::string, int> keptChanges;
  std::vector<std::string> faults;  // anything lost or changed, a bad start, a stale temporary
  double seconds = 0;
};

/// Runs the trials; every fault names its trial, the kill's command and the values.
KillReport RunKillTrials(const KillOptions& options);
/// The figures, as scripts/soak prints them.
void PrintKillReport(const KillReport& report, std::FILE* out);

}  // namespace e2e
