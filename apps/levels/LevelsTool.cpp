/*
 * Runs the level tool's command line: checks the content, solves parking levels and block boards,
 * measures, generates and draws levels, and hands the making of content to MakeContent. Run splits
 * the arguments with Parse and calls one command, which reads its options out of Args and gives
 * back the exit status: 0 for success, 1 when the work fails or finds problems, 2 for a wrong
 * call. Commands that take an existing parking level get it through FindLevel, which fills a Found
 * that has to outlive the use of its level. Results go to out and complaints to err, so the two
 * can be redirected apart.
 */
#include "apps/levels/LevelsTool.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "apps/levels/ContentRecipe.h"
#include "engine/core/Log.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelFiles.h"
#include "game/level/SkinCatalogue.h"
#include "game/level/TutorialDatabase.h"
#include "game/level/tools/BlockSolver.h"
#include "game/level/tools/CameraFraming.h"
#include "game/level/tools/LevelGenerator.h"
#include "game/level/tools/LevelSolver.h"
#include "game/level/tools/LevelStats.h"
#include "game/level/tools/Thumbnail.h"

namespace levels {

using engine::Json;
using namespace game;

// The neighbouring literals join into one text. It is kept by hand: a command added to Run, or a
// default or range changed in a command, has to be changed here too.
std::string Usage() {
  return "usage: levels COMMAND [options]\n"
         "  validate [--content DIR]            check every level, board, skin and tutorial file, and solve every "
         "level\n"
         "  solve LEVEL [--nodes N] [--json]     shortest swipes that clear a level (a file or a level name)\n"
         "  solve block-N [--seed N] [--nodes N] [--json]\n"
         "                                       deals block board N as the game does with that seed (default 0)\n"
         "                                       and finds moves that clear it without a shuffle\n"
         "  stats LEVEL [--tries N] [--json]     what makes a level hard: solution, moves aside, rounds, free cars,\n"
         "                                       bounces, and two simulated players' win rates\n"
         "  generate --size WxH --cars N [--obstacles N] [--walkers N] [--rings N] [--rounds N] [--difficulty 0..1]\n"
         "           [--seed N] [--name NAME] [--pitch DEG] [--fov DEG] [--out FILE]\n"
         "                                       a new level, solved (JSON on stdout or FILE); exit 1 when\n"
         "                                       something asked for did not fit (the level is still written)\n"
         "  thumb LEVEL --out FILE.png [--scale PX]  top-down picture of a level\n"
         "  make-content [--content DIR]        regenerate the shipped levels, boards, thumbnails and tutorials\n"
         "common: --content DIR (default: the source tree's content folder)\n";
}

namespace {

// The command line after the command name, split by Parse but not yet checked: values stay text
// until a command converts them with ToInt or ToFloat.
struct Args {
  std::vector<std::string> positional;
  // Keyed by the option with its dashes, such as "--seed". When an option is given twice, the
  // later value replaces the earlier one.
  std::map<std::string, std::string> opts;
  // Empty when parsing went well; Run refuses to start a command otherwise.
  std::string error;
};

// Sorts the arguments from index `from` on into options and positionals. An option takes the
// argument after it as its value, unless it is listed in `flags`, which stand alone. So "block-0
// --seed 3 --json" gives one positional, "--seed" = "3" and "--json" = "1". A new option without a
// value must be added to `flags`, or it would swallow the next argument.
Args Parse(const std::vector<std::string>& a, size_t from) {
  static const std::vector<std::string> flags = {"--json"};
  Args r;
  for (size_t i = from; i < a.size(); ++i) {
    const std::string& s = a[i];
    if (s.rfind("--", 0) == 0) {
      bool flag = false;
      for (const auto& f : flags) flag = flag || f == s;
      if (flag) {
        // The value only marks the flag as present; commands ask for it with count().
        r.opts[s].assign(1, '1');
      } else if (i + 1 < a.size()) {
        // The next argument is taken whatever it looks like, so a negative number such as "--seed
        // -5" works. The ++i keeps the loop from reading the value again as an argument of its
        // own.
        r.opts[s] = a[++i];
      } else {
        // Reached only when the option is the last argument. Parsing goes on, but nothing follows
        // it.
        r.error = s;
        r.error.append(" needs a value");
      }
    } else {
      r.positional.push_back(s);
    }
  }
  return r;
}

// True only when the whole text is a decimal number: strtol stops at the first character it cannot
// use, so "12x" leaves `end` on the x and fails. The empty test is needed because an empty text
// also leaves `end` on the terminator. `out` is written even on failure, so callers must not use
// it then. A number too large for long comes back as the limit of long, which the callers' upper
// bounds refuse.
bool ToInt(const std::string& s, long& out) {
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  return !s.empty() && end && *end == 0;
}
// The same whole-text rule as ToInt, for fractions. Here too `out` is overwritten before the
// answer is known.
bool ToFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end && *end == 0;
}

// PARKING_CONTENT_DIR is a macro set outside this code; it gives the folder used when --content is
// absent.
std::string ContentDir(const Args& a) {
  auto it = a.opts.find("--content");
  return it != a.opts.end() ? it->second : std::string(PARKING_CONTENT_DIR);
}

/// The kinds of the content's database, or the standard catalogue when there is none yet.
KindCatalogue Kinds(const std::string& content) {
  Json j;
  std::string why;
  KindCatalogue k;
  std::vector<std::string> errs;
  // The tests run in order, and each needs the one before: the file reads, it holds an object, the
  // kinds parse, and at least one movable kind came out. If one fails, whatever `k` holds by then
  // is dropped for the standard catalogue, so a level can be generated before a database exists.
  if (ReadJsonFile(content + "/levels/database.json", j, why) && j.is_object() && KindCatalogue::FromJson(j, k, errs) &&
      !k.movableObjects.empty())
    return k;
  return KindCatalogue::Standard();
}

/// A level from a file path, or from the database by name ("main-1-3").
struct Found {
  // Filled only when the level is looked up by name. It is kept here rather than as a local of
  // FindLevel because the copied level still refers to its kinds.
  LevelDatabase db;
  // Filled only when the level comes from a file, and then before the level is read, since
  // LoadLevelFile takes the kinds.
  KindCatalogue kinds;
  Level level;
  // Set last, once `level` is filled. On false, FindLevel has already written the reason to err,
  // so callers just return 1.
  bool ok = false;
};

// Tries `what` as a path first and as a level name second, so an existing file called "main-1-3"
// in the working directory hides the level of that name. A file that exists but does not load is
// an error; there is no second try by name.
void FindLevel(const std::string& content, const std::string& what, Found& f, std::ostream& err) {
  if (std::filesystem::exists(what)) {
    f.kinds = Kinds(content);
    std::vector<std::string> errs;
    if (!LoadLevelFile(what, f.kinds, f.level, errs)) {
      for (const auto& e : errs) err << what << ": " << e << "\n";
      return;
    }
    f.ok = true;
    return;
  }
  LevelLoadReport report;
  // Keeps the engine's log off the console, where it would mix with the command's own output. It
  // stays off for the rest of the run.
  engine::Log::SetConsole(false);
  // The result and the report are left aside: the name is looked up in whatever did load, so one
  // faulty level need not block a look at another. `validate` is the command that prints the
  // report.
  LoadLevelDatabase(content + "/levels", f.db, report);
  if (const Level* l = f.db.FindLevel(what)) {
    f.level = *l;  // shares the kinds of f.db, which lives as long as f
    f.ok = true;
    return;
  }
  err << "levels: no level file or level named \"" << what << "\"\n";
}

/// How many seeded deals `validate` clears for each block board.
constexpr int kBlockDealsChecked = 16;

// Gathers problems instead of stopping at the first, so one run lists them all. The list starts
// with the loader's own errors; the checks that need a database run only if it loaded.
int Validate(const Args& a, std::ostream& out, std::ostream& err) {
  std::string content = ContentDir(a);
  engine::Log::SetConsole(false);
  LevelDatabase db;
  LevelLoadReport report;
  bool ok = LoadLevelDatabase(content + "/levels", db, report);
  std::vector<std::string> problems = report.errors;
  if (ok) {
    // What the game relies on beyond the file checks.
    if (db.LevelsCount() != 4) problems.push_back("levels/database.json: main: the main series needs 4 positions");
    if (db.SeaLevelsCount() < 2) problems.push_back("levels/database.json: sea: the sea series needs 2 levels");
    if (db.BlockLevelsCount() < 2) problems.push_back("levels/database.json: block: block mode needs 2 boards");
    // Guards the index below: a missing series has already been reported above, and LevelTap[0]
    // must not be read then.
    if (db.LevelsCount() > 0) {
      for (const auto& l : db.LevelTap[0].levels) {
        bool found = false;
        for (const auto& c : l->movableObjects) {
          // Compares places in world units, after PlaceElement has turned the stored position,
          // angle and element size into a centre. l->size.y is the depth of the lot. A car counts
          // when its centre is within 0.1 of the spot on both x and z, and each level at position
          // 0 needs one.
          engine::Vector3 w = PlaceElement(c.position, c.angle, c.isDefault, c.element->Size(), l->size.y);
          found = found || (std::fabs(w.x - 14.5f) < 0.1f && std::fabs(w.z - 12.5f) < 0.1f);
        }
        if (!found) problems.push_back("level \"" + l->name + "\": no car stands at (14.5, 0, 12.5) for the tutorial");
      }
    }
    // Looks at the first level of each challenge entry, so an entry must hold at least one level.
    for (size_t c = 0; c < db.ChallengeLevelTap.size(); ++c) {
      const Level& l = *db.ChallengeLevelTap[c].levels[0];
      if (l.sprite.empty())
        problems.push_back("level \"" + l.name + "\": sprite: a challenge level needs a thumbnail");
      else if (!std::filesystem::exists(content + "/" + l.sprite))
        problems.push_back("level \"" + l.name + "\": sprite: " + l.sprite + " does not exist");
    }
    // Each level gets at most one solving problem, in this order: no solution, a solution not
    // proved shortest, or too tight a move limit. The limit can be judged only against a proved
    // length. With a shortest solution of 20 swipes and a margin of, say, 4, a limit of 23 is
    // reported and 24 passes.
    for (const auto& [label, l] : db.AllLevels()) {
      SolveResult r = SolveLevel(*l);
      if (!r.solved()) {
        problems.push_back("level \"" + l->name + "\": the lot cannot be cleared" +
                           (r.error.empty() ? std::string() : " (" + r.error + ")"));
      } else if (!r.optimal) {
        problems.push_back("level \"" + l->name + "\": the shortest solution is not proved (" +
                           std::to_string(r.length()) + " swipes found, at least " + std::to_string(r.lowerBound) +
                           " needed), so its move margin is unknown");
      } else if (l->maxStepRemain < r.length() + MinimumMoveMargin(r.length())) {
        problems.push_back("level \"" + l->name + "\": maxStepRemain: " + std::to_string(l->maxStepRemain) +
                           " leaves less than " + std::to_string(MinimumMoveMargin(r.length())) +
                           " moves over the shortest solution of " + std::to_string(r.length()));
      }
      // Labels that start with "main" skip only the framing check below; the solving checks above
      // have already run for them.
      if (label.rfind("main", 0) == 0) continue;
      // An extent of 1 is the edge of the portrait screen, so anything above it is cut off. The 50
      // is the field of view in degrees, the same value the recipe frames its levels with; the two
      // have to change together.
      float e = LotScreenExtent(l->size, l->camarePos, l->camareAngle, 50);
      if (e > 1.0f)
        problems.push_back("level \"" + l->name + "\": camarePos: the lot does not fit the portrait screen");
    }
    for (const auto& b : db.BlockLevelTap) {
      // The deal is random. A board must clear without a shuffle from at least three in four of
      // a fixed set of seeded deals; where a deal runs into a dead end the game shuffles for free
      // (board 0) or offers a revive (board 1).
      int cleared = 0;
      // Seeds 0 to 15 are dealt on every run, so the verdict on a board is repeatable. A single
      // deal can be looked into with `levels solve` and the same --seed.
      for (int seed = 0; seed < kBlockDealsChecked; ++seed)
        cleared += SolveBlockBoard(DealBlockLevel(*b, static_cast<uint64_t>(seed))).solved() ? 1 : 0;
      // Three in four, written without division: 12 cleared deals of 16 give 48 < 48 and pass,
      // while 11 give 44 < 48 and are reported.
      if (cleared * 4 < kBlockDealsChecked * 3)
        problems.push_back("block board \"" + b->name + "\": only " + std::to_string(cleared) + " of " +
                           std::to_string(kBlockDealsChecked) + " seeded deals clear without a shuffle");
      // A block cell is 3 wide and 5 deep in world units, so a board of 10 x 12 cells is framed as
      // a lot of 30 x 60.
      float e = LotScreenExtent(engine::Vector2(3.0f * b->levelSize.x, 5.0f * b->levelSize.y), b->camarePos,
                                b->camareAngle, 50);
      if (e > 1.0f)
        problems.push_back("block board \"" + b->name + "\": camarePos: the board does not fit the portrait screen");
    }
    // The tutorial file may be absent without that being a problem. When present it is loaded with
    // the database at hand, since its steps name levels.
    std::vector<std::string> terrs;
    TutorialDatabase tdb;
    if (std::filesystem::exists(content + "/levels/tutorials.json"))
      LoadTutorialDatabase(content + "/levels/tutorials.json", db, tdb, terrs);
    problems.insert(problems.end(), terrs.begin(), terrs.end());
    // The skins' load result is not looked at; errors reach the list through `serrs`.
    SkinCatalogue skins;
    std::vector<std::string> serrs;
    SkinCatalogue::Load(content + "/store/skins.json", skins, &serrs);
    problems.insert(problems.end(), serrs.begin(), serrs.end());
    for (const auto& k : skins.initialCarKinds)
      if (!db.kinds.Movable(k))
        problems.push_back("store/skins.json: initialCarKinds: \"" + k + "\" is not a car kind");
  }
  // One problem to a line on err, with the count on out, so the summary stays readable when err is
  // redirected.
  for (const auto& p : problems) err << p << "\n";
  out << report.levelsLoaded << " levels loaded, " << report.levelsLeftOut << " left out, " << problems.size()
      << " problems\n";
  // A database that did not load fails the command even if the report came without errors.
  return ok && problems.empty() ? 0 : 1;
}

// The pointer belongs to `db` and is good only as long as it lives. Null means that no board has
// that name.
const BlockLevel* FindBlockLevel(const LevelDatabase& db, const std::string& name) {
  for (const auto& b : db.BlockLevelTap)
    if (b->name == name) return b.get();
  return nullptr;
}

// Reached through SolveCmd, which has made sure that positional[0] exists. Deals the named board
// with the given seed, solves that deal, and prints either one JSON object or a text with the
// board and its numbered moves.
int SolveBlockCmd(const Args& a, std::ostream& out, std::ostream& err) {
  LevelDatabase db;
  LevelLoadReport report;
  engine::Log::SetConsole(false);
  LoadLevelDatabase(ContentDir(a) + "/levels", db, report);
  const BlockLevel* level = FindBlockLevel(db, a.positional[0]);
  if (!level) {
    err << "levels: no block board named \"" << a.positional[0] << "\"\n";
    return 1;
  }
  long seed = 0, nodes = 0;
  if (a.opts.count("--seed") && (!ToInt(a.opts.at("--seed"), seed) || seed < 0)) {
    err << "levels solve: --seed must be a number from 0\n";
    return 2;
  }
  // Without --nodes the solver's own limit stays in force, which is also what `validate` uses.
  BlockSolveOptions so;
  if (a.opts.count("--nodes")) {
    if (!ToInt(a.opts.at("--nodes"), nodes) || nodes < 1) {
      err << "levels solve: --nodes must be a positive number\n";
      return 2;
    }
    so.maxNodes = static_cast<size_t>(nodes);
  }
  // The time covers the deal and the search, not the loading of the database. A steady clock is
  // used because it does not jump when the system time is set.
  auto t0 = std::chrono::steady_clock::now();
  BlockBoard board = DealBlockLevel(*level, static_cast<uint64_t>(seed));
  BlockSolveResult r = SolveBlockBoard(board, so);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (a.opts.count("--json")) {
    Json moves = Json::array();
    for (const auto& m : r.moves)
      moves.push_back({{"x", m.x},
                       {"y", m.y},
                       {"dx", m.dx},
                       {"dy", m.dy},
                       {"cells", m.cells},
                       {"partner", {m.partner.x, m.partner.y}}});
    out << Json{{"level", level->name},
                {"seed", seed},
                {"status", r.StatusText()},
                {"size", {board.Width(), board.Height()}},
                {"deal", board.Key()},
                {"cars", board.Count()},
                {"nodes", r.nodes},
                {"milliseconds", ms},
                {"moves", moves}}
               .dump()
        << "\n";
  } else {
    out << level->name << " seed " << seed << ": " << r.StatusText() << ", " << board.Count() << " cars, "
        << r.moves.size() << " moves, " << r.nodes << " boards looked at, " << ms << " ms\n";
    // Key() is read as one character to a cell, row after row, so row y starts at y * width: on a
    // board 10 wide, row 2 is characters 20 to 29.
    for (int y = 0; y < board.Height(); ++y)
      out << "  " << board.Key().substr(static_cast<size_t>(y * board.Width()), static_cast<size_t>(board.Width()))
          << "\n";
    int i = 1;
    for (const auto& m : r.moves) out << "  " << i++ << ". " << DescribeBlockMove(m) << "\n";
  }
  // The result is printed in either case; the status tells a script whether the deal was cleared.
  return r.solved() ? 0 : 1;
}

// Solves one parking level and prints its swipes. The board is built once and also serves the
// output, because ScreenDirection needs it to name a swipe's direction.
int SolveCmd(const Args& a, std::ostream& out, std::ostream& err) {
  if (a.positional.empty()) {
    err << "levels solve: name a level file or level\n";
    return 2;
  }
  // Block boards have a solver of their own, so their names branch off here. An existing file
  // whose path starts with "block-" is still read as a parking level.
  if (a.positional[0].rfind("block-", 0) == 0 && !std::filesystem::exists(a.positional[0]))
    return SolveBlockCmd(a, out, err);
  Found f;
  FindLevel(ContentDir(a), a.positional[0], f, err);
  if (!f.ok) return 1;
  SolveOptions so;
  long nodes = 0;
  if (a.opts.count("--nodes")) {
    if (!ToInt(a.opts.at("--nodes"), nodes) || nodes < 1) {
      err << "levels solve: --nodes must be a positive number\n";
      return 2;
    }
    so.maxNodes = static_cast<size_t>(nodes);
  }
  // Starts after the level has been loaded, so the time covers building the board and the search.
  auto t0 = std::chrono::steady_clock::now();
  SolverBoard board;
  std::string why;
  if (!SolverBoard::FromLevel(f.level, board, why)) {
    err << "levels solve: " << why << "\n";
    return 1;
  }
  SolveResult r = Solve(board, so);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // Giving up is kept apart from being unsolvable: a search that gave up has not shown that there
  // is no solution, and a higher --nodes may still find one.
  const char* status = r.solved() ? "solved" : r.status == SolveResult::Status::GaveUp ? "gave up" : "unsolvable";
  if (a.opts.count("--json")) {
    Json moves = Json::array();
    for (const auto& m : r.moves)
      moves.push_back({{"car", m.car}, {"direction", m.ScreenDirection(board)}, {"exits", m.exits}});
    out << Json{{"level", f.level.name},
                {"status", status},
                {"cars", board.cars.size()},
                {"length", r.length()},
                {"optimal", r.optimal},
                {"lowerBound", r.lowerBound},
                {"rounds", r.rounds},
                {"maxStepRemain", f.level.maxStepRemain},
                {"nodes", r.nodes},
                {"milliseconds", ms},
                {"moves", moves}}
               .dump()
        << "\n";
  } else {
    // The note after the length appears only for a solved level: "(shortest)" when that is proved,
    // otherwise the lower bound, so the reader sees how far off the best solution could be.
    out << f.level.name << ": " << status << ", " << board.cars.size() << " cars, " << r.length() << " swipes"
        << (r.solved() ? (r.optimal ? std::string(" (shortest)")
                                    : " (not proved shortest; at least " + std::to_string(r.lowerBound) + ")")
                       : std::string())
        << ", " << r.rounds << " rounds, move limit " << f.level.maxStepRemain << ", " << r.nodes << " nodes, " << ms
        << " ms\n";
    int i = 1;
    for (const auto& m : r.moves)
      out << "  " << i++ << ". car " << m.car << " " << m.ScreenDirection(board) << (m.exits ? " (leaves)" : "")
          << "\n";
  }
  if (!r.solved()) {
    if (!r.error.empty()) err << "levels solve: " << r.error << "\n";
    return 1;
  }
  return 0;
}

// Checks the options first, so a wrong call ends with 2 before any generating starts. Then it
// generates the level, names it, frames the camera and writes it.
int Generate(const Args& a, std::ostream& out, std::ostream& err) {
  GenerateOptions o;
  // Gives an empty text for an absent option. ToInt refuses that, so a missing and a malformed
  // value of a required option share one message.
  auto need = [&](const char* k) { return a.opts.count(k) ? a.opts.at(k) : std::string(); };
  std::string size = need("--size");
  // "21x27" splits into 21 and 27. A second x, as in "21x27x3", leaves "27x3" for the height,
  // which ToInt refuses.
  auto x = size.find('x');
  long w = 0, h = 0, v = 0;
  if (x == std::string::npos || !ToInt(size.substr(0, x), w) || !ToInt(size.substr(x + 1), h) || w < 3 || h < 3 ||
      w > 200 || h > 200) {
    err << "levels generate: --size WxH is required (3 to 200 cells each way)\n";
    return 2;
  }
  o.width = int(w), o.depth = int(h);
  if (!ToInt(need("--cars"), v) || v < 1 || v > 400) {
    err << "levels generate: --cars N is required (1 to 400)\n";
    return 2;
  }
  o.cars = int(v);
  // Pairs each optional count with the field it fills, so that all four share one range check. An
  // option that is not given leaves the default of GenerateOptions.
  for (auto [key, field] : {std::pair{"--obstacles", &o.obstacles}, std::pair{"--walkers", &o.walkers},
                            std::pair{"--rings", &o.rings}, std::pair{"--rounds", &o.rounds}}) {
    if (!a.opts.count(key)) continue;
    if (!ToInt(a.opts.at(key), v) || v < 0 || v > 400) {
      err << "levels generate: " << key << " must be 0 to 400\n";
      return 2;
    }
    *field = int(v);
  }
  // ToFloat writes straight into o.difficulty, and the range is tested on that value; a bad one
  // never reaches the generator because the command returns.
  if (a.opts.count("--difficulty") &&
      (!ToFloat(a.opts.at("--difficulty"), o.difficulty) || o.difficulty < 0 || o.difficulty > 1)) {
    err << "levels generate: --difficulty must be between 0 and 1\n";
    return 2;
  }
  if (a.opts.count("--seed")) {
    if (!ToInt(a.opts.at("--seed"), v)) {
      err << "levels generate: --seed must be a number\n";
      return 2;
    }
    // A negative seed is allowed and wraps round to a large unsigned one, so -1 becomes the
    // largest 64-bit value. The same text still gives the same seed.
    o.seed = static_cast<uint64_t>(v);
  }
  float pitch = 70, fov = 50;
  if (a.opts.count("--pitch") && (!ToFloat(a.opts.at("--pitch"), pitch) || pitch < 20 || pitch > 90)) {
    err << "levels generate: --pitch must be 20 to 90 degrees\n";
    return 2;
  }
  if (a.opts.count("--fov") && (!ToFloat(a.opts.at("--fov"), fov) || fov < 20 || fov > 90)) {
    err << "levels generate: --fov must be 20 to 90 degrees\n";
    return 2;
  }
  KindCatalogue kinds = Kinds(ContentDir(a));
  GenerateResult r = GenerateParkingLevel(kinds, o);
  if (!r.ok) {
    err << "levels generate: " << r.error << "\n";
    return 1;
  }
  // The name and the camera are set once the level exists, since FrameLot works from its size. The
  // angle and the position must come from the same pitch, or the camera would look past the lot it
  // was placed for.
  r.level.name = a.opts.count("--name") ? a.opts.at("--name") : "generated";
  r.level.camareAngle = {pitch, 0, 0};
  r.level.camarePos = FrameLot(r.level.size, pitch, fov);
  // Things that did not fit are only warned about here; the level is still written below, and the
  // status of 1 at the end records it.
  for (const auto& why : r.shortfalls) err << "levels generate: " << why << "\n";
  Json j = WriteLevelJson(r.level);
  if (a.opts.count("--out")) {
    std::string why;
    if (!WriteJsonFile(a.opts.at("--out"), j, why)) {
      err << "levels generate: " << a.opts.at("--out") << ": " << why << "\n";
      return 1;
    }
    // Printed only when the JSON went to a file. Otherwise out carries nothing but the JSON, so it
    // can be piped into another program.
    out << r.level.name << ": " << r.placedCars << " cars, solution " << r.solution.length() << " swipes, "
        << r.solution.rounds << " rounds, move limit " << r.level.maxStepRemain << "\n";
  } else {
    out << j.dump(1) << "\n";
  }
  return r.shortfalls.empty() ? 0 : 1;
}

// Leaves the solving and the simulated games to MeasureLevel and prints its figures. An unsolved
// level ends with 1 and no figures.
int StatsCmd(const Args& a, std::ostream& out, std::ostream& err) {
  if (a.positional.empty()) {
    err << "levels stats: name a level file or level\n";
    return 2;
  }
  // The same number of tries as the recipe plays when it sets move limits; with another number the
  // win rates may differ from those it aimed at.
  long tries = 200;
  if (a.opts.count("--tries") && (!ToInt(a.opts.at("--tries"), tries) || tries < 1 || tries > 100000)) {
    err << "levels stats: --tries must be 1 to 100000\n";
    return 2;
  }
  Found f;
  FindLevel(ContentDir(a), a.positional[0], f, err);
  if (!f.ok) return 1;
  LevelStats st = MeasureLevel(f.level, int(tries));
  if (!st.solved) {
    err << "levels stats: " << f.level.name << ": " << st.error << "\n";
    return 1;
  }
  if (a.opts.count("--json")) {
    out << Json{{"level", st.name},
                {"cars", st.cars},
                {"minimumSwipes", st.minimumSwipes},
                {"proved", st.proved},
                {"lowerBound", st.lowerBound},
                {"movesAside", st.movesAside},
                {"rounds", st.rounds},
                {"freeAtStart", st.freeAtStart},
                {"bounceOnlySwipes", st.bounceOnlySwipes},
                {"moveLimit", st.moveLimit},
                {"tries", st.tries},
                {"randomWinRate", st.randomWinRate},
                {"clearExitWinRate", st.clearExitWinRate}}
               .dump()
        << "\n";
  } else {
    // The win rates are fractions, shown here as whole percentages: 0.25 prints as 25 %. The JSON
    // form above keeps the fraction.
    out << st.name << ": " << st.cars << " cars, " << st.minimumSwipes << " swipes"
        << (st.proved ? " (shortest)" : " (not proved shortest)") << ", " << st.movesAside << " moves aside, "
        << st.rounds << " rounds, " << st.freeAtStart << " free at the start, " << st.bounceOnlySwipes
        << " swipes only bounce, move limit " << st.moveLimit << "\n"
        << "  wins in " << st.tries << " tries: random player " << std::lround(st.randomWinRate * 100)
        << " %, clear-exit player " << std::lround(st.clearExitWinRate * 100) << " %\n";
  }
  return 0;
}

// Draws the level to a PNG file. --out is required, as the picture is never sent to out; only its
// path and size in pixels are printed there.
int Thumb(const Args& a, std::ostream& out, std::ostream& err) {
  if (a.positional.empty() || !a.opts.count("--out")) {
    err << "levels thumb: name a level and --out FILE.png\n";
    return 2;
  }
  // The default equals the scale the recipe uses for the shipped challenge thumbnails.
  long scale = 4;
  if (a.opts.count("--scale") && (!ToInt(a.opts.at("--scale"), scale) || scale < 1 || scale > 32)) {
    err << "levels thumb: --scale must be 1 to 32\n";
    return 2;
  }
  Found f;
  FindLevel(ContentDir(a), a.positional[0], f, err);
  if (!f.ok) return 1;
  Picture p = RenderThumbnail(f.level, int(scale));
  if (!WritePng(a.opts.at("--out"), p.width, p.height, p.rgba.data())) {
    err << "levels thumb: " << a.opts.at("--out") << ": cannot be written\n";
    return 1;
  }
  out << a.opts.at("--out") << ": " << p.width << " x " << p.height << "\n";
  return 0;
}

}  // namespace

// Picks the command and returns its exit status. `args` starts with the command name, not the
// program's. Asking for help prints the usage to out with 0, while giving no arguments prints it
// to err with 2.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || args[0] == "--help" || args[0] == "help") {
    (args.empty() ? err : out) << Usage();
    return args.empty() ? 2 : 0;
  }
  // Starts at 1 to leave out the command name. Parsing comes before the command is looked up, so
  // an option without its value is reported first, even for an unknown command.
  Args a = Parse(args, 1);
  if (!a.error.empty()) {
    err << "levels: " << a.error << "\n" << Usage();
    return 2;
  }
  const std::string& cmd = args[0];
  if (cmd == "validate") return Validate(a, out, err);
  if (cmd == "solve") return SolveCmd(a, out, err);
  if (cmd == "stats") return StatsCmd(a, out, err);
  if (cmd == "generate") return Generate(a, out, err);
  if (cmd == "thumb") return Thumb(a, out, err);
  if (cmd == "make-content") return MakeContent(ContentDir(a), out, err);
  err << "levels: unknown command \"" << cmd << "\"\n" << Usage();
  return 2;
}

}  // namespace levels
