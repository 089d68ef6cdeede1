#include "game/level/tools/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "game/level/LevelFiles.h"
#include "game/level/Placement.h"

namespace game {

using engine::Vector2;

namespace {

/// A small seeded generator of our own, so that a seed makes the same level everywhere.
struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
  uint64_t Next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  int Range(int lo, int hi) { return hi <= lo ? lo : lo + static_cast<int>(Next() % uint64_t(hi - lo)); }
  float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24); }
};

constexpr int kFree = -1, kWall = -2;

struct Rect {
  int x0, y0, x1, y1;
};

struct Grid {
  int w, h;
  std::vector<int> cell;      // kFree, kWall or a car number
  std::vector<uint8_t> keep;  // cells that must stay clear (the tutorial car's way out)
  std::vector<uint8_t> open;  // cells no obstacle may take (the rings and their ways out)
  Grid(int w_, int h_)
      : w(w_), h(h_), cell(size_t(w_) * h_, kFree), keep(size_t(w_) * h_, 0), open(size_t(w_) * h_, 0) {}
  bool Free(const Rect& r) const {
    if (r.x0 < 0 || r.y0 < 0 || r.x1 > w || r.y1 > h) return false;
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x)
        if (cell[size_t(y) * w + x] != kFree || keep[size_t(y) * w + x]) return false;
    return true;
  }
  void Fill(const Rect& r, int v) {
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) cell[size_t(y) * w + x] = v;
  }
};

struct PlacedCar {
  Rect r;
  bool alongX;
  const MovableObject* kind;
  int angle;
};

/// The strip a car sweeps to leave the lot in direction dir.
Rect ExitStrip(const Grid& g, const Rect& r, bool alongX, int dir) {
  if (alongX) return dir > 0 ? Rect{r.x1, r.y0, g.w, r.y1} : Rect{0, r.y0, r.x0, r.y1};
  return dir > 0 ? Rect{r.x0, r.y1, r.x1, g.h} : Rect{r.x0, 0, r.x1, r.y0};
}

bool StripClear(const Grid& g, const Rect& s) {
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x)
      if (g.cell[size_t(y) * g.w + x] != kFree) return false;
  return true;
}

bool Touches(const std::vector<uint8_t>& mask, int w, const Rect& r) {
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x)
      if (mask[size_t(y) * w + x]) return true;
  return false;
}

template <class Kind>
const Kind* Pick(const std::vector<std::unique_ptr<Kind>>& kinds, Rng& rng) {
  float total = 0;
  for (const auto& k : kinds) total += std::max(0.0f, k->generatorPR);
  if (total <= 0) return kinds.empty() ? nullptr : kinds[size_t(rng.Range(0, int(kinds.size())))].get();
  float x = rng.Unit() * total;
  for (const auto& k : kinds) {
    x -= std::max(0.0f, k->generatorPR);
    if (x < 0) return k.get();
  }
  return kinds.back().get();
}

/// The grid corner a record needs so that its footprint starts at (x0, y0).
Vector2 CornerFor(int angle, Vector2 footprint, int x0, int y0, float depth) {
  GridRect at0 = RecordFootprint({0, 0}, angle, false, footprint, depth);
  return {static_cast<float>(x0) - std::round(at0.x0), static_cast<float>(y0) - std::round(at0.y0)};
}

Rect RectOf(int angle, Vector2 footprint, int x0, int y0) {
  bool across = DrivesAlongX(angle);
  int w = static_cast<int>(across ? footprint.y : footprint.x),
      h = static_cast<int>(across ? footprint.x : footprint.y);
  return {x0, y0, x0 + w, y0 + h};
}

}  // namespace

int FairMoveLimit(int n) { return n + std::max(5, static_cast<int>(std::ceil(n * 0.4))); }
int MinimumMoveMargin(int n) { return std::max(3, static_cast<int>(std::ceil(n * 0.1))); }

void SetFairLimits(Level& level, int n) {
  level.maxStepRemain = FairMoveLimit(n);
  float t = 30.0f + 5.0f * static_cast<float>(n);
  level.maxTimeCountDown = std::ceil(t / 10.0f) * 10.0f;
}

