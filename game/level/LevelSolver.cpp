/*
 * Finds the swipes that empty a parking lot by A* search over car positions. A level is first
 * reduced to a SolverBoard of whole cells. Solve then runs Search at most twice: once with Closure
 * driving out every car that can leave after each slide, and again over single swipes when the
 * first run gave no answer proved shortest and proof is wanted, with the first length as its
 * bound. Occupancy works out what a swipe does in one state, so it must be rebuilt for another
 * state, or kept in step through Remove.
 */
#include "game/level/LevelSolver.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_set>

#include "game/level/LevelFiles.h"

namespace game {

namespace {

constexpr int16_t kFree = -1;
constexpr int16_t kWall = -2;

bool Whole(float v, int& out) {
  float r = std::round(v);
  if (std::fabs(v - r) > 1e-3f) return false;
  out = static_cast<int>(r);
  return true;
}

/// Occupancy of one state: which car (or obstacle) stands on each cell.
struct Occupancy {
  const SolverBoard& b;
  std::vector<int16_t> cells;
  // The cells start as 0, which reads as car 0 and not as free, so Build has to run before the
  // first Slide.
  explicit Occupancy(const SolverBoard& board) : b(board), cells(size_t(board.width) * board.depth) {}
  void Build(const int16_t* state) {
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = b.blocked[i] ? kWall : kFree;
    for (size_t c = 0; c < b.cars.size(); ++c) {
      if (state[c] == Gone) continue;
      const auto& car = b.cars[c];
      // A state holds one coordinate per car, the one along its axis; the other is fixed and comes
      // from the board.
      int x0 = car.alongX ? state[c] : car.x, y0 = car.alongX ? car.y : state[c];
      for (int y = y0; y < y0 + car.h; ++y)
        for (int x = x0; x < x0 + car.w; ++x) cells[size_t(y) * b.width + x] = static_cast<int16_t>(c);
    }
  }
  // Frees one car's cells without a full Build. `pos` must be the position the car was built at,
  // and the caller marks it Gone in the state itself.
  void Remove(int c, int16_t pos) {
    const auto& car = b.cars[size_t(c)];
    int x0 = car.alongX ? pos : car.x, y0 = car.alongX ? car.y : pos;
    for (int y = y0; y < y0 + car.h; ++y)
      for (int x = x0; x < x0 + car.w; ++x) cells[size_t(y) * b.width + x] = kFree;
  }
  /// How far car c at `pos` can go in `dir`; exits when the way to the edge is clear.
  bool Slide(int c, int16_t pos, int dir, Swipe& out) const {
    const auto& car = b.cars[size_t(c)];
    int len = car.alongX ? car.w : car.h;
    int limit = car.alongX ? b.width : b.depth;
    int across0 = car.alongX ? car.y : car.x;
    int across = car.alongX ? car.h : car.w;
    int k = 0;
    while (true) {
      // The next line of cells the leading edge would enter. A car of length 3 at 4 going +1 tests
      // 7, 8 and so on; going -1 it tests 3, 2 and so on.
      int line = dir > 0 ? pos + len + k : pos - 1 - k;
      // Reaching the edge with no cell taken on the way means the car leaves. With a limit of 10,
      // the car at 4 exits once 7, 8 and 9 are free.
      if (line < 0 || line >= limit) {
        out = {c, dir, true, 0};
        return true;
      }
      bool free = true;
      for (int a = across0; a < across0 + across && free; ++a) {
        size_t idx = car.alongX ? size_t(a) * b.width + line : size_t(line) * b.width + a;
        free = cells[idx] == kFree;
      }
      if (!free) break;
      ++k;
    }
    // A car already flush against something makes no swipe, so no search step is spent on an
    // unchanged state.
    if (k == 0) return false;
    out = {c, dir, false, static_cast<int>(pos + dir * k)};
    return true;
  }
};

// Hashes a state id by the positions it stands for, so equal states meet in the set under
// different ids. It keeps a pointer to the vector, not to its data, because the pool reallocates
// as it grows.
struct StateHash {
  const std::vector<int16_t>* pool;
  size_t n;
  size_t operator()(uint32_t id) const {
    const int16_t* s = pool->data() + size_t(id) * n;
    uint64_t h = 1469598103934665603ULL;
    for (size_t i = 0; i < n; ++i) {
      h ^= static_cast<uint16_t>(s[i]);
      h *= 1099511628211ULL;
    }
    return static_cast<size_t>(h ^ (h >> 29));
  }
};
struct StateEq {
  const std::vector<int16_t>* pool;
  size_t n;
  bool operator()(uint32_t a, uint32_t b) const {
    return std::equal(pool->begin() + long(a * n), pool->begin() + long((a + 1) * n), pool->begin() + long(b * n));
  }
};

int Remaining(const int16_t* s, size_t n) {
  int r = 0;
  for (size_t i = 0; i < n; ++i) r += s[i] != Gone;
  return r;
}

/// Takes every exit there is, wave by wave; appends the exits to `moves`, answers the waves.
int Closure(const SolverBoard& b, int16_t* s, Occupancy& occ, std::vector<Swipe>& moves) {
  // Overwrites whatever `occ` held, so callers must not pass an occupancy they still need.
  occ.Build(s);
  int waves = 0;
  while (true) {
    std::vector<Swipe> wave;
    for (size_t c = 0; c < b.cars.size(); ++c) {
      if (s[c] == Gone) continue;
      Swipe sw;
      // The break takes at most one exit per car; a car free both ways leaves in the + direction.
      for (int dir : {1, -1})
        if (occ.Slide(static_cast<int>(c), s[c], dir, sw) && sw.exits) {
          wave.push_back(sw);
          break;
        }
    }
    if (wave.empty()) return waves;
    ++waves;
    // Cars are removed after the whole wave is collected, so a car freed by this wave counts in
    // the next one. If B blocks A and B can leave, B is wave 1, A is wave 2, and the answer is 2.
    for (const auto& sw : wave) {
      occ.Remove(sw.car, s[sw.car]);
      s[sw.car] = Gone;
      moves.push_back(sw);
    }
  }
}

struct Search {
  const SolverBoard& b;
  size_t n;
  bool closure;  // every state is closed under exits
  int upperBound;
  size_t maxNodes;

