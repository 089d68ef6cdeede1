/*
 * Plays the game through the driver's JSON commands, as a person who sees the screen would.
 * Commands go through Raw, which serves the hook and the log; Send adds a recorded problem when an
 * answer is not ok. Boot has to bring up the menu before StartFromMenu can start a game, and Play
 * then repeats turns until a result screen shows or its limits are reached. A turn rebuilds the
 * board from the driver's answer, asks a solver for a plan and plays only its first move, so the
 * next turn plans from what really happened. ReturnToMenu closes whatever is open on the way back.
 */
#include "tests/e2e/bot/PlayBot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/level/tools/BlockSolver.h"
#include "game/level/tools/LevelSolver.h"

namespace e2e {

namespace {

/// Cells across and along of a kind such as "Movable3x5" or "RoadCone2x2".
bool KindSize(const std::string& kind, int& across, int& along) {
  // The last 'x' is the separator, so an 'x' earlier in the name does no harm. In "Movable3x5" it
  // is at 8, the digits before it begin at 7, and the result is 3 across and 5 along.
  size_t cross = kind.rfind('x');
  if (cross == std::string::npos || cross + 1 >= kind.size()) return false;
  size_t digits = cross;
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(kind[digits - 1]))) --digits;
  if (digits == cross) return false;
  across = std::stoi(kind.substr(digits, cross - digits));
  along = std::stoi(kind.substr(cross + 1));
  return across > 0 && along > 0;
}

// The second modulo lifts negative angles into 0 to 179: -90 becomes 90 and counts as along x,
// while 180 and -180 become 0 and do not.
bool AlongX(int angle) { return ((angle % 180) + 180) % 180 != 0; }

// Accepts up to 0.05 off a whole number: 2.97 gives 3, 2.9 is refused and leaves `out` as it was.
bool Whole(double v, int& out) {
  double r = std::round(v);
  if (std::fabs(v - r) > 0.05) return false;
  out = static_cast<int>(r);
  return true;
}

/// The grid rectangle (corner, extent) of an element of `kind` centred on world (x, z).
bool GridRect(const Json& kind, const Json& angle, double x, double z, double depth, int& x0, int& y0, int& w, int& h) {
  int across = 0, along = 0;
  if (!kind.is_string() || !KindSize(kind.get<std::string>(), across, along)) return false;
  const bool alongX = AlongX(angle.get<int>());
  w = alongX ? along : across;
  h = alongX ? across : along;
  // Grid rows run against world z, hence depth - z. A "Movable3x5" at 90 degrees is 5 wide and 3
  // high; centred on x 4.5, z 6.5 in a depth of 20 its corner is (2, 12).
  return Whole(x - w / 2.0, x0) && Whole(depth - z - h / 2.0, y0);
}

game::BlockBoard BlockFromKey(const Json& b) {
  const int w = b["size"][0], h = b["size"][1];
  const std::string key = b["key"];
  game::BlockBoard board(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The key lists the cells row by row. A dot is an empty cell and becomes -1, 'A' becomes 0,
      // 'C' becomes 2.
      char c = key[static_cast<size_t>(y * w + x)];
      board.Set(x, y, c == '.' ? -1 : c - 'A');
    }
  return board;
}

// Relies on the cells standing in the same row order as the key, empty ones included, because a
// drag's landing cell is looked up here too.
Json CellScreen(const Json& b, int x, int y) {
  const int w = b["size"][0];
  return b["cells"][static_cast<size_t>(y * w + x)]["screen"];
}

// Anything absent reads as false, so the optional parts of an answer can be tested directly. The
// contains check must come first: indexing a const Json needs the key to exist.
bool Flag(const Json& j, const char* key) { return j.is_object() && j.contains(key) && j[key] == true; }

}  // namespace

// These words are more than labels: they are sent as the level type to the driver and compared
// with the state's levelType, so their spelling has to match the game's.
const char* TypeName(GameType type) {
  switch (type) {
    case GameType::Main:
      return "main";
    case GameType::Challenge:
      return "challenge";
    case GameType::Sea:
      return "sea";
    case GameType::Block:
      return "block";
  }
  return "?";
}

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Won:
      return "won";
    case Outcome::Lost:
      return "lost";
    case Outcome::Stuck:
      return "stuck";
  }
  return "?";
}

PlayBot::PlayBot(const GameOptions& o) {
  std::vector<std::string> args = {"--data-dir", o.dataDir, "--seed", std::to_string(o.seed), "--utc", o.utc};
  args.insert(args.end(), o.extra.begin(), o.extra.end());
  // PARKING_BOT_RECORD=DIR records every game a bot plays (DIR/run-N.jsonl, for --replay), unless
  // the caller records it itself.
  if (const char* dir = std::getenv("PARKING_BOT_RECORD");
      dir && *dir && std::find(args.begin(), args.end(), "--record") == args.end()) {
    // Shared by the bots of this process, so each gets a file of its own; the count begins again
    // at 1 in a new process.
    static int runs = 0;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    args.insert(args.end(), {"--record", std::string(dir) + "/run-" + std::to_string(++runs) + ".jsonl"});
  }
  game_ = std::make_unique<testsupport::DrivenGame>(args);
}