namespace {

/// One go at a level with the options' seed.
GenerateResult GenerateOnce(const KindCatalogue& kinds, const GenerateOptions& o) {
  GenerateResult res;
  if (o.width < 3 || o.depth < 3) {
    res.error = "the lot must be at least 3 x 3 cells";
    return res;
  }
  if (kinds.movableObjects.empty()) {
    res.error = "the catalogue has no car kinds";
    return res;
  }
  Rng rng(o.seed);
  Grid g(o.width, o.depth);
  float depth = static_cast<float>(o.depth);
  Level& level = res.level;
  level = Level(Vector2(static_cast<float>(o.width), depth));
  std::vector<PlacedCar> cars;

  // Fixed cars first, with their way out kept clear.
  for (const auto& fc : o.fixedCars) {
    const MovableObject* k = kinds.Movable(fc.kind);
    if (!k) {
      res.error = "fixed car kind \"" + fc.kind + "\" is not in the catalogue";
      return res;
    }
    GridRect fr = RecordFootprint(fc.position, fc.angle, false, k->Size(), depth);
    Rect r{int(std::round(fr.x0)), int(std::round(fr.y0)), int(std::round(fr.x1)), int(std::round(fr.y1))};
    if (!g.Free(r)) {
      res.error = "fixed car at (" + std::to_string(fc.position.x) + ", " + std::to_string(fc.position.y) +
                  ") does not fit on the lot";
      return res;
    }
    g.Fill(r, static_cast<int>(cars.size()));
    Rect s = ExitStrip(g, r, DrivesAlongX(fc.angle), fc.keepClearDir);
    for (int y = s.y0; y < s.y1; ++y)
      for (int x = s.x0; x < s.x1; ++x) g.keep[size_t(y) * g.w + x] = 1;
    cars.push_back({r, DrivesAlongX(fc.angle), k, fc.angle});
  }

  // Rings: v waits for H, H for w, w for G and G for v, each held at its other end by a bollard;
  // sliding v away from G breaks the ring. Laid out on an 18 x 21 block, mirrored at random.
  const Obstacle* bollard = kinds.GetObstacle("Bollard3x1");
  const MovableObject* car6 = kinds.Movable("Movable3x6");
  // Every corner of the lot where a ring's block fits, in a random order, each with a random
  // mirroring: so a ring is placed wherever there is room, and only a lot without room says so.
  std::vector<std::pair<int, int>> corners;
  for (int oy = 1; oy + 21 <= o.depth; ++oy)
    for (int ox = 1; ox + 18 <= o.width; ++ox) corners.push_back({ox, oy});
  for (size_t i = corners.size(); i > 1; --i) std::swap(corners[i - 1], corners[size_t(rng.Range(0, int(i)))]);
  int ring = 0;
  for (size_t at = 0; bollard && car6 && ring < o.rings && at < corners.size(); ++at) {
    auto [ox, oy] = corners[at];
    bool fx = rng.Range(0, 2) == 1, fy = rng.Range(0, 2) == 1;
    auto place = [&](Rect r) {
      if (fx) r = {18 - r.x1, r.y0, 18 - r.x0, r.y1};
      if (fy) r = {r.x0, 21 - r.y1, r.x1, 21 - r.y0};
      return Rect{r.x0 + ox, r.y0 + oy, r.x1 + ox, r.y1 + oy};
    };
    struct Piece {
      Rect r;
      bool car, alongX;
      int exitDir;  // the way out once the ring is broken, along the piece's axis in grid terms
    };
    std::vector<Piece> pieces = {
        {place({9, 6, 15, 9}), true, true, fx ? 1 : -1},      // G leaves towards x = 0
        {place({6, 15, 12, 18}), true, true, fx ? -1 : 1},    // H leaves towards the other side in x
        {place({6, 3, 9, 9}), true, false, fy ? -1 : 1},      // v leaves towards the near edge
        {place({12, 12, 15, 18}), true, false, fy ? 1 : -1},  // w leaves towards the far edge
        {place({6, 2, 9, 3}), false, false, 0},
        {place({15, 6, 16, 9}), false, false, 0},
        {place({2, 15, 3, 18}), false, false, 0},
        {place({12, 18, 15, 19}), false, false, 0},
    };
    bool fits = true;
    for (const auto& p : pieces) fits = fits && g.Free(p.r) && !Touches(g.open, g.w, p.r);
    // The ways out must not run into an obstacle (an earlier ring's bollard).
    for (const auto& p : pieces)
      if (fits && p.car) {
        Rect st = ExitStrip(g, p.r, p.alongX, p.exitDir);
        for (int y = st.y0; y < st.y1 && fits; ++y)
          for (int x = st.x0; x < st.x1 && fits; ++x) fits = g.cell[size_t(y) * g.w + x] != kWall;
      }
    Rect whole = place({0, 0, 18, 21});
    if (!fits) continue;
    // The ring's block and the ways out stay free of obstacles; its cars go first in the list.
    for (int y = whole.y0; y < whole.y1; ++y)
      for (int x = whole.x0; x < whole.x1; ++x) g.open[size_t(y) * g.w + x] = 1;
    for (const auto& p : pieces) {
      if (!p.car) continue;
      Rect s = ExitStrip(g, p.r, p.alongX, p.exitDir);
      for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) g.open[size_t(y) * g.w + x] = 1;
    }
    for (const auto& p : pieces) {
      if (p.car) {
        int angle = p.alongX ? (rng.Range(0, 2) ? 90 : 270) : (rng.Range(0, 2) ? 0 : 180);
        g.Fill(p.r, static_cast<int>(cars.size()));
        cars.push_back({p.r, p.alongX, car6, angle});
      } else {
        int angle = p.r.x1 - p.r.x0 == 1 ? 90 : 0;
        g.Fill(p.r, kWall);
        level.obstacles.emplace_back(bollard, CornerFor(angle, bollard->Size(), p.r.x0, p.r.y0, depth), angle, false);
      }
    }
    ++ring;
  }
  res.placedRings = ring;