  // States back to back, n positions each. State `id` starts at id * n and belongs to nodes[id],
  // so both vectors must grow and shrink together.
  std::vector<int16_t> pool;
  struct Node {
    uint32_t parent;
    // Swipes from the start to this node, including the exits that Closure added.
    int g;
    int waves;
    bool closed;
    std::vector<Swipe> moves;  // from the parent
  };
  std::vector<Node> nodes;
  size_t expanded = 0;
  bool exhausted = false;  // ran past maxNodes

  Search(const SolverBoard& board, bool closureMode, int ub, size_t max)
      : b(board), n(board.cars.size()), closure(closureMode), upperBound(ub), maxNodes(max) {}

  // Lower bound: every car left needs a swipe, and one more when taking exits alone cannot clear
  // the lot. Exits never close another car's way, so the cars that exits alone can clear are the
  // same whatever their order: the exits-first clearing decides it.
  int H(const int16_t* s, Occupancy& occ) {
    int r = Remaining(s, n);
    if (r == 0) return 0;
    if (closure) return r + 1;  // a closed state can only go on with a slide
    // Works on a copy, since Closure marks cars Gone in the state it is given.
    scratchState.assign(s, s + n);
    scratchMoves.clear();
    Closure(b, scratchState.data(), occ, scratchMoves);
    // With 5 cars left, exits that clear all 5 give 5; exits that clear just 3 give 6, for the
    // slide that must come in somewhere.
    return static_cast<int>(scratchMoves.size()) == r ? r : r + 1;
  }
  std::vector<int16_t> scratchState;
  std::vector<Swipe> scratchMoves;