// Drops only a repeat of the line just before and keeps at most 50. An open log gets every line,
// repeats included.
void PlayBot::Problem(const std::string& what) {
  if (log_) *log_ << "#! " << what << "\n";
  // A broken pipe would repeat the same line for every command that follows.
  if (problems_.size() < 50 && (problems_.empty() || problems_.back() != what)) problems_.push_back(what);
}

Json PlayBot::Raw(const Json& command) {
  // A hook takes the place of the plain send: it is handed the game and its return value is used
  // as the answer.
  Json r = hook_ ? hook_(command, *game_) : game_->Send(command);
  // PARKING_BOT_LOG=FILE keeps every command and its answer: a run to replay line by line.
  if (const char* path = std::getenv("PARKING_BOT_LOG")) {
    // Opened at the first logged command and kept open. Answers and problems start with '#', which
    // sets them apart from the commands.
    if (!log_) log_ = std::make_unique<std::ofstream>(path);
    *log_ << command.dump() << "\n#> " << r.dump() << "\n";
  }
  return r;
}

// The answer is returned even when it is a failure, so callers still have to check it. One without
// an "ok" field counts as failed.
Json PlayBot::Send(const Json& command, bool mayFail) {
  Json r = Raw(command);
  if (!mayFail && r["ok"] != true) Problem(command.dump() + " -> " + r.dump().substr(0, 400));
  return r;
}

// A failed query gives an empty object, on which comparisons such as s["isGameStage"] == true are
// simply false.
Json PlayBot::State() {
  Json r = Send({{"cmd", "state"}});
  return r.contains("state") ? r["state"] : Json::object();
}

// Running into the timeout is an ordinary false and records no problem; the caller decides whether
// it matters.
bool PlayBot::Wait(Json condition, double timeout) {
  condition["cmd"] = "waitFor";
  condition["timeout"] = timeout;
  return Raw(condition)["ok"] == true;
}

// Uses Raw because a widget that does not exist is a normal answer here, not a problem to record.
bool PlayBot::Shown(const std::string& panel, const std::string& name) {
  Json r = Raw({{"cmd", "widget"}, {"panel", panel}, {"name", name}});
  return r["ok"] == true && r["shown"] == true;
}

bool PlayBot::Click(const std::string& panel, const std::string& name, bool mayFail) {
  return Send({{"cmd", "click"}, {"widget", {{"panel", panel}, {"name", name}}}}, mayFail)["ok"] == true;
}