  // Obstacles, away from the lot's outer ring so that they do not wall in the edge rows.
  std::vector<std::pair<const Obstacle*, Rect>> obstacles;
  for (int i = 0, tries = 0; i < o.obstacles && tries < o.obstacles * 200; ++tries) {
    const Obstacle* k = Pick(kinds.obstacles, rng);
    if (!k) break;
    int angle = rng.Range(0, 2) * 90;
    Rect r = RectOf(angle, k->Size(), 0, 0);
    int rw = r.x1, rh = r.y1;
    int x0 = rng.Range(1, o.width - rw), y0 = rng.Range(1, o.depth - rh);
    r = {x0, y0, x0 + rw, y0 + rh};
    if (!g.Free(r) || Touches(g.open, g.w, r)) continue;
    g.Fill(r, kWall);
    obstacles.push_back({k, r});
    Vector2 pos = CornerFor(angle, k->Size(), x0, y0, depth);
    level.obstacles.emplace_back(k, pos, angle, false);
    ++i;
    ++res.placedObstacles;
  }

  // Cars that each have a way out past the cars placed before them.
  int wanted = o.cars - static_cast<int>(o.fixedCars.size());
  // A random car; `near` >= 0 puts it across the way out of car `near` (a chain of cars that
  // must leave first).
  auto candidate = [&](bool needExit, PlacedCar& out, int near = -1) {
    const MovableObject* k = Pick(kinds.movableObjects, rng);
    int angle = rng.Range(0, 4) * 90;
    Rect r0 = RectOf(angle, k->Size(), 0, 0);
    if (r0.x1 > o.width || r0.y1 > o.depth) return false;
    int x0 = rng.Range(0, o.width - r0.x1 + 1), y0 = rng.Range(0, o.depth - r0.y1 + 1);
    if (near >= 0) {
      const PlacedCar& a = cars[size_t(near)];
      Rect st = ExitStrip(g, a.r, a.alongX, rng.Range(0, 2) ? 1 : -1);
      if (st.x1 <= st.x0 || st.y1 <= st.y0 || (needExit && !StripClear(g, st))) return false;
      int sx = rng.Range(st.x0, st.x1), sy = rng.Range(st.y0, st.y1);
      x0 = sx - rng.Range(0, r0.x1), y0 = sy - rng.Range(0, r0.y1);
    }
    Rect r{x0, y0, x0 + r0.x1, y0 + r0.y1};
    if (!g.Free(r)) return false;
    bool ax = DrivesAlongX(angle);
    if (needExit && !StripClear(g, ExitStrip(g, r, ax, 1)) && !StripClear(g, ExitStrip(g, r, ax, -1))) return false;
    out = {r, ax, k, angle};
    return true;
  };
  // Waves of the exits-first clearing with `extra` on the lot too, and the sum of every car's
  // wave: more waves mean longer chains of cars that must leave first.
  auto depthScore = [&](const PlacedCar& extra) {
    std::vector<PlacedCar> all = cars;
    all.push_back(extra);
    std::vector<int> cell(g.cell.size(), kFree);
    for (size_t i = 0; i < g.cell.size(); ++i)
      if (g.cell[i] == kWall) cell[i] = kWall;
    for (size_t c = 0; c < all.size(); ++c)
      for (int y = all[c].r.y0; y < all[c].r.y1; ++y)
        for (int x = all[c].r.x0; x < all[c].r.x1; ++x) cell[size_t(y) * g.w + x] = static_cast<int>(c);
    auto clear = [&](const Rect& st) {
      for (int y = st.y0; y < st.y1; ++y)
        for (int x = st.x0; x < st.x1; ++x)
          if (cell[size_t(y) * g.w + x] != kFree) return false;
      return true;
    };
    int closedWays = 0;  // ways out that some car stands in
    for (const auto& c : all)
      for (int dir : {1, -1}) closedWays += !clear(ExitStrip(g, c.r, c.alongX, dir)) ? 1 : 0;
    std::vector<int> wave(all.size(), 0);
    int waves = 0, sum = 0;
    size_t left = all.size();
    while (left > 0) {
      std::vector<size_t> go;
      for (size_t c = 0; c < all.size(); ++c)
        if (!wave[c] &&
            (clear(ExitStrip(g, all[c].r, all[c].alongX, 1)) || clear(ExitStrip(g, all[c].r, all[c].alongX, -1))))
          go.push_back(c);
      if (go.empty()) break;
      ++waves;
      for (size_t c : go) {
        wave[c] = waves;
        sum += waves;
        --left;
        for (int y = all[c].r.y0; y < all[c].r.y1; ++y)
          for (int x = all[c].r.x0; x < all[c].r.x1; ++x) cell[size_t(y) * g.w + x] = kFree;
      }
    }
    return waves * 100000 + sum * 100 + closedWays;
  };
  int waves = 0;  // rounds of the cars placed so far, as the greedy placements measured them
  auto placeGuided = [&](int target) {
    int fails = 0;
    while (static_cast<int>(cars.size()) - static_cast<int>(o.fixedCars.size()) < target && fails < 4000) {
      PlacedCar best{};
      int bestScore = -1, found = 0;
      bool greedy = rng.Unit() < o.difficulty || waves < o.rounds;
      for (int t = 0; t < 600 && found < (greedy ? 16 : 1); ++t) {
        PlacedCar c;
        int near = greedy && !cars.empty() && (t % 2 == 0) ? rng.Range(0, static_cast<int>(cars.size())) : -1;
        if (!candidate(true, c, near)) continue;
        ++found;
        int score = greedy ? depthScore(c) : 0;
        if (score > bestScore) bestScore = score, best = c;
      }
      if (!found) {
        ++fails;
        continue;
      }
      if (greedy) waves = std::max(waves, bestScore / 100000);
      g.Fill(best.r, static_cast<int>(cars.size()));
      cars.push_back(best);
    }
  };
  placeGuided(wanted);