  // Answers the goal node, or -1.
  long Run(const SolverState& start, std::vector<Swipe>& path, int& waves) {
    // `occ` has to keep describing the state being expanded while its swipes are tried; H and
    // Closure rebuild `scratch` for each child instead.
    Occupancy occ(b), scratch(b);
    StateHash hs{&pool, n};
    StateEq eq{&pool, n};
    std::unordered_set<uint32_t, StateHash, StateEq> seen(1024, hs, eq);
    using Entry = std::tuple<int, int, uint32_t>;  // f, h, id (larger id first on ties)
    // std::priority_queue pops its greatest element, so the comparison is reversed to get the
    // smallest f, then the smallest h, which is the state nearest to an empty lot.
    auto cmp = [](const Entry& a, const Entry& c) {
      if (std::get<0>(a) != std::get<0>(c)) return std::get<0>(a) > std::get<0>(c);
      if (std::get<1>(a) != std::get<1>(c)) return std::get<1>(a) > std::get<1>(c);
      return std::get<2>(a) < std::get<2>(c);
    };
    std::priority_queue<Entry, std::vector<Entry>, decltype(cmp)> open(cmp);

    pool.assign(start.begin(), start.end());
    std::vector<Swipe> first;
    int w0 = 0;
    if (closure) w0 = Closure(b, pool.data(), occ, first);
    // UINT32_MAX marks the root, where the walk back along the parents stops. The exits taken
    // before the first slide are stored as its own moves.
    nodes.push_back({UINT32_MAX, static_cast<int>(first.size()), w0, false, first});
    seen.insert(0);
    int h0 = H(pool.data(), occ);
    open.push({nodes[0].g + h0, h0, 0});
    std::vector<int16_t> cur(n);

    while (!open.empty()) {
      auto [f, h, id] = open.top();
      open.pop();
      Node& node = nodes[id];
      if (node.closed) continue;
      // An improved node is pushed again and its old entry stays queued; the old g no longer
      // matches. An entry with f 12 and h 5 is dropped once the node's g has fallen from 7 to 6.
      if (f - h != node.g) continue;  // a stale entry
      node.closed = true;
      // H is 0 just when no car is left. The goal is accepted when popped, not when created,
      // because a shorter way could still be queued until then.
      if (h == 0) {
        std::vector<uint32_t> chain;
        for (uint32_t k = id; k != UINT32_MAX; k = nodes[k].parent) chain.push_back(k);
        std::reverse(chain.begin(), chain.end());
        waves = 0;
        for (uint32_t k : chain) {
          path.insert(path.end(), nodes[k].moves.begin(), nodes[k].moves.end());
          waves += nodes[k].waves;
        }
        return id;
      }
      if (++expanded > maxNodes) {
        exhausted = true;
        return -1;
      }
      // The state and g are copied out because adding children can reallocate both `pool` and
      // `nodes`.
      std::copy(pool.begin() + long(id * n), pool.begin() + long((id + 1) * n), cur.begin());
      int g = nodes[id].g;
      occ.Build(cur.data());
      for (size_t c = 0; c < n; ++c) {
        if (cur[c] == Gone) continue;
        for (int dir : {1, -1}) {
          Swipe sw;
          if (!occ.Slide(static_cast<int>(c), cur[c], dir, sw)) continue;
          size_t at = pool.size();
          pool.insert(pool.end(), cur.begin(), cur.end());
          // Valid until the pool next grows; Closure and H leave the pool alone, so it holds for
          // this child.
          int16_t* s = pool.data() + at;
          std::vector<Swipe> moves{sw};
          s[c] = sw.exits ? Gone : static_cast<int16_t>(sw.to);
          int w = 0;
          if (closure) w = Closure(b, s, scratch, moves);
          int ng = g + static_cast<int>(moves.size());
          int nh = H(s, scratch);
          // Keeps strictly shorter sequences only: with a bound of 12, a child at 3 swipes with at
          // least 9 to go is dropped. The state was the last in the pool, so cutting back to `at`
          // removes exactly it.
          if (ng + nh >= upperBound) {
            pool.resize(at);
            continue;
          }
          uint32_t nid = static_cast<uint32_t>(at / n);
          nodes.push_back({id, ng, w, false, std::move(moves)});
          // The positions must be in the pool before this, as the set hashes and compares them
          // through the id. On a duplicate the id is not stored, so the node and its state can be
          // taken off again.
          auto [it, inserted] = seen.insert(nid);
          if (!inserted) {
            nodes.pop_back();
            pool.resize(at);
            Node& old = nodes[*it];
            // A closed node needs no second look: one step never lowers h by more than the swipes
            // it costs, so a state first popped already has its smallest g.
            if (old.closed || old.g <= ng) continue;
            old.parent = id;
            old.g = ng;
            old.waves = w;
            std::vector<Swipe> again{sw};
            // Rebuild the moves for the better parent.
            std::vector<int16_t> tmp(cur);
            // The child's state was cut from the pool and its moves went with the popped node, so
            // both are worked out again from `cur`.
            tmp[c] = sw.exits ? Gone : static_cast<int16_t>(sw.to);
            if (closure) Closure(b, tmp.data(), scratch, again);
            old.moves = std::move(again);
            open.push({ng + nh, nh, *it});
            continue;
          }
          open.push({ng + nh, nh, nid});
        }
      }
    }
    return -1;
  }
};

}  // namespace

bool SolverBoard::FromLevel(const Level& level, SolverBoard& out, std::string& error) {
  SolverBoard b;
  if (!Whole(level.size.x, b.width) || !Whole(level.size.y, b.depth) || b.width < 1 || b.depth < 1) {
    error = "the lot size is not a whole number of cells";
    return false;
  }
  b.blocked.assign(size_t(b.width) * b.depth, 0);
  auto cells = [&](const GridRect& r, const std::string& what, int& x0, int& y0, int& x1, int& y1) {
    if (!Whole(r.x0, x0) || !Whole(r.y0, y0) || !Whole(r.x1, x1) || !Whole(r.y1, y1)) {
      error = what + " is not on whole cells";
      return false;
    }
    // The mask below and the occupancy later are indexed without checks, so everything must lie
    // inside the lot here.
    if (x0 < 0 || y0 < 0 || x1 > b.width || y1 > b.depth) {
      error = what + " lies outside the lot";
      return false;
    }
    return true;
  };
  for (size_t i = 0; i < level.obstacles.size(); ++i) {
    const auto& o = level.obstacles[i];
    // An obstacle without an element blocks nothing and is passed over, but a car without one is
    // an error: skipping it would shift the numbers of later cars away from the level's.
    if (!o.element) continue;
    int x0, y0, x1, y1;
    if (!cells(Footprint(o, level.size.y), "obstacle " + std::to_string(i), x0, y0, x1, y1)) return false;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) b.blocked[size_t(y) * b.width + x] = 1;
  }
  for (size_t i = 0; i < level.movableObjects.size(); ++i) {
    const auto& m = level.movableObjects[i];
    if (!m.element) {
      error = "car " + std::to_string(i) + " has no kind";
      return false;
    }
    int x0, y0, x1, y1;
    if (!cells(Footprint(m, level.size.y), "car " + std::to_string(i), x0, y0, x1, y1)) return false;
    b.cars.push_back({x0, y0, x1 - x0, y1 - y0, DrivesAlongX(m.angle)});
  }
  // `out` is written on success alone; a failed call leaves the caller's board as it was.
  out = std::move(b);
  return true;
}