long PlayBot::ResidentKiB() const {
  if (Pid() <= 0) return -1;
  std::ifstream in("/proc/" + std::to_string(Pid()) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

bool PlayBot::Alive() { return Raw({{"cmd", "time"}})["ok"] == true; }

std::vector<std::string> PlayBot::ErrorLines() {
  std::vector<std::string> out;
  // May fail quietly: a game that no longer answers yields an empty list.
  Json r = Send({{"cmd", "logs"}, {"level", "error"}}, true);
  if (r.contains("lines"))
    for (const Json& l : r["lines"]) out.push_back(l["level"].get<std::string>() + ": " + l["text"].get<std::string>());
  return out;
}

// Either button will do, as the win screen can offer the next level without the way home.
bool PlayBot::WinShown() { return Shown("WinGameUI", "ReturnHomeButton_N") || Shown("WinGameUI", "NextLvButton_N"); }
bool PlayBot::LoseShown() { return Shown("LoseGameUI", "LoseGameMain_N"); }
// Tells that the menu is there, not that it is uncovered; MenuOpen checks that as well.
bool PlayBot::MenuShown() { return Shown("GameUI", "MainPlayButton") && State()["stage"] == "menu"; }

// Needed once before any game is started. On false the reason has been recorded, and the menu must
// not be relied on.
bool PlayBot::Boot() {
  Send({{"cmd", "step"}, {"frames", 2}});
  if (Shown("Yinsi", "AgreeButton")) Send({{"cmd", "click"}, {"widget", "AgreeButton"}});
  if (!Wait({{"state", "StartStage"}, {"value", true}}, 15)) {
    Problem("the loading screen never handed over to the menu");
    return false;
  }
  if (!Wait({{"widget", {{"panel", "GameUI"}, {"name", "MainPlayButton"}}}}, 10)) {
    Problem("the menu's play button never showed");
    return false;
  }
  // The camera's opening move ends with the start panel's intro, which makes the menu
  // touchable (the shop takes presses only from then on).
  Send({{"cmd", "advance"}, {"seconds", 4}});
  return true;
}

// Deals with at most one interruption per call and returns true if there was one, so that the
// caller looks at the screen afresh. The video comes first because it takes the presses meant for
// what lies under it. `videos` may be null when nobody counts.
bool PlayBot::AnswerInterruptions(int* videos) {
  if (Shown("StandInVideo", "Close_N")) {
    // Watched to the end: the stand-in counts its seconds down and answers by itself.
    if (!Wait({{"gone", "StandInVideo"}}, 15)) Problem("a stand-in video never ended");
    Send({{"cmd", "step"}, {"frames", 2}});
    if (videos) ++*videos;
    return true;
  }
  if (Shown("LackOfStrengthPanel", "GetStrengthByADButton_N")) {
    Send({{"cmd", "advance"}, {"seconds", 0.6}});  // the panel slides in
    Click("LackOfStrengthPanel", "GetStrengthByADButton_N");
    // Pressing the button has opened a video; the game goes on once that has ended.
    Wait({{"gone", "StandInVideo"}}, 15);
    Send({{"cmd", "step"}, {"frames", 2}});
    if (videos) ++*videos;
    return true;
  }
  // Allowed to fail, since this is also asked when no block board is up; Flag then reads false.
  Json b = Send({{"cmd", "block"}}, true);
  if (Flag(b, "board") && Flag(b["hud"], "guide")) {
    // The first block game opens the guide by itself: the player reads it and closes it.
    Send({{"cmd", "waitBlock"}, {"timeout", 5}}, true);
    Send({{"cmd", "advance"}, {"seconds", 0.6}});
    Click("BlockModelPanel", "GuideCloseBtn_N");
    Send({{"cmd", "waitBlock"}, {"timeout", 5}}, true);
    return true;
  }
  return false;
}

// `challenge` counts from zero, so 0 means the button Level1. Up to four attempts are made, each
// pressing the button and then watching for the game to begin. Nothing has started when it returns
// false, and the reason is recorded.
bool PlayBot::StartFromMenu(GameType type, int challenge) {
  if (!MenuOpen()) {
    Problem(std::string("the menu does not show to start a ") + TypeName(type) + " game");
    return false;
  }
  // Right after a return the menu shows while the board is still being cleared: the board's
  // touch layer takes the press, or the menu ignores it. A player presses again.
  auto press = [&](const std::string& panel, const std::string& name) {
    // Twenty tries a quarter of a second apart give the board five seconds to clear. Refused
    // presses are not recorded one by one, only the final failure.
    for (int i = 0; i < 20; ++i) {
      if (Click(panel, name, true)) return true;
      Send({{"cmd", "advance"}, {"seconds", 0.25}});
    }
    Problem("the menu's " + name + " never took a press");
    return false;
  };
  // Block mode is recognised by its board and its HUD, the other types by the stage and level type
  // in the state.
  auto started = [&] {
    if (type == GameType::Block) {
      Json b = Send({{"cmd", "block"}}, true);
      return Flag(b, "board") && Flag(b["hud"], "shown");
    }
    Json s = State();
    return s["isGameStage"] == true && s["levelType"] == TypeName(type);
  };
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (attempt > 0) Send({{"cmd", "advance"}, {"seconds", 1}});
    // An attempt that failed halfway may have left the challenge list or another panel open.
    if (!MenuOpen()) ReturnToMenu();
    bool pressed = false;
    switch (type) {
      case GameType::Main:
        pressed = press("GameUI", "MainPlayButton");
        break;
      case GameType::Sea:
        pressed = press("GameUI", "SeaLvButton");
        break;
      case GameType::Block:
        pressed = press("GameUI", "BlockLvButton");
        break;
      case GameType::Challenge: {
        if (!press("GameUI", "ChallengeButton")) return false;
        const std::string button = "Level" + std::to_string(challenge + 1);
        // This continue belongs to the attempt loop, not to the switch, so the next attempt begins
        // again at the menu.
        if (!Wait({{"widget", {{"panel", "ChallengeUI"}, {"name", button}}}}, 2)) continue;  // press again
        Send({{"cmd", "advance"}, {"seconds", 0.6}});                                        // the list's fade-in
        // The list may open on another page: swipe it towards the level's button.
        for (int page = 0; page < 6; ++page) {
          Json w = Send({{"cmd", "widget"}, {"panel", "ChallengeUI"}, {"name", button}}, true);
          if (!w["center"].is_array()) break;
          const double x = w["center"][0], y = w["center"][1];
          // The screen is 450 wide. A button at x = 700 is on a later page and the finger goes
          // from 390 to 60; one at -100 needs the opposite swipe. After six swipes the press is
          // tried anyway.
          if (x >= 0 && x <= 450) break;
          Send({{"cmd", "drag"}, {"from", {x < 0 ? 60 : 390, y}}, {"to", {x < 0 ? 390 : 60, y}}, {"frames", 10}});
          Send({{"cmd", "advance"}, {"seconds", 0.8}});
        }
        pressed = press("ChallengeUI", button);
        break;
      }
    }
    // press has already recorded the problem.
    if (!pressed) return false;
    // The sea start waits a little; the stamina panel may ask for a video first.
    for (int i = 0; i < 60; ++i) {
      // An answered interruption uses up a round without stepping, and the check for a started
      // game follows in the next one.
      if (AnswerInterruptions()) continue;
      if (started()) return true;
      Send({{"cmd", "step"}, {"frames", 6}});
    }
  }
  Problem(std::string("a ") + TypeName(type) + " game did not start from the menu");
  return false;
}

// Result screens are looked for before anything else, then interruptions, and only then a turn is
// played, since a turn needs an uncovered board. Two limits end a game that leads nowhere: 3000
// turns in all, or 400 stalled turns with no acted one between them. The turn methods raise
// `stalls` themselves, and an acted turn sets it back to 0.
PlayReport PlayBot::Play(GameType type, Goal goal) {
  PlayReport report;
  int stalls = 0;
  std::string lastLevel;
  for (int turn = 0; turn < 3000 && stalls < 400; ++turn) {
    if (WinShown()) {
      report.outcome = Outcome::Won;
      break;
    }
    if (LoseShown()) {
      report.outcome = Outcome::Lost;
      break;
    }
    if (AnswerInterruptions(&report.videos)) continue;
    // Levels as they come: the level's name for parking, the board number for block mode.
    std::string now;
    if (type == GameType::Block) {
      Json b = Send({{"cmd", "block"}}, true);
      if (Flag(b, "board")) now = "block-" + std::to_string(b["LevelID"].get<int>());
    } else {
      Json s = State();
      if (s["isGameStage"] == true && s["level"].is_object()) now = s["level"]["name"];
    }
    // Added only when the name changes, so the many turns on one level count it once. An empty
    // name, between two levels, is passed over.
    if (!now.empty() && now != lastLevel) {
      report.levelNames.push_back(now);
      lastLevel = now;
    }
    bool acted =
        type == GameType::Block ? PlayBlockTurn(goal, report, stalls) : PlayParkingTurn(type, goal, report, stalls);
    if (acted) stalls = 0;
  }
  report.levels = static_cast<int>(report.levelNames.size());
  if (report.outcome == Outcome::Stuck)
    Problem(std::string("a ") + TypeName(type) +
            " game reached neither its win nor its lose screen: " + State().dump().substr(0, 600));
  // Whichever way the loop ended, the next caller gets normal speed.
  Send({{"cmd", "timeScale"}, {"value", 1}});
  return report;
}

bool PlayBot::WaitForParkingBoard(double seconds) {
  // Takes 6 frames as a tenth of a second: 3 seconds are 30 checks with 180 frames between them.
  for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
    if (ParkingBoardReady(State())) return true;
    Send({{"cmd", "step"}, {"frames", 6}});
  }
  return false;
}