  for (const auto& c : cars) {
    Vector2 pos = CornerFor(c.angle, c.kind->Size(), c.r.x0, c.r.y0, depth);
    level.movableObjects.emplace_back(c.kind, pos, c.angle, false);
  }
  SolveOptions so;
  so.maxNodes = o.solverNodes;
  res.solution = SolveLevel(level, so);

  // Walkers on free straight runs of the lot that no car can ever drive through: every car's lane
  // (its row or column band between the obstacles around it) stays clear of them, so a walker
  // never stands in a swipe's way and the solution holds in the game as it is.
  std::vector<uint8_t> lane(g.cell.size(), 0);
  for (const auto& c : cars) {
    int across0 = c.alongX ? c.r.y0 : c.r.x0, across1 = c.alongX ? c.r.y1 : c.r.x1;
    int limit = c.alongX ? g.w : g.h;
    auto walled = [&](int line) {
      for (int a = across0; a < across1; ++a)
        if (g.cell[c.alongX ? size_t(a) * g.w + line : size_t(line) * g.w + a] == kWall) return true;
      return false;
    };
    int lo = c.alongX ? c.r.x0 : c.r.y0, hi = c.alongX ? c.r.x1 : c.r.y1;
    while (lo > 0 && !walled(lo - 1)) --lo;
    while (hi < limit && !walled(hi)) ++hi;
    for (int line = lo; line < hi; ++line)
      for (int a = across0; a < across1; ++a) lane[c.alongX ? size_t(a) * g.w + line : size_t(line) * g.w + a] = 1;
  }
  auto open = [&](int x, int y) { return g.cell[size_t(y) * g.w + x] == kFree && !lane[size_t(y) * g.w + x]; };
  const Movement* walker = kinds.GetMovement(0);
  for (int i = 0, tries = 0; walker && i < o.walkers && tries < 500; ++tries) {
    int y = rng.Range(0, o.depth), x = rng.Range(0, o.width);
    if (!open(x, y)) continue;
    int x1 = x;
    while (x1 + 1 < o.width && open(x1 + 1, y)) ++x1;
    if (x1 - x < 4) continue;
    level.movements.emplace_back(walker, std::vector<Vector2>{{float(x), float(y)}, {float(x1), float(y)}}, false);
    for (int xx = x; xx <= x1; ++xx) g.cell[size_t(y) * g.w + xx] = kWall;  // one walker per run
    ++i;
    ++res.placedWalkers;
  }

