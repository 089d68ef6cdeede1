#include "apps/levels/ContentRecipe.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "apps/levels/LevelsTool.h"
#include "game/level/LevelFiles.h"
#include "game/level/tools/CameraFraming.h"
#include "game/level/tools/LevelGenerator.h"
#include "game/level/tools/LevelStats.h"
#include "game/level/tools/Thumbnail.h"

namespace levels {

using engine::Json;
using namespace game;

namespace {

struct Spec {
  std::string name, file;
  int w, d, cars, obstacles, walkers;
  float difficulty;
  float pitch;
  bool tutorialCar = false;
  uint64_t seed;
  int rings = 0;
  /// Rounds the chains of waiting cars should reach at least.
  int rounds = 0;
  /// The move limit: with `target` >= 0, the tightest limit (never below the careful player's
  /// margin) at which the clear-exit player still wins that share of its tries; otherwise the
  /// solution plus `marginShare` of it (at least the careful margin).
  float target = -1;
  float marginShare = 0.4f;
};

/// Tries of the simulated players, and their seed: the same as `levels stats` uses, so the
/// difficulty table reads back exactly what the recipe aimed at.
constexpr int kTries = 200;
constexpr uint64_t kPlayerSeed = 1;

/// The clear-exit player's games on a level, with room for the loosest limit the recipe gives.
std::vector<int> ClearExitGames(const Level& level, int minimum) {
  SolverBoard board;
  std::string why;
  SolverBoard::FromLevel(level, board, why);
  return PlaySimulated(board, SimulatedPlayer::ClearExit, kTries, 2 * minimum + 20, kPlayerSeed);
}

constexpr float kFov = 50;  // every entry of the field-of-view table

bool Make(const KindCatalogue& kinds, const Spec& s, Level& out, SolveResult& sol, std::ostream& err,
          float* rateOut = nullptr, float ceiling = 1) {
  GenerateOptions o;
  o.width = s.w, o.depth = s.d, o.cars = s.cars, o.obstacles = s.obstacles, o.walkers = s.walkers;
  o.difficulty = s.difficulty;
  o.rings = s.rings;
  o.rounds = s.rounds;
  if (s.tutorialCar) {
    // Lies across the lot with its centre at world (14.5, 0, 12.5) and a clear way to the right,
    // the way the tutorial's hand swipes.
    o.fixedCars.push_back({"Movable3x5", {16.0f, static_cast<float>(s.d) - 14.0f}, 90, 1});
  }
  // The first seed that places everything asked for with a proved shortest solution. For a
  // level aimed at a win rate, a seed whose clear-exit player at the careful margin already wins
  // no more than the aim (or the level before, so the list never gets easier): the rings and
  // chains do the work, not a cramped limit. Failing that, the hardest of the seeds tried.
  bool found = false;
  float bestRate = 2;
  std::vector<int> bestGames;
  for (int k = 0; k < 60; ++k) {
    o.seed = s.seed * 1000 + uint64_t(k);
    GenerateResult r = GenerateParkingLevel(kinds, o);
    // Walkers go only where no car ever drives, which a crowded lot may not have: that is the
    // one thing a level may lack.
    bool lacks = false;
    for (const auto& why : r.shortfalls) lacks = lacks || why.find(" walkers fit") == std::string::npos;
    if (!r.ok || lacks || !r.solution.optimal) continue;
    std::vector<int> games;
    float rate = 0;
    if (s.target >= 0) {
      games = ClearExitGames(r.level, r.solution.length());
      rate = WinRate(games, r.solution.length() + MinimumMoveMargin(r.solution.length()));
      if (found && rate >= bestRate) continue;
    }
    found = true;
    bestRate = rate;
    bestGames = std::move(games);
    out = std::move(r.level);
    sol = std::move(r.solution);
    if (s.target < 0 || rate <= std::max(s.target + 0.02f, ceiling) || k >= 40) break;
  }
  if (!found) {
    err << "make-content: " << s.name << ": no seed placed " << s.cars << " cars and " << s.rings << " rings on " << s.w
        << " x " << s.d << " with a proved solution\n";
    return false;
  }
  int n = sol.length();
  int margin = std::max(MinimumMoveMargin(n), static_cast<int>(std::ceil(n * s.marginShare)));
  if (s.target >= 0) {
    margin = MinimumMoveMargin(n);
    while (margin < n && WinRate(bestGames, n + margin) < s.target) ++margin;
    if (rateOut) *rateOut = WinRate(bestGames, n + margin);
  }
  SetFairLimits(out, n);
  out.maxStepRemain = n + margin;
  out.name = s.name;
  out.camareAngle = {s.pitch, 0, 0};
  out.camarePos = FrameLot(out.size, s.pitch, kFov);
  return true;
}

Json BlockBoard(const std::string& name, int cols, int rows, int seconds) {
  BlockLevel b;
  b.name = name;
  b.levelSize = {cols, rows};
  b.levelTime = seconds;
  // Straight down over the board's centre, high enough that the board and a margin for the HUD fit
  // the portrait screen with a 50 degree field of view.
  float t = std::tan(kFov * engine::Mathf::Deg2Rad / 2);
  float byWidth = (cols * 3 / 2.0f + 2) / (t * kFramingAspect);
  float byDepth = (rows * 5 / 2.0f + 2) / t;
  float h = std::ceil(std::max(byWidth, byDepth) * 1.15f);
  // The board sits a little below the centre of the screen: the HUD's top rows take more room
  // than its prop buttons below.
  float z = std::round((rows * 5 / 2.0f + 0.035f * 2 * h * t) * 2) / 2;
  // A press is picked by a ray of 100 units: the farthest corner of the board stays within it.
  float dx = cols * 3 / 2.0f, dz = std::max(z, rows * 5 - z);
  h = std::min(h, std::floor(std::sqrt(99.0f * 99.0f - dx * dx - dz * dz)));
  b.camarePos = {cols * 3 / 2.0f, h, z};
  b.camareAngle = {90, 0, 0};
  return WriteBlockLevelJson(b);
}

}  // namespace

int MakeContent(const std::string& content, std::ostream& out, std::ostream& err) {
  namespace fs = std::filesystem;
  std::string dir = content + "/levels";
  std::error_code ec;
  for (const char* sub : {"main", "challenge", "sea", "block", "thumbs"}) fs::create_directories(dir + "/" + sub, ec);
  KindCatalogue kinds = KindCatalogue::Standard();
  Json db = kinds.ToJson();
  db["cameraFOVs"] = {50, 50, 50, 50};
  db["environmentControllers"] = Json::array();
  std::string why;
  auto save = [&](const std::string& rel, const Json& j) {
    if (WriteJsonFile(dir + "/" + rel, j, why)) return true;
    err << "make-content: " << rel << ": " << why << "\n";
    return false;
  };

  // The main series: four pools of seven. Position 0 is small and gentle and holds the tutorial
  // car; positions 1 to 3 are the large lots the fixed camera poses frame, each with more rings
  // (cars to move aside) and longer chains of waiting cars than the one before, the finale most.
  struct Pool {
    int w0, d0, dw, dd, cars0, dcars, obstacles, walkers;
    float difficulty;
    int rings, rounds;
    float marginShare;
  };
  const Pool pools[4] = {{21, 27, 1, 1, 6, 1, 1, 0, 0.15f, 0, 0, 0.4f},
                         {48, 60, 1, 1, 40, 2, 5, 1, 0.5f, 1, 6, 0.35f},
                         {60, 72, 1, 1, 60, 2, 7, 1, 0.6f, 2, 7, 0.3f},
                         {72, 84, 1, 1, 82, 3, 9, 2, 0.7f, 3, 8, 0.25f}};
  Json main = Json::array();
  for (int p = 0; p < 4; ++p) {
    Json list = Json::array();
    for (int i = 0; i < 7; ++i) {
      const Pool& P = pools[p];
      Spec s{"main-" + std::to_string(p) + "-" + std::to_string(i),
             "main/" + std::to_string(p) + "-" + std::to_string(i) + ".json",
             P.w0 + P.dw * i,
             P.d0 + P.dd * i,
             P.cars0 + P.dcars * i,
             P.obstacles + (i % 3),
             P.walkers,
             P.difficulty + 0.02f * i,
             p == 0 ? 55.0f : 75.0f,
             p == 0,
             uint64_t(100 + p * 10 + i),
             P.rings,
             P.rounds,
             -1,
             P.marginShare};
      Level level;
      SolveResult sol;
      if (!Make(kinds, s, level, sol, err) || !save(s.file, WriteLevelJson(level))) return 1;
      out << s.name << ": " << level.MovableCount() << " cars, " << sol.length() << " swipes, " << sol.rounds
          << " rounds\n";
      list.push_back(s.file);
    }
    main.push_back(list);
  }
  db["main"] = main;

  // Challenge levels of rising difficulty, each with its thumbnail: the lot, the cars, the rings
  // and the chains grow along the list, and the move limit is set so that a player who always
  // takes a car with a clear way out wins all of the first level's tries and about a third of
  // the last one's.
  Json challenge = Json::array();
  const int kChallenges = 24;
  float previousRate = 1;
  for (int i = 0; i < kChallenges; ++i) {
    float t = float(i) / float(kChallenges - 1);
    char id[8];
    std::snprintf(id, sizeof id, "%02d", i);
    int w = 20 + int(std::lround(22 * t)), d = 26 + int(std::lround(28 * t));
    // A ring needs an 18 x 21 block with its ways out: one fits from 22 x 25, two stacked from
    // 48 rows deep, a third beside them from 40 cells across.
    int room = d >= 48 ? (w >= 40 ? 3 : 2) : (w >= 22 && d >= 25 ? 1 : 0);
    int rings = i < 3 ? 0 : std::min(room, 1 + (i - 3) / 5);
    Spec s{std::string("challenge-") + id,
           std::string("challenge/") + id + ".json",
           w,
           d,
           6 + int(std::lround(40 * std::pow(t, 1.1f))),
           int(std::lround(8 * t)),
           i >= 8 ? 1 : 0,
           0.15f + 0.82f * t,
           70.0f,
           false,
           uint64_t(500 + i),
           rings,
           2 + int(std::lround(6 * t)),
           1.0f - 0.67f * t};
    Level level;
    SolveResult sol;
    if (!Make(kinds, s, level, sol, err, &previousRate, previousRate + 0.03f)) return 1;
    level.sprite = std::string("levels/thumbs/challenge-") + id + ".png";
    Picture pic = RenderThumbnail(level, 4);
    if (!WritePng(content + "/" + level.sprite, pic.width, pic.height, pic.rgba.data())) {
      err << "make-content: " << level.sprite << ": cannot be written\n";
      return 1;
    }
    if (!save(s.file, WriteLevelJson(level))) return 1;
    out << s.name << ": " << level.MovableCount() << " cars, " << sol.length() << " swipes, " << sol.rounds
        << " rounds\n";
    challenge.push_back(s.file);
  }
  db["challenge"] = challenge;

  // The sea series: two levels of boats.
  Json sea = Json::array();
  const Spec seas[2] = {{"sea-0", "sea/0.json", 30, 38, 16, 2, 0, 0.3f, 65.0f, false, 900, 0, 3, -1, 0.4f},
                        {"sea-1", "sea/1.json", 40, 50, 30, 4, 0, 0.5f, 65.0f, false, 901, 1, 5, -1, 0.35f}};
  for (const auto& s : seas) {
    Level level;
    SolveResult sol;
    if (!Make(kinds, s, level, sol, err) || !save(s.file, WriteLevelJson(level))) return 1;
    out << s.name << ": " << level.MovableCount() << " cars, " << sol.length() << " swipes\n";
    sea.push_back(s.file);
  }
  db["sea"] = sea;

  // Block mode: a small first board and the full one.
  if (!save("block/0.json", BlockBoard("block-0", 4, 3, 60)) ||
      !save("block/1.json", BlockBoard("block-1", 10, 12, 240)))
    return 1;
  db["block"] = {"block/0.json", "block/1.json"};
  if (!save("database.json", db)) return 1;

  // The step tutorial of the first challenge level: the first three swipes of its solution.
  Json tutorials = Json::array();
  {
    Level first;
    std::vector<std::string> errs;
    if (!LoadLevelFile(dir + "/challenge/00.json", kinds, first, errs)) {
      err << "make-content: challenge/00.json does not load back\n";
      return 1;
    }
    SolverBoard board;
    SolverBoard::FromLevel(first, board, why);
    SolveResult r = Solve(board);
    Json steps = Json::array();
    for (size_t k = 0; k < r.moves.size() && k < 3; ++k)
      steps.push_back({{"carId", r.moves[k].car}, {"direction", r.moves[k].ScreenDirection(board)}});
    tutorials.push_back({{"level", first.name}, {"steps", steps}});
  }
  if (!save("tutorials.json", Json{{"tutorials", tutorials}})) return 1;
  out << "content written to " << dir << "\n";
  return 0;
}

}  // namespace levels