// Plays a single turn with the aim of winning, so an open offer is accepted. The mode is read from
// the state because the caller need not know it. The report and the stall count are local and
// dropped; true means that a move was made or an offer answered.
bool PlayBot::PlayOneMove() {
  // A video over the board (asked for by anything) takes every press until it ends, an offer
  // opened under it included: a player watches it first.
  if (Shown("StandInVideo", "Close_N")) {
    if (!Wait({{"gone", "StandInVideo"}}, 15)) Problem("a stand-in video never ended");
    Send({{"cmd", "step"}, {"frames", 2}});
  }
  Json s = State();
  PlayReport report;
  int stalls = 0;
  if (s["levelType"] == "block") return PlayBlockTurn(Goal::Win, report, stalls);
  if (s["isGameStage"] != true) return false;
  for (GameType t : {GameType::Main, GameType::Challenge, GameType::Sea})
    if (s["levelType"] == TypeName(t)) return PlayParkingTurn(t, Goal::Win, report, stalls);
  return false;
}

// Ready means that the clock runs, touch is on and each parked car stands still and takes drags.
// Reading the positions any earlier could give the solver a lot that is still changing.
bool PlayBot::ParkingBoardReady(const Json& s) {
  if (s["isGameStage"] != true || s["isActiveTimeCountDown"] != true) return false;
  Json touch = Send({{"cmd", "get"}, {"object", "TouchHandler"}, {"component", "UITouchHandler"}}, true);
  if (!touch.contains("fields") || touch["fields"]["isActive"] != true) return false;
  Json cars = Send({{"cmd", "cars"}})["cars"];
  if (!cars.is_array() || cars.empty()) return false;
  Json drag = Send({{"cmd", "tutorial"}}, true)["drag"];
  for (const Json& c : cars) {
    // Cars that are leaving do not hold up the turn.
    const bool parked = c["stage"] == "WAITING" && c["IsFinishing"] == false;
    if (!parked) continue;
    // Tested before the tutorial exception, so a car in motion delays the turn during the tutorial
    // too.
    if (c["isMoving"] == true) return false;
    // During the drag-car tutorial only the tutorial's car takes drags.
    if (Flag(drag, "running") && c["name"] != drag["car"]) continue;
    if (c["isActive"] != true) return false;
  }
  return true;
}