  res.placedCars = static_cast<int>(cars.size());
  if (!res.solution.solved()) {
    res.error = "the generated level could not be solved (" + res.solution.error + ")";
    return res;
  }
  SetFairLimits(level, res.solution.length());
  auto shortOf = [&](int placed, int asked, const char* what, const char* why) {
    if (placed < asked)
      res.shortfalls.push_back("only " + std::to_string(placed) + " of " + std::to_string(asked) + " " + what + " fit" +
                               why);
  };
  shortOf(res.placedCars, o.cars, "cars", "");
  shortOf(res.placedRings, o.rings, "rings",
          " (a ring needs a free block of 18 x 21 cells with its ways out, apart from the other rings)");
  shortOf(res.placedObstacles, o.obstacles, "obstacles", "");
  shortOf(res.placedWalkers, o.walkers, "walkers",
          " (a walker needs a straight run of 5 free cells that no car drives through)");
  if (res.solution.rounds < o.rounds)
    res.shortfalls.push_back("the chains of waiting cars reach " + std::to_string(res.solution.rounds) +
                             " rounds, not the " + std::to_string(o.rounds) + " asked for");
  res.ok = true;
  return res;
}

}  // namespace

GenerateResult GenerateParkingLevel(const KindCatalogue& kinds, const GenerateOptions& options) {
  if (options.width < 3 || options.depth < 3) {
    GenerateResult res;
    res.error = "the lot must be at least 3 x 3 cells";
    return res;
  }
  // A level is only handed out solved; a layout the solver cannot clear is made again from the
  // next seed (the answer names the seed it used through the level it holds).
  GenerateResult res;
  for (uint64_t attempt = 0; attempt < 8; ++attempt) {
    GenerateOptions o = options;
    o.seed = options.seed + attempt * 0x9E3779B97F4A7C15ULL;
    res = GenerateOnce(kinds, o);
    if (res.ok || res.error.rfind("the generated level could not be solved", 0) != 0) return res;
  }
  return res;
}

}  // namespace game
