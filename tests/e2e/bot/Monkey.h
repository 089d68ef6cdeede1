#pragma once
// The monkey: a seeded player that does random things to the real game through the driver.
// It taps and drags anywhere (and on cars), clicks whatever button shows, answers stand-in
// videos in every way a phone can (watched, closed early, failed, an error, answered twice),
// sends stray answers, loses and regains focus, lets time run fast, and now and then makes a
// good move so that levels do end. It runs in episodes: each starts from the menu and heads for
// one screen (a game type, an offer, the results, the lucky box, settings, the store, the
// challenge list, ...), then acts at random. Going back to the menu at every episode's start is
// itself the check that no state is stuck.
//
// The same seed, frames and game give the same run: a failure names its seed and its last
// actions, and is replayed by running that seed again.

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/bot/PlayBot.h"

namespace e2e {

struct MonkeyReport {
  uint64_t seed = 0;
  long frames = 0;  // game frames run
  int actions = 0;  // random actions (the steering to each episode's screen not counted)
  int episodes = 0;
  std::map<std::string, int> actionCounts;
  std::set<std::string> screens;  // screens seen during the run
  /// Error-level log lines, each with the number of the action after which it came.
  std::vector<std::string> errors;
  /// The last actions, for a report.
  std::vector<std::string> trail;
  bool menuAtEnd = false;
};

class Monkey {
 public:
  /// Plays on `bot`'s game, which has booted to the menu.
  Monkey(PlayBot& bot, uint64_t seed);
  /// Acts until `frames` game frames have run; then goes back to the menu and starts a main
  /// game as the last check. Runs may follow each other: the report adds them up.
  MonkeyReport Run(long frames);

 private:
  struct Button {
    std::string panel, name;
  };
  void LoadButtons();
  void Steer(const std::string& target);
  void Act();
  void AnswerVideo();
  bool ClickSomething();
  void Note(const std::string& what);
  void Look();
  long Frame();
  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  PlayBot& bot_;
  std::mt19937_64 rng_;
  std::vector<Button> buttons_;
  std::vector<std::string> targets_;  // the episodes' screens, in this seed's order
  MonkeyReport report_;
  std::string episodeTarget_;
  long lastFrame_ = 0;
};

}  // namespace e2e
