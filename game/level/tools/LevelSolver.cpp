#include "game/level/tools/LevelSolver.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <queue>
#include <tuple>
#include <unordered_set>

#include "game/level/LevelFiles.h"
#include "game/level/tools/BoardCells.h"

namespace game {

namespace {

bool Whole(float v, int& out) {
  float r = std::round(v);
  if (std::fabs(v - r) > 1e-3f) return false;
  out = static_cast<int>(r);
  return true;
}

struct Rect {
  int x0, y0, x1, y1;
  bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

/// Counts disjoint groups of cars that hold each other in. A group is closed when each of its
/// cars, in each direction not walled off by an obstacle, has a car of the group in its way: then
/// no car of the group can leave before some car of the group moves aside, so every such group
/// costs a swipe beyond the one per car. Groups are found smallest-first by shrinking.
class Packer {
 public:
  /// -1 when some car is walled in both ways and can never leave.
  int Count(const BoardCells& occ, const std::vector<int>& cars) {
    m_ = cars.size();
    local_.assign(occ.board().cars.size(), -1);
    for (size_t i = 0; i < m_; ++i) local_[size_t(cars[i])] = static_cast<int>(i);
    dead_.assign(2 * m_, 0);
    start_.assign(2 * m_ + 1, 0);
    blk_.clear();
    for (size_t i = 0; i < m_; ++i)
      for (int d = 0; d < 2; ++d) {
        bool dead = false;
        occ.Path(cars[i], d == 0 ? 1 : -1, dead, path_);
        dead_[2 * i + size_t(d)] = dead;
        if (!dead)
          for (int v : path_)
            if (local_[size_t(v)] >= 0) blk_.push_back(local_[size_t(v)]);
        start_[2 * i + size_t(d) + 1] = static_cast<int>(blk_.size());
      }
    for (size_t i = 0; i < m_; ++i)
      if (dead_[2 * i] && dead_[2 * i + 1]) return -1;
    // Reverse index: the ways each car stands in.
    revStart_.assign(m_ + 1, 0);
    for (int v : blk_) ++revStart_[size_t(v) + 1];
    std::partial_sum(revStart_.begin(), revStart_.end(), revStart_.begin());
    rev_.assign(blk_.size(), 0);
    std::vector<int> fill(revStart_.begin(), revStart_.end() - 1);
    for (size_t slot = 0; slot < 2 * m_; ++slot)
      for (int k = start_[slot]; k < start_[slot + 1]; ++k) rev_[size_t(fill[size_t(blk_[size_t(k)])]++)] = int(slot);

    std::vector<uint8_t> s(m_, 1);
    size_t left = Close(s);
    int groups = 0;
    std::vector<uint8_t> r, t;
    while (left > 0) {
      r = s;
      for (size_t c = 0; c < m_; ++c) {
        if (!r[c]) continue;
        t = r;
        t[c] = 0;
        if (Close(t) > 0) r.swap(t);
      }
      ++groups;
      for (size_t c = 0; c < m_; ++c)
        if (r[c]) s[c] = 0;
      left = Close(s);
    }
    return groups;
  }

 private:
  /// Shrinks `s` to its largest closed part; answers its size.
  size_t Close(std::vector<uint8_t>& s) {
    cnt_.assign(2 * m_, 0);
    queue_.clear();
    size_t size = 0;
    for (size_t c = 0; c < m_; ++c) {
      if (!s[c]) continue;
      ++size;
      bool loose = false;
      for (int d = 0; d < 2; ++d) {
        size_t slot = 2 * c + size_t(d);
        for (int k = start_[slot]; k < start_[slot + 1]; ++k) cnt_[slot] += s[size_t(blk_[size_t(k)])];
        loose = loose || (!dead_[slot] && cnt_[slot] == 0);
      }
      if (loose) queue_.push_back(static_cast<int>(c));
    }
    while (!queue_.empty()) {
      int c = queue_.back();
      queue_.pop_back();
      if (!s[size_t(c)]) continue;
      s[size_t(c)] = 0;
      --size;
      for (int k = revStart_[size_t(c)]; k < revStart_[size_t(c) + 1]; ++k) {
        size_t slot = size_t(rev_[size_t(k)]);
        size_t y = slot / 2;
        if (s[y] && --cnt_[slot] == 0 && !dead_[slot]) queue_.push_back(static_cast<int>(y));
      }
    }
    return size;
  }