const char* Swipe::ScreenDirection(const SolverBoard& board) const {
  if (board.cars[size_t(car)].alongX) return dir > 0 ? "Right" : "Left";
  return dir > 0 ? "Down" : "Top";
}

SolverState InitialState(const SolverBoard& board) {
  SolverState s;
  for (const auto& c : board.cars) s.push_back(static_cast<int16_t>(c.alongX ? c.x : c.y));
  return s;
}

// Builds a full occupancy on each call, which suits single queries; a search should keep one and
// reuse it. A wrong car number or a car that has left answers false.
bool TrySwipe(const SolverBoard& board, const SolverState& state, int car, int dir, Swipe& out) {
  if (car < 0 || car >= static_cast<int>(board.cars.size()) || state[size_t(car)] == Gone) return false;
  Occupancy occ(board);
  occ.Build(state.data());
  return occ.Slide(car, state[size_t(car)], dir, out);
}

// Checks nothing: the swipe must have been found for this same state.
void ApplySwipe(SolverState& state, const Swipe& s) {
  state[size_t(s.car)] = s.exits ? Gone : static_cast<int16_t>(s.to);
}

SolveResult Solve(const SolverBoard& board, const SolveOptions& options) {
  SolveResult r;
  int n = static_cast<int>(board.cars.size());
  SolverState start = InitialState(board);
  // Exits-first search: every state has taken all its exits.
  Search greedy(board, true, INT32_MAX, options.maxNodes);
  std::vector<Swipe> path;
  int waves = 0;
  long goal = greedy.Run(start, path, waves);
  r.nodes = greedy.expanded;
  if (goal >= 0) {
    r.status = SolveResult::Status::Solved;
    r.moves = path;
    r.rounds = waves;
    // Every car needs a swipe, and when exits alone cannot clear the lot at least one more.
    int lower = n;
    {
      SolverState s = start;
      Occupancy occ(board);
      std::vector<Swipe> exits;
      Closure(board, s.data(), occ, exits);
      // For 10 cars, exits that clear all give a lower bound of 10; if some car remains, at least
      // one slide is needed and the bound is 11. An answer of that length needs no further proof.
      if (static_cast<int>(exits.size()) < n) lower = n + 1;
    }
    r.optimal = static_cast<int>(path.size()) == lower;
    if (r.optimal || !options.proveShortest) return r;
  }
  if (!options.proveShortest) {
    r.status = greedy.exhausted ? SolveResult::Status::GaveUp : SolveResult::Status::Unsolvable;
    return r;
  }
  // The exact search over every swipe, bounded by what the exits-first search found.
  int bound = goal >= 0 ? static_cast<int>(path.size()) : INT32_MAX;
  // Exits are optional here, so a car may be left standing as a stop for another, which the
  // exits-first search does not try. It has its own full node budget.
  Search exact(board, false, bound, options.maxNodes);
  std::vector<Swipe> best;
  int w2 = 0;
  long g2 = exact.Run(start, best, w2);
  r.nodes += exact.expanded;
  if (g2 >= 0) {
    r.status = SolveResult::Status::Solved;
    r.moves = best;
    // The bound let through only shorter sequences, so this one replaces the first answer;
    // `rounds` still describes the exits-first clearing, or is 0 if there was none.
    r.optimal = true;
    if (goal < 0) r.rounds = 0;
    return r;
  }
  if (!exact.exhausted) {
    // The whole space below the bound was searched: the exits-first answer is the shortest.
    if (goal >= 0)
      r.optimal = true;
    else
      r.status = SolveResult::Status::Unsolvable;
    return r;
  }
  // Out of nodes. If the first search had an answer, it is returned as solved but not marked
  // optimal.
  if (goal < 0) {
    r.status = SolveResult::Status::GaveUp;
    r.error = "no solution found within the node limit";
  }
  return r;
}

SolveResult SolveLevel(const Level& level, const SolveOptions& options) {
  SolverBoard b;
  SolveResult r;
  // FromLevel writes its message straight into the result, so NotOnGrid arrives with the reason.
  if (!SolverBoard::FromLevel(level, b, r.error)) {
    r.status = SolveResult::Status::NotOnGrid;
    return r;
  }
  return Solve(b, options);
}

}  // namespace game