Json PlayBot::LevelFor(GameType type, const Json& s) {
  const std::string name = s["level"]["name"];
  // The cache holds one level, found again by name, so the driver is asked once per level and not
  // on every turn.
  if (name == cachedLevelName_) return cachedLevel_;
  Json r = Send({{"cmd", "levels"}, {"type", TypeName(type)}, {"index", s["CurrentLevelId"]}}, true);
  // The index alone is not trusted to match: a plan made for another lot would send cars the wrong
  // way. On a mismatch the result is null, which PlayParkingTurn treats as a stall.
  if (r["ok"] != true || r["level"]["name"] != name) {
    Problem("the driver's level " + std::string(TypeName(type)) + " " + s["CurrentLevelId"].dump() +
            " is not the level on the board (" + name + "): " + r.dump().substr(0, 200));
    return Json();
  }
  cachedLevelName_ = name;
  cachedLevel_ = r["level"];
  return cachedLevel_;
}

void PlayBot::Swipe(const Json& car, const std::string& direction) {
  if (std::getenv("PARKING_BOT_TRACE"))
    std::fprintf(stderr, "bot: swipe %s %s at frame %s\n", car["name"].get<std::string>().c_str(), direction.c_str(),
                 Send({{"cmd", "time"}})["frame"].dump().c_str());
  const double x = car["screen"][0], y = car["screen"][1];
  // Screen y grows upwards here, so "Top" adds 120 and "Down" takes it away. The drag starts on
  // the car's own screen point.
  const double dx = direction == "Right" ? 120 : direction == "Left" ? -120 : 0;
  const double dy = direction == "Top" ? 120 : direction == "Down" ? -120 : 0;
  Send({{"cmd", "drag"}, {"from", {x, y}}, {"to", {x + dx, y + dy}}, {"frames", 4}});
  // Waits for the cars to come to rest; running out of time is left to the next turn's ready
  // check.
  Send({{"cmd", "waitCars"}, {"timeout", 30}}, true);
}

// Holds a swipe back while a walker is near the car's way. It gives up after 40 rounds of half a
// second and lets the swipe go ahead.
void PlayBot::WaitForClearLane(const Json& car, bool alongX, int worldSign) {
  const double cx = car["position"][0], cz = car["position"][2];
  for (int i = 0; i < 40; ++i) {
    bool blocked = false;
    // Held in a variable because the loop below refers into it; looping over a member of the
    // temporary answer could leave a dangling reference.
    const Json answer = Send({{"cmd", "cars"}});
    for (const Json& w : answer["walkers"]) {
      const double wx = w["position"][0], wz = w["position"][2];
      const double across = alongX ? std::abs(wz - cz) : std::abs(wx - cx);
      // The sign turns the distance into "in front of the car". For a car at x = 10 driving
      // towards -x, a walker at 4 is 6 ahead and blocks if it is less than 6 to the side; one at
      // 20 is at -10, more than 8 behind, and does not.
      const double ahead = (alongX ? wx - cx : wz - cz) * worldSign;
      blocked = blocked || (across < 6.0 && ahead > -8.0);
    }
    if (!blocked) return;
    Send({{"cmd", "advance"}, {"seconds", 0.5}});
  }
}

// Takes an offer (its video watched to the end) or declines it, and counts which.
void PlayBot::AnswerOffer(const std::string& panel, const std::string& button, bool take, PlayReport& report) {
  Click(panel, button);
  if (take) {
    ++report.videos;
    Wait({{"gone", "StandInVideo"}}, 15);
  } else {
    ++report.declined;
  }
  Send({{"cmd", "step"}, {"frames", 2}});
}

