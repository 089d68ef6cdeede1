#pragma once
// A player made of driver commands: it starts the real program, agrees to the consent, waits
// for the loading screen, presses the menu's buttons, plays parking levels and block boards to
// their win or lose screens, answers offers and videos, and finds its way back to the menu. It
// reads the game only through the driver (`state`, `levels`, `cars`, `block`, `widget`, ...)
// and decides its moves with the level tools' solvers on what it read, so the end-to-end plays,
// the monkey run and the soak run share one way of playing.
//
// It never stops a test by itself: what went wrong is kept in problems(), which the caller
// checks (gtest in the plays, a report in the soak program).

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "tests/support/DrivenGame.h"

namespace e2e {

using engine::Json;

enum class GameType { Main, Challenge, Sea, Block };
const char* TypeName(GameType type);

/// How a play should end.
enum class Goal {
  Win,        // clear every level of the game, taking the offers' videos on the way
  LoseMoves,  // spend the moves on swipes that keep the cars on the lot, decline the offers
  LoseTime,   // let the clock run out (game time sped up), decline the offers
};

enum class Outcome { Won, Lost, Stuck };

/// Thrown out of every bot call once a command hook has stopped the game (a kill trial):
/// whatever the bot was doing ends there.
struct GameStopped {};

/// Stands between the bot and the game: gets every command the bot sends, sends it on
/// (`game.Send`) and answers what came back. A kill trial times the commands there and stops the
/// game at one of them (it then throws GameStopped).
using CommandHook = std::function<Json(const Json& command, testsupport::DrivenGame& game)>;
const char* OutcomeName(Outcome outcome);

/// What one play did.
struct PlayReport {
  Outcome outcome = Outcome::Stuck;
  int levels = 0;    // levels (or block boards) played to their end
  int moves = 0;     // swipes, taps and drags on the board
  int videos = 0;    // videos watched for an offer, stamina or a revive
  int declined = 0;  // offers declined
  std::vector<std::string> levelNames;
};

/// Options of the program the bot starts.
struct GameOptions {
  std::string dataDir;
  uint64_t seed = 1;
  std::string utc = "2026-12-24T10:00:00Z";
  std::vector<std::string> extra;  // more arguments (--dev ...)
};

class PlayBot {
 public:
  explicit PlayBot(const GameOptions& options);
  PlayBot(const PlayBot&) = delete;
  PlayBot& operator=(const PlayBot&) = delete;

  // --- Talking to the game ------------------------------------------------------------------
  /// Sends a command; a failed answer is kept as a problem unless `mayFail`.
  Json Send(const Json& command, bool mayFail = false);
  Json State();
  /// `waitFor` with this condition; false on a time-out (not a problem by itself).
  bool Wait(Json condition, double timeout);
  /// Whether the widget {panel, name} is shown (false when there is no such widget).
  bool Shown(const std::string& panel, const std::string& name);
  /// Clicks {panel, name}; false (and a problem unless `mayFail`) when the click was refused.
  bool Click(const std::string& panel, const std::string& name, bool mayFail = false);
  /// The process id of the game (for its resident memory), or -1.
  int Pid() const { return game_->Pid(); }
  /// Resident memory of the game in KiB (VmRSS), or -1.
  long ResidentKiB() const;
  /// Whether the game still answers.
  bool Alive();
  /// Closes the game's input and answers its exit status.
  int Close() { return game_->Close(); }
  /// Sets (or with nullptr removes) the hook that every command goes through.
  void SetCommandHook(CommandHook hook) { hook_ = std::move(hook); }

  // --- Playing --------------------------------------------------------------------------------
  /// From the first frame to the menu: the consent (agreed if it shows), the loading screen.
  bool Boot();
  /// Presses the menu's button for `type` (for a challenge, then level `challenge` of the list)
  /// and waits until the game has started; takes the stamina video when the panel asks for it.
  bool StartFromMenu(GameType type, int challenge = 0);
  /// Plays the started game until its win or lose screen shows.
  PlayReport Play(GameType type, Goal goal);
  /// From a win or lose screen, or from play, back to the menu as a player does (the screens'
  /// home buttons, or the settings panel's exit); answers whether the menu shows.
  bool ReturnToMenu();
  /// The screen's next-level button when it shows (a challenge with a next level, block board 0).
  bool NextFromWinScreen();

  /// Waits (up to `seconds` of game time) until the parking level's cars stand and the board
  /// takes drags.
  bool WaitForParkingBoard(double seconds);

  /// One good move in whatever game runs (the type from the state), as Play makes it: a swipe,
  /// a block move, an offer taken; a video over the board is watched first. False when the
  /// board takes no move now.
  bool PlayOneMove();

  /// Answers whatever covers the game and needs an answer so that play can go on: a stand-in
  /// video (watched), the lack-of-stamina panel (its video), the block guide (closed). Answers
  /// whether it did anything; counts the videos it watched into `videos`.
  bool AnswerInterruptions(int* videos = nullptr);

  bool WinShown();
  bool LoseShown();
  bool MenuShown();
  /// The menu shows and nothing covers it (no panel, offer, screen or video).
  bool MenuOpen();

  /// Error-level log lines since the last call (the driver's `logs`).
  std::vector<std::string> ErrorLines();

  const std::vector<std::string>& problems() const { return problems_; }
  void Problem(const std::string& what);

 private:
  bool PlayParkingTurn(GameType type, Goal goal, PlayReport& report, int& stalls);
  bool PlayBlockTurn(Goal goal, PlayReport& report, int& stalls);
  void AnswerOffer(const std::string& panel, const std::string& button, bool take, PlayReport& report);
  bool ParkingBoardReady(const Json& state);
  Json LevelFor(GameType type, const Json& state);
  void Swipe(const Json& car, const std::string& direction);
  void WaitForClearLane(const Json& car, bool alongX, int worldSign);

  Json Raw(const Json& command);

  std::unique_ptr<testsupport::DrivenGame> game_;
  CommandHook hook_;
  std::unique_ptr<std::ofstream> log_;
  std::vector<std::string> problems_;
  std::string cachedLevelName_;
  Json cachedLevel_;
};

}  // namespace e2e