  size_t m_ = 0;
  std::vector<int> local_, start_, blk_, revStart_, rev_, cnt_, queue_, path_;
  std::vector<uint8_t> dead_;
};

std::vector<int> Present(const int16_t* s, const std::vector<int>& cars) {
  std::vector<int> out;
  for (int c : cars)
    if (s[c] != Gone) out.push_back(c);
  return out;
}

/// Lets every car of `cars` that can leave do so, until none can; appends the exits.
void TakeExits(BoardCells& occ, const std::vector<int>& cars, std::vector<Swipe>& moves) {
  bool any = true;
  while (any) {
    any = false;
    for (int c : cars) {
      if (occ.state()[size_t(c)] == Gone) continue;
      Swipe sw;
      for (int dir : {1, -1})
        if (occ.Slide(c, dir, sw) && sw.exits) {
          occ.Move(c, Gone);
          moves.push_back(sw);
          any = true;
          break;
        }
    }
  }
}

/// The cells a car can ever cover or drive through: its lane between the obstacles (or edges)
/// around it. Cars whose lanes do not meet never change each other's swipes.
Rect Lane(const SolverBoard& b, int c) {
  const auto& car = b.cars[size_t(c)];
  auto wall = [&](int line, int a) {
    return car.alongX ? b.blocked[size_t(a) * b.width + line] != 0 : b.blocked[size_t(line) * b.width + a] != 0;
  };
  int across0 = car.alongX ? car.y : car.x, across = car.alongX ? car.h : car.w;
  int pos = car.alongX ? car.x : car.y, len = car.alongX ? car.w : car.h;
  int limit = car.alongX ? b.width : b.depth;
  auto lineWalled = [&](int line) {
    for (int a = across0; a < across0 + across; ++a)
      if (wall(line, a)) return true;
    return false;
  };
  int lo = pos, hi = pos + len;
  while (lo > 0 && !lineWalled(lo - 1)) --lo;
  while (hi < limit && !lineWalled(hi)) ++hi;
  return car.alongX ? Rect{lo, car.y, hi, car.y + car.h} : Rect{car.x, lo, car.x + car.w, hi};
}

/// Groups of cars whose lanes meet, directly or through others.
std::vector<std::vector<int>> IndependentGroups(const SolverBoard& b, const std::vector<int>& cars) {
  std::vector<int> parent(cars.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto find = [&](int i) {
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
  };
  std::vector<Rect> lanes;
  for (int c : cars) lanes.push_back(Lane(b, c));
  for (size_t i = 0; i < cars.size(); ++i)
    for (size_t j = i + 1; j < cars.size(); ++j)
      if (lanes[i].Overlaps(lanes[j])) parent[size_t(find(int(i)))] = find(int(j));
  std::vector<std::vector<int>> groups;
  std::vector<int> slot(cars.size(), -1);
  for (size_t i = 0; i < cars.size(); ++i) {
    int r = find(int(i));
    if (slot[size_t(r)] < 0) {
      slot[size_t(r)] = static_cast<int>(groups.size());
      groups.emplace_back();
    }
    groups[size_t(slot[size_t(r)])].push_back(cars[i]);
  }
  return groups;
}

/// A* over swipes of a set of cars, holding at most `maxNodes` states (and weighing at most
/// 16 x maxNodes / cars of them). With `exitsFirst` every
/// state has let out every car that can leave (a swipe is then one move aside plus the exits it
/// opens), which keeps the search small but is not proved to find the shortest; without it every
/// swipe is a step, and the answer is the shortest.
class Search {
 public:
  /// `weight` > 1 leans on the estimate (g + weight x h): quicker to a solution, not the shortest,
  /// and its lower bound means nothing.
  Search(const SolverBoard& board, std::vector<int> cars, bool exitsFirst, int bound, size_t maxNodes, int weight = 1)
      : b_(board),
        n_(board.cars.size()),
        cars_(std::move(cars)),
        exitsFirst_(exitsFirst),
        bound_(bound),
        maxNodes_(std::max<size_t>(maxNodes, 1)),
        weight_(weight),
        occ_(board),
        seen_(1024, Hash{this}, Eq{this}) {}

  bool found = false;
  bool exhausted = false;
  /// When not found: no solution of the cars is shorter than this (within the bound).
  int lowerBound = 0;
  std::vector<Swipe> path;
  size_t stored() const { return nodes_.size(); }
  int length() const { return static_cast<int>(path.size()); }

  void Run(const SolverState& start) {
    occ_.Build(start.data());
    pool_.assign(start.begin(), start.end());
    std::vector<Swipe> first;
    if (exitsFirst_) {
      TakeExits(occ_, cars_, first);
      std::copy(occ_.state().begin(), occ_.state().end(), pool_.begin());
    }
    int h0 = H();
    lowerBound = h0 < 0 ? INT_MAX : static_cast<int>(first.size()) + h0;
    if (h0 < 0) return;  // a car can never leave
    AddNode(UINT32_MAX, static_cast<int>(first.size()), first);
    seen_.insert(0);
    Push(0, nodes_[0].g, h0);
    std::vector<int16_t> cur(n_);
    std::vector<Swipe> moves;
    while (!open_.empty()) {
      auto [f, h, id, eg] = open_.top();
      open_.pop();
      Node& node = nodes_[id];
      if (node.closed || eg != node.g) continue;  // done already, or a stale entry
      node.closed = true;
      if (h == 0) {
        Finish(id);
        return;
      }
      std::copy(pool_.begin() + long(id * n_), pool_.begin() + long((id + 1) * n_), cur.begin());
      int g = node.g;
      for (int c : cars_) {
        if (cur[size_t(c)] == Gone) continue;
        for (int dir : {1, -1}) {
          occ_.Sync(cur.data());
          Swipe sw;
          if (!occ_.Slide(c, dir, sw)) continue;
          occ_.Move(c, sw.exits ? Gone : static_cast<int16_t>(sw.to));
          moves.assign(1, sw);
          if (exitsFirst_) TakeExits(occ_, cars_, moves);
          // The work of weighing a state grows with the cars, so a large group weighs fewer.
          if ((work_ += cars_.size()) > 16 * maxNodes_) {
            exhausted = true;
            lowerBound = std::min(bound_, f);
            return;
          }
          int nh = H();
          int ng = g + static_cast<int>(moves.size());
          if (nh < 0) continue;
          if (weight_ == 1) nh = std::max(nh, f - ng);  // never below the parent's bound: f grows along a path
          if (ng + nh >= bound_) continue;
          size_t at = pool_.size();
          pool_.insert(pool_.end(), occ_.state().begin(), occ_.state().end());
          uint32_t nid = static_cast<uint32_t>(at / n_);
          auto it = seen_.find(nid);
          if (it != seen_.end()) {
            pool_.resize(at);
            Node& old = nodes_[*it];
            if (old.g <= ng) continue;
            // A shorter way to a known state: take it, and look at the state again.
            old.parent = id;
            old.g = ng;
            old.closed = false;
            old.begin = static_cast<uint32_t>(store_.size());
            old.count = static_cast<uint32_t>(moves.size());
            store_.insert(store_.end(), moves.begin(), moves.end());
            Push(*it, ng, nh);
            continue;
          }
          if (nodes_.size() >= maxNodes_) {
            pool_.resize(at);
            exhausted = true;
            lowerBound = std::min(bound_, f);  // the smallest bound still open: this node's
            return;
          }
          AddNode(id, ng, moves);
          seen_.insert(nid);
          Push(nid, ng, nh);
        }
      }
    }
    // Every state below the bound was seen: nothing shorter than the bound exists.
    lowerBound = bound_;
  }

 private:
  struct Node {
    uint32_t parent;
    int g;
    uint32_t begin, count;  // the swipes from the parent, in store_
    bool closed;
  };
  struct Hash {
    const Search* s;
    size_t operator()(uint32_t id) const {
      const int16_t* p = s->pool_.data() + size_t(id) * s->n_;
      uint64_t h = 1469598103934665603ULL;
      for (int c : s->cars_) {
        h ^= static_cast<uint16_t>(p[c]);
        h *= 1099511628211ULL;
      }
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  struct Eq {
    const Search* s;
    bool operator()(uint32_t a, uint32_t c) const {
      const int16_t* pa = s->pool_.data() + size_t(a) * s->n_;
      const int16_t* pc = s->pool_.data() + size_t(c) * s->n_;
      for (int k : s->cars_)
        if (pa[k] != pc[k]) return false;
      return true;
    }
  };
  using Entry = std::tuple<int, int, uint32_t, int>;  // f, h, id, g
  struct Later {
    bool operator()(const Entry& a, const Entry& c) const {
      if (std::get<0>(a) != std::get<0>(c)) return std::get<0>(a) > std::get<0>(c);
      if (std::get<1>(a) != std::get<1>(c)) return std::get<1>(a) > std::get<1>(c);
      return std::get<2>(a) < std::get<2>(c);  // newer states first: deeper on ties
    }
  };

  /// The lower bound of the state the cells show (−1: some car can never leave).
  int H() {
    std::vector<int> present = Present(occ_.state().data(), cars_);
    if (present.empty()) return 0;
    int groups = packer_.Count(occ_, present);
    return groups < 0 ? -1 : static_cast<int>(present.size()) + groups;
  }
  void AddNode(uint32_t parent, int g, const std::vector<Swipe>& moves) {
    nodes_.push_back({parent, g, static_cast<uint32_t>(store_.size()), static_cast<uint32_t>(moves.size()), false});
    store_.insert(store_.end(), moves.begin(), moves.end());
  }
  void Push(uint32_t id, int g, int h) { open_.push({g + weight_ * h, h, id, g}); }
  void Finish(uint32_t id) {
    std::vector<uint32_t> chain;
    for (uint32_t k = id; k != UINT32_MAX; k = nodes_[k].parent) chain.push_back(k);
    std::reverse(chain.begin(), chain.end());
    for (uint32_t k : chain)
      path.insert(path.end(), store_.begin() + nodes_[k].begin, store_.begin() + nodes_[k].begin + nodes_[k].count);
    found = true;
    lowerBound = static_cast<int>(path.size());
  }

  const SolverBoard& b_;
  size_t n_;
  std::vector<int> cars_;
  bool exitsFirst_;
  int bound_;
  size_t maxNodes_;
  int weight_;
  size_t work_ = 0;
  BoardCells occ_;
  Packer packer_;
  std::vector<int16_t> pool_;
  std::vector<Node> nodes_;
  std::vector<Swipe> store_;
  std::unordered_set<uint32_t, Hash, Eq> seen_;
  std::priority_queue<Entry, std::vector<Entry>, Later> open_;
};

/// A quick way through when the search ran out of room: every car that can leave does, then the
/// move aside that leaves the smallest bound, never back to a state seen before.
bool Greedy(const SolverBoard& b, const std::vector<int>& cars, const SolverState& start, std::vector<Swipe>& out,
            size_t& nodes) {
  BoardCells occ(b);
  occ.Build(start.data());
  Packer packer;
  TakeExits(occ, cars, out);
  std::unordered_set<uint64_t> seen;
  auto key = [&](const SolverState& s) {
    uint64_t h = 1469598103934665603ULL;
    for (int c : cars) h = (h ^ static_cast<uint16_t>(s[size_t(c)])) * 1099511628211ULL;
    return h;
  };
  for (size_t step = 0; step < 8 * cars.size() + 8; ++step) {
    std::vector<int> present = Present(occ.state().data(), cars);
    if (present.empty()) return true;
    SolverState cur = occ.state(), best;
    std::vector<Swipe> bestMoves, moves;
    int bestH = INT_MAX;
    for (int c : present)
      for (int dir : {1, -1}) {
        occ.Sync(cur.data());
        Swipe sw;
        if (!occ.Slide(c, dir, sw)) continue;
        occ.Move(c, sw.exits ? Gone : static_cast<int16_t>(sw.to));
        moves.assign(1, sw);
        TakeExits(occ, cars, moves);
        ++nodes;
        if (seen.count(key(occ.state()))) continue;
        std::vector<int> left = Present(occ.state().data(), cars);
        int groups = left.empty() ? 0 : packer.Count(occ, left);
        if (groups < 0) continue;
        int h = static_cast<int>(left.size()) + groups;
        if (h < bestH) bestH = h, best = occ.state(), bestMoves = moves;
      }
    if (bestH == INT_MAX) return false;
    seen.insert(key(best));
    occ.Sync(best.data());
    out.insert(out.end(), bestMoves.begin(), bestMoves.end());
  }
  return false;
}

std::vector<int> AllCars(const SolverBoard& b) {
  std::vector<int> all(b.cars.size());
  std::iota(all.begin(), all.end(), 0);
  return all;
}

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
    if (x0 < 0 || y0 < 0 || x1 > b.width || y1 > b.depth) {
      error = what + " lies outside the lot";
      return false;
    }
    return true;
  };
  for (size_t i = 0; i < level.obstacles.size(); ++i) {
    const auto& o = level.obstacles[i];
    if (!o.element) continue;
    int x0, y0, x1, y1;
    if (!cells(Footprint(o, level.size.y), "obstacle " + std::to_string(i), x0, y0, x1, y1)) return false;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) b.blocked[size_t(y) * b.width + x] = 1;
  }
  std::vector<uint8_t> taken(b.blocked);
  for (size_t i = 0; i < level.movableObjects.size(); ++i) {
    const auto& m = level.movableObjects[i];
    if (!m.element) {
      error = "car " + std::to_string(i) + " has no kind";
      return false;
    }
    int x0, y0, x1, y1;
    if (!cells(Footprint(m, level.size.y), "car " + std::to_string(i), x0, y0, x1, y1)) return false;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        if (taken[size_t(y) * b.width + x]) {
          error = "car " + std::to_string(i) + " stands on another car or an obstacle";
          return false;
        }
        taken[size_t(y) * b.width + x] = 1;
      }
    b.cars.push_back({x0, y0, x1 - x0, y1 - y0, DrivesAlongX(m.angle)});
  }
  if (b.cars.size() > size_t(INT16_MAX)) {
    error = "too many cars";
    return false;
  }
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

bool TrySwipe(const SolverBoard& board, const SolverState& state, int car, int dir, Swipe& out) {
  if (car < 0 || car >= static_cast<int>(board.cars.size()) || state.size() != board.cars.size() ||
      state[size_t(car)] == Gone || (dir != 1 && dir != -1))
    return false;
  BoardCells occ(board);
  occ.Build(state.data());
  return occ.Slide(car, dir, out);
}

void ApplySwipe(SolverState& state, const Swipe& s) {
  state[size_t(s.car)] = s.exits ? Gone : static_cast<int16_t>(s.to);
}

int SwipeLowerBound(const SolverBoard& board, const SolverState& state) {
  BoardCells occ(board);
  occ.Build(state.data());
  std::vector<int> present = Present(state.data(), AllCars(board));
  if (present.empty()) return 0;
  Packer p;
  int groups = p.Count(occ, present);
  return groups < 0 ? -1 : static_cast<int>(present.size()) + groups;
}

int CountRounds(const SolverBoard& board, const std::vector<Swipe>& moves) {
  BoardCells now(board), waveStart(board);
  SolverState s = InitialState(board);
  now.Build(s.data());
  std::vector<uint8_t> done(moves.size(), 0);
  size_t left = moves.size();
  int rounds = 0;
  auto same = [](const Swipe& a, const Swipe& c) { return a.exits == c.exits && (a.exits || a.to == c.to); };
  while (left > 0 && rounds <= static_cast<int>(moves.size())) {
    ++rounds;
    waveStart.Build(now.state().data());
    std::vector<uint8_t> waiting(board.cars.size(), 0);  // a car's swipes keep their order
    bool took = false;
    for (size_t i = 0; i < moves.size(); ++i) {
      if (done[i]) continue;
      const Swipe& m = moves[i];
      if (waiting[size_t(m.car)]) continue;
      Swipe a, c;
      if (now.state()[size_t(m.car)] != Gone && now.Slide(m.car, m.dir, a) && same(a, m) &&
          waveStart.state()[size_t(m.car)] != Gone && waveStart.Slide(m.car, m.dir, c) && same(c, m)) {
        now.Move(m.car, m.exits ? Gone : static_cast<int16_t>(m.to));
        done[i] = 1;
        --left;
        took = true;
      } else {
        waiting[size_t(m.car)] = 1;
      }
    }
    if (!took) {
      // The rest does not replay as given: count each remaining swipe as a wave of its own.
      rounds += static_cast<int>(left) - 1;
      break;
    }
  }
  return rounds;
}

SolveResult Solve(const SolverBoard& board, const SolveOptions& options) {
  SolveResult r;
  SolverState start = InitialState(board);
  std::vector<int> all = AllCars(board);
  r.lowerBound = SwipeLowerBound(board, start);
  if (r.lowerBound < 0) {
    r.status = SolveResult::Status::Unsolvable;
    r.lowerBound = 0;
    r.error = "a car is walled in both ways";
    return r;
  }
  if (board.cars.empty()) {
    r.status = SolveResult::Status::Solved;
    r.optimal = true;
    return r;
  }

  // The upper bound: every car that can leave does; the groups left stuck cannot touch each
  // other, so each is searched on its own.
  std::vector<Swipe> best;
  bool have = true;
  {
    BoardCells occ(board);
    occ.Build(start.data());
    TakeExits(occ, all, best);
    SolverState after = occ.state();
    for (const auto& group : IndependentGroups(board, Present(after.data(), all))) {
      SolverState s(board.cars.size(), Gone);
      for (int c : group) s[size_t(c)] = after[size_t(c)];
      // First the shortest way under the exits-first rule, in a little room (it meets the bound at
      // once where the bound is tight); failing that, a search that leans on its estimate.
      Search search(board, group, true, INT_MAX, std::min<size_t>(options.maxNodes, 2000));
      search.Run(s);
      r.nodes += search.stored();
      if (!search.found && options.maxNodes > 2000) {
        Search leaning(board, group, true, INT_MAX, options.maxNodes, 3);
        leaning.Run(s);
        r.nodes += leaning.stored();
        if (leaning.found) search.path = std::move(leaning.path), search.found = true;
      }
      if (search.found) {
        best.insert(best.end(), search.path.begin(), search.path.end());
      } else if (!Greedy(board, group, s, best, r.nodes)) {
        have = false;
        break;
      }
    }
  }

  bool proved = have && static_cast<int>(best.size()) == r.lowerBound;
  if (!proved && options.proveShortest) {
    // Every swipe, below the best length found, one group of cars whose lanes meet at a time
    // (no other group can ever change its swipes): finds shorter ways or proves there are none.
    std::vector<Swipe> better;
    int lower = 0;
    bool complete = true;
    proved = true;
    for (const auto& group : IndependentGroups(board, all)) {
      std::vector<uint8_t> in(board.cars.size(), 0);
      for (int c : group) in[size_t(c)] = 1;
      std::vector<Swipe> mine;
      for (const auto& m : best)
        if (in[size_t(m.car)]) mine.push_back(m);
      SolverState s(board.cars.size(), Gone);
      for (int c : group) s[size_t(c)] = start[size_t(c)];
      int groupLower = SwipeLowerBound(board, s);
      if (have && static_cast<int>(mine.size()) == groupLower) {
        better.insert(better.end(), mine.begin(), mine.end());
        lower += groupLower;
        continue;
      }
      Search exact(board, group, false, have ? static_cast<int>(mine.size()) : INT_MAX, options.maxNodes);
      exact.Run(s);
      r.nodes += exact.stored();
      if (exact.found) {
        better.insert(better.end(), exact.path.begin(), exact.path.end());
        lower += exact.length();
      } else if (!exact.exhausted) {
        if (!have) {
          r.status = SolveResult::Status::Unsolvable;
          r.error = "no sequence of swipes clears the lot";
          return r;
        }
        better.insert(better.end(), mine.begin(), mine.end());
        lower += static_cast<int>(mine.size());
      } else {
        proved = false;
        complete = complete && have;
        better.insert(better.end(), mine.begin(), mine.end());
        lower += std::max(groupLower, exact.lowerBound);
      }
    }
    if (complete) {
      best = std::move(better);
      have = true;
    }
    r.lowerBound = std::max(r.lowerBound, lower);
  }
  if (!have) {
    r.status = SolveResult::Status::GaveUp;
    r.error = "no solution found within the node limit";
    return r;
  }
  if (proved) r.lowerBound = static_cast<int>(best.size());
  r.status = SolveResult::Status::Solved;
  r.moves = std::move(best);
  r.optimal = proved;
  r.rounds = CountRounds(board, r.moves);
  return r;
}

SolveResult SolveLevel(const Level& level, const SolveOptions& options) {
  SolverBoard b;
  SolveResult r;
  if (!SolverBoard::FromLevel(level, b, r.error)) {
    r.status = SolveResult::Status::NotOnGrid;
    return r;
  }
  return Solve(b, options);
}

}  // namespace game