// Does one thing per call: answers an offer, lets the clock run out or swipes one car, and then
// returns true. The paths that return false raise `stalls` and run 6 frames, so that game time
// passes before Play tries again.
bool PlayBot::PlayParkingTurn(GameType type, Goal goal, PlayReport& report, int& stalls) {
  // An offer over the board: more moves or more time for a video.
  Json props = Send({{"cmd", "props"}}, true)["props"];
  if (props.is_array() && props.size() > 2) {
    for (int k : {0, 2}) {
      if (props[static_cast<size_t>(k)]["offerOpen"] != true) continue;
      Send({{"cmd", "advance"}, {"seconds", 0.2}});  // the offer's mask and pulse are up
      // Any goal but a win declines, since extra moves or time would put off the loss that is
      // wanted.
      const bool take = goal == Goal::Win;
      const char* button = k == 0 ? (take ? "GetAddStepPropButton_N" : "NotGetAddStepPropButton_N")
                                  : (take ? "GetAddTimeCountDownPropButton_N" : "NotGetAddTimeCountDownPropButton_N");
      AnswerOffer("GameStatesPanel", button, take, report);
      return true;
    }
  }
  Json s = State();
  if (!ParkingBoardReady(s)) {
    ++stalls;
    Send({{"cmd", "step"}, {"frames", 6}});
    return false;
  }
  if (goal == Goal::LoseTime) {
    // Waiting for the clock is only waiting: game time runs twenty times as fast meanwhile.
    Send({{"cmd", "timeScale"}, {"value", 20}});
    // The clock stopping is the sign to wait for; the offer or the lose screen that follows is met
    // on a later turn.
    Wait({{"state", "isActiveTimeCountDown"}, {"value", false}}, 15);
    Send({{"cmd", "timeScale"}, {"value", 1}});
    return true;
  }
  Json level = LevelFor(type, s);
  if (!level.is_object()) {
    ++stalls;
    Send({{"cmd", "step"}, {"frames", 6}});
    return false;
  }
  const double depth = level["size"][1];
  game::SolverBoard board;
  board.width = level["size"][0];
  board.depth = static_cast<int>(depth);
  board.blocked.assign(static_cast<size_t>(board.width * board.depth), 0);
  for (const Json& o : level["obstacles"]) {
    int x0, y0, w, h;
    // An obstacle without a size in its name or off the whole cells blocks nothing in the plan. A
    // car in that position ends the turn instead, as it is still settling.
    if (!GridRect(o["kind"], o["angle"], o["world"][0], o["world"][2], depth, x0, y0, w, h)) continue;
    // Clipped to the lot: an obstacle with x0 = -1 and w = 3 blocks columns 0 and 1 only.
    for (int y = std::max(0, y0); y < std::min(board.depth, y0 + h); ++y)
      for (int x = std::max(0, x0); x < std::min(board.width, x0 + w); ++x)
        board.blocked[static_cast<size_t>(y * board.width + x)] = 1;
  }
  Json cars = Send({{"cmd", "cars"}})["cars"];
  std::vector<Json> onBoard;
  for (const Json& c : cars) {
    if (c["stage"] != "WAITING" || c["IsFinishing"] == true) continue;
    int x0, y0, w, h;
    if (!GridRect(c["kind"], c["angle"], c["position"][0], c["position"][2], depth, x0, y0, w, h)) {
      // Not on whole cells yet: a bounce is settling.
      ++stalls;
      Send({{"cmd", "step"}, {"frames", 6}});
      return false;
    }
    // The two lists grow together, so a car index from the solver also finds the driver's car in
    // onBoard. Anything that skips a car has to skip it in both.
    board.cars.push_back({x0, y0, w, h, AlongX(c["angle"])});
    onBoard.push_back(c);
  }
  if (onBoard.empty()) {
    ++stalls;
    Send({{"cmd", "step"}, {"frames", 6}});
    return false;
  }
  const game::SolverState start = game::InitialState(board);
  // -1 stands for "not chosen yet". The tutorial, the losing swipe, the solver's plan and lastly
  // any possible move are tried in that order, each only while no car is chosen.
  int car = -1, dir = 1;
  // A running tutorial decides the swipe: the hand's car (the way it leaves), or the step's.
  Json tutorial = Send({{"cmd", "tutorial"}}, true);
  if (Flag(tutorial["drag"], "running")) {
    for (size_t i = 0; i < onBoard.size() && car < 0; ++i) {
      if (onBoard[i]["name"] != tutorial["drag"]["car"]) continue;
      for (int d : {1, -1}) {
        game::Swipe sw;
        // Only a swipe that takes the hand's car off the lot is accepted. If neither way does, the
        // choice falls through to the steps below.
        if (game::TrySwipe(board, start, static_cast<int>(i), d, sw) && sw.exits) {
          car = static_cast<int>(i);
          dir = d;
          break;
        }
      }
    }
  } else if (Flag(tutorial["step"], "Active") && tutorial["step"]["car"].is_string()) {
    for (size_t i = 0; i < onBoard.size(); ++i)
      if (onBoard[i]["name"] == tutorial["step"]["car"]) {
        // This tutorial names the direction itself, so neither the solver nor the wait for walkers
        // is needed.
        Swipe(onBoard[i], tutorial["step"]["direction"]);
        ++report.moves;
        return true;
      }
  }
  if (car < 0 && goal == Goal::LoseMoves) {
    // A swipe that stays on the lot: the car bounces off what stands in its way.
    for (size_t i = 0; i < board.cars.size() && car < 0; ++i)
      for (int d : {1, -1}) {
        game::Swipe sw;
        if (game::TrySwipe(board, start, static_cast<int>(i), d, sw) && !sw.exits) {
          car = static_cast<int>(i);
          dir = d;
          break;
        }
      }
  }
  if (car < 0) {
    game::SolveOptions options;
    // Any plan will do because just its first move is played, so the search is capped and does not
    // have to prove the plan shortest.
    options.maxNodes = 20000;
    options.proveShortest = false;
    game::SolveResult plan = game::Solve(board, options);
    if (plan.solved() && !plan.moves.empty()) {
      car = plan.moves.front().car;
      dir = plan.moves.front().dir;
    } else {
      // A walker's knock can leave a lot no plan clears: any car that moves at all.
      for (size_t i = 0; i < board.cars.size() && car < 0; ++i)
        for (int d : {1, -1}) {
          game::Swipe sw;
          if (game::TrySwipe(board, start, static_cast<int>(i), d, sw)) {
            car = static_cast<int>(i);
            dir = d;
            break;
          }
        }
    }
  }
  if (car < 0) {
    Problem("no car on " + s["level"]["name"].get<std::string>() + " can move at all");
    ++stalls;
    Send({{"cmd", "step"}, {"frames", 6}});
    return false;
  }
  game::Swipe sw;
  sw.car = car;
  sw.dir = dir;
  const bool alongX = board.cars[static_cast<size_t>(car)].alongX;
  // Grid y runs against world z, as in GridRect, so a car standing along z moves with -dir in the
  // world. Levels without movements skip the wait.
  if (level["movements"].is_array() && !level["movements"].empty())
    WaitForClearLane(onBoard[static_cast<size_t>(car)], alongX, alongX ? dir : -dir);
  Swipe(onBoard[static_cast<size_t>(car)], sw.ScreenDirection(board));
  ++report.moves;
  return true;
}

// The block counterpart of PlayParkingTurn, with the same meaning of the result and of `stalls`.
// Offers are answered before the board is asked whether it is ready, and one offer is handled per
// turn.
bool PlayBot::PlayBlockTurn(Goal goal, PlayReport& report, int& stalls) {
  Json b = Send({{"cmd", "waitBlock"}, {"timeout", 15}}, true);
  if (b["ok"] != true || !Flag(b, "board") || !Flag(b["hud"], "shown")) {
    ++stalls;
    Send({{"cmd", "step"}, {"frames", 6}});
    return false;
  }
  // Refers into b, which therefore has to stay unchanged for the rest of the turn.
  const Json& hud = b["hud"];
  const bool take = goal == Goal::Win;
  // Offers: the revive when no car can clear on board 1, time when the clock ran out; the tip
  // and refresh offers only open when asked for, and are closed.
  struct Offer {
    const char* flag;
    const char* get;
    const char* no;
    bool take;
  };
  const Offer offers[] = {
      {"rise", "GetRisePropButton_N", "NotGetRisePropButton_N", take},
      {"addTime", "GetAddTimeCountDownPropButton_N", "NotGetAddTimeCountDownPropButton_N", take},
      {"tip", "GetTipPropButton_N", "NotGetTipPropButton_N", false},
      {"fresh", "GetFreshPropButton_N", "NotGetFreshPropButton_N", false},
  };
  for (const Offer& o : offers) {
    if (!Flag(hud, o.flag)) continue;
    Send({{"cmd", "advance"}, {"seconds", 0.2}});
    AnswerOffer("BlockModelPanel", o.take ? o.get : o.no, o.take, report);
    return true;
  }
  if (!Flag(b, "ready")) {
    ++stalls;
    Send({{"cmd", "step"}, {"frames", 6}});
    return false;
  }
  // Both losing goals end up here.
  if (goal != Goal::Win) {
    // Block mode has no moves to spend: the clock runs out, twenty times as fast.
    Send({{"cmd", "timeScale"}, {"value", 20}});
    // The offer of more time shows that the clock has run out. The next turn finds it open and
    // declines it, which leads on to the loss.
    Wait({{"widget", {{"panel", "BlockModelPanel"}, {"name", "AddTimeCountDownMain_N"}}}}, 20);
    Send({{"cmd", "timeScale"}, {"value", 1}});
    return true;
  }
  game::BlockBoard board = BlockFromKey(b);
  game::BlockSolveOptions options;
  options.maxNodes = 20000;
  game::BlockSolveResult plan = game::SolveBlockBoard(board, options);
  // The plan need not solve the board; having a first move is enough, as the next turn plans
  // again.
  if (plan.moves.empty()) {
    Problem("the block solver has no move on a board that takes drags: " + board.Key());
    ++stalls;
    Send({{"cmd", "step"}, {"frames", 6}});
    return false;
  }
  const game::BlockMove& m = plan.moves.front();
  // A move without a distance is a tap on the cell. Otherwise the finger goes from the cell's
  // screen point to that of the landing cell.
  if (m.dx == 0 && m.dy == 0) {
    Json at = CellScreen(b, m.x, m.y);
    Send({{"cmd", "tap"}, {"x", at[0]}, {"y", at[1]}});
  } else {
    Send({{"cmd", "drag"},
          {"from", CellScreen(b, m.x, m.y)},
          {"to", CellScreen(b, m.LandingX(), m.LandingY())},
          {"frames", 8}});
  }
  ++report.moves;
  return true;
}

bool PlayBot::NextFromWinScreen() {
  // A win screen without this button is a plain false, with no problem recorded; a refused press
  // below is recorded.
  if (!Shown("WinGameUI", "NextLvButton_N")) return false;
  Send({{"cmd", "advance"}, {"seconds", 0.6}});  // the screen slides in
  return Click("WinGameUI", "NextLvButton_N");
}

namespace {
// What covers the menu or the board, and the button that closes or declines it, in the order a
// player on the way home presses them.
const std::pair<const char*, const char*> kWayHome[] = {
    {"LackOfStrengthPanel", "ForgetStrengthButton_N"},
    {"SettingUI", "CloseSettingButton_N"},
    {"SkinStoreUI", "CloseStoreButton_N"},
    {"ChallengeUI", "CloseBtn_N"},
    {"RankPanel", "CloseRank_N"},
    {"YinsiInGane", "CloseButton"},
    {"WinGameUI", "ReturnHomeButton_N"},
    {"LoseGameUI", "ReturnHomeButton_N"},
    {"LoseGameUI", "BackHomeButton_N"},
    {"LuckyBoxUI", "ForgetBoxButton_N"},
    {"Parking", "GetNormalButton"},
    {"Sea", "GetNormalButton"},
    {"Snow", "GetNormalButton"},
    {"GameStatesPanel", "NotGetAddStepPropButton_N"},
    {"GameStatesPanel", "NotGetAddTimeCountDownPropButton_N"},
    {"GameStatesPanel", "NotGetRemoveCarPropButton_N"},
    {"GameStatesPanel", "NotGetReducePropButton_N"},
    {"GameStatesPanel", "NotGetHyalinePropButton_N"},
    {"StepRemainPanel", "NotAddStepButton_N"},
    {"TimeCountDownPanel", "NotAddTimeCountDownButton_N"},
    {"BlockModelPanel", "GuideCloseBtn_N"},
    {"BlockModelPanel", "NotGetTipPropButton_N"},
    {"BlockModelPanel", "NotGetFreshPropButton_N"},
    {"BlockModelPanel", "NotGetAddTimeCountDownPropButton_N"},
    {"BlockModelPanel", "NotGetRisePropButton_N"},
};
}  // namespace

// Stricter than MenuShown: none of the closing buttons may show and no video may be open. The
// quick test comes first because the loop costs one query per entry.
bool PlayBot::MenuOpen() {
  if (!MenuShown()) return false;
  for (const auto& [panel, name] : kWayHome)
    if (Shown(panel, name)) return false;
  return !Shown("StandInVideo", "Close_N");
}

bool PlayBot::ReturnToMenu() {
  // Each attempt closes what it can and then looks again, since one closed panel may uncover
  // another.
  for (int attempt = 0; attempt < 12; ++attempt) {
    if (MenuOpen()) return true;
    if (Shown("StandInVideo", "Close_N")) Wait({{"gone", "StandInVideo"}}, 15);
    Send({{"cmd", "advance"}, {"seconds", 0.6}});  // a screen that is sliding in
    bool clicked = false;
    // Goes down the list until one press is taken. A refused press does not end the search, so a
    // covered button gives way to the one that covers it further down.
    for (const auto& [panel, name] : kWayHome)
      if (!clicked && Shown(panel, name)) clicked = Click(panel, name, true);
    if (!clicked && Shown("WinGameUI", "NextLvButton_N")) {
      // Only the next level is offered: go on, then leave it from the settings panel.
      clicked = Click("WinGameUI", "NextLvButton_N", true);
      Send({{"cmd", "advance"}, {"seconds", 2}});
    }
    // Tried only when nothing else could be closed and the game is not on the menu stage.
    if (!clicked && State()["stage"] != "menu" && Shown("GameUI", "SettingButton")) {
      // During play the settings panel has the way out.
      Click("GameUI", "SettingButton", true);
      if (Wait({{"widget", {{"panel", "SettingUI"}, {"name", "ExitGameButton_N"}}}}, 3)) {
        Send({{"cmd", "advance"}, {"seconds", 0.6}});
        clicked = Click("SettingUI", "ExitGameButton_N", true);
      }
    }
    // Nothing to press yet: a second of game time lets a running change of screen finish.
    if (!clicked) Send({{"cmd", "advance"}, {"seconds", 1}});
  }
  Send({{"cmd", "advance"}, {"seconds", 2}});
  // The last attempt's press has not been checked yet, hence one more look before the failure is
  // recorded.
  if (MenuOpen()) return true;
  Problem("the menu cannot be reached: " + State().dump());
  return false;
}

}  // namespace e2e
