/*
 * Plays a level by reading the game's state as JSON and answering with drags, one turn at a time.
 * A turn of PlayUntil reads cars and walkers afresh, turns them into axis-aligned boxes on the x/z
 * plane and picks a move: the tutorial's, else a car with a clear lane, else a nudge that makes
 * room, else a wait. After a drag it lets the cars settle before the next turn, because the boxes
 * describe standing cars. WaitPlayable belongs before play, since PlayUntil starts swiping without
 * waiting for the board to take touches.
 */
#include "tests/support/DriverBot.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace testsupport {
namespace {

using engine::Json;

// A rectangle on the ground plane. The comparisons are strict, so boxes that share just an edge do
// not overlap.
struct Box {
  float x0, z0, x1, z1;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

// The footprint (cells, width across and length along) from a kind name such as "Movable3x5".
Box Footprint(const std::string& kind, int angle, float x, float z) {
  // For "Movable3x5" cross is 8 and the scan back over the digits stops at 7, which gives w = 3
  // and l = 5.
  size_t cross = kind.rfind('x');
  size_t digits = cross;
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(kind[digits - 1]))) --digits;
  float w = 1, l = 1;
  if (cross != std::string::npos && digits < cross) {
    w = std::stof(kind.substr(digits, cross - digits));
    l = std::stof(kind.substr(cross + 1));
  }
  // Adding 180 keeps the remainder from going negative: -90 becomes 90 and swaps width and length,
  // while 180 becomes 0 and does not.
  if (((angle % 180) + 180) % 180 != 0) std::swap(w, l);
  // A hair inside the cells, so that neighbours that only touch do not count.
  return {x - w / 2 + 0.05f, z - l / 2 + 0.05f, x + w / 2 - 0.05f, z + l / 2 - 0.05f};
}

bool Parked(const Json& c) { return c["stage"] == "WAITING" && c["IsFinishing"] == false && c["isAttack"] == false; }

}  // namespace

Json DriverBot::Send(const Json& command) { return game_.Send(command); }

bool DriverBot::WaitPlayable(double seconds) {
  // The limit counts passes, not clock time: a pass adds 0.1, so 5 seconds is about 50 passes of
  // six frames.
  for (double waited = 0; waited < seconds; waited += 0.1) {
    Json s = Send({{"cmd", "state"}})["state"];
    Json cars = Send({{"cmd", "cars"}})["cars"];
    Json touch = Send({{"cmd", "get"}, {"object", "TouchHandler"}, {"component", "UITouchHandler"}});
    bool ready = s["isActiveTimeCountDown"] == true && !cars.empty() && touch["fields"]["isActive"] == true &&
                 touch["fields"]["Enabled"] == true;
    // The cars have stood up; during the first level's tutorial only its car takes a drag.
    bool anyActive = false;
    // One active car is enough, but no car may be in a stage other than WAITING.
    for (const Json& c : cars) anyActive = anyActive || c["isActive"].get<bool>();
    for (const Json& c : cars) ready = ready && c["stage"] == "WAITING";
    if (ready && anyActive) return true;
    Send({{"cmd", "step"}, {"frames", 6}});
  }
  return false;
}

int DriverBot::PlayLevel(const Json& level, std::string& error) { return PlayUntil(level, 0, error); }

int DriverBot::PlayUntil(const Json& level, int carsLeft, std::string& error) {
  const std::string name = level["name"];
  const float width = level["size"][0], depth = level["size"][1];
  std::vector<Box> obstacles;
  for (const Json& o : level["obstacles"])
    obstacles.push_back(Footprint(o["kind"], o["angle"], o["world"][0], o["world"][2]));
  int swipes = 0, idle = 0;
  size_t lastNudged = static_cast<size_t>(-1);
  int lastNudgeDir = 0;
  for (int turn = 0;; ++turn) {
    if (turn > 400) {
      error = name + " was not cleared in 400 turns (" + std::to_string(swipes) + " swipes)";
      return -1;
    }
    Json s = Send({{"cmd", "state"}})["state"];
    if (s["level"]["name"] != name || s["isGameStage"] == false) return swipes;  // the series moved on
    Json answer = Send({{"cmd", "cars"}});
    const Json& cars = answer["cars"];
    std::vector<Box> parked;
    // Maps a place in parked back to its place in cars, which also lists cars that are not parked.
    std::vector<size_t> parkedIndex;
    for (size_t i = 0; i < cars.size(); ++i)
      if (Parked(cars[i])) {
        parked.push_back(Footprint(cars[i]["kind"], cars[i]["angle"], cars[i]["position"][0], cars[i]["position"][2]));
        parkedIndex.push_back(i);
      }
    if (static_cast<int>(parked.size()) <= carsLeft) return swipes;
    std::vector<Box> walkers;
    for (const Json& w : answer["walkers"]) {
      float x = w["position"][0], z = w["position"][2];
      walkers.push_back({x - 2.5f, z - 2.5f, x + 2.5f, z + 2.5f});  // with room for its next steps
    }
    // A step tutorial names the car and the way it must go: the bot does as it is shown.
    Json step = game_.Send({{"cmd", "tutorial"}})["step"];
    if (step.is_object() && step["Active"] == true && step["car"].is_string() && step["direction"].is_string()) {
      for (const Json& c : cars) {
        if (c["name"] != step["car"] || !Parked(c)) continue;
        const std::string dir = step["direction"];
        float x = c["screen"][0], y = c["screen"][1];
        float dx = dir == "Right" ? 120.0f : dir == "Left" ? -120.0f : 0.0f;
        float dy = dir == "Top" ? 120.0f : dir == "Down" ? -120.0f : 0.0f;
        Send({{"cmd", "drag"}, {"from", {x, y}}, {"to", {x + dx, y + dy}}, {"frames", 4}});
        ++swipes;
        Send({{"cmd", "waitCars"}, {"timeout", 30}});
        break;
      }
      // parked was counted before this drag, so the car just sent off is subtracted here.
      if (swipes > 0 && static_cast<int>(parked.size()) - 1 <= carsLeft) return swipes;
      continue;
    }
    // The first parked car with a free lane off the lot, forwards or backwards.
    bool swiped = false;
    int walkersInTheWay = 0;
    for (size_t k = 0; k < parked.size() && !swiped; ++k) {
      const Json& c = cars[parkedIndex[k]];
      if (c["isActive"] == false) continue;  // frozen (the tutorial shows another car)
      const bool alongX = ((c["angle"].get<int>() % 180) + 180) % 180 != 0;
      for (int dir : {1, -1}) {
        // The lane is the car's own box stretched to 2 units past the edge of the lot. On a lot 20
        // wide, a 3x5 car at x = 10 turned by 90 degrees spans 7.55 to 12.45, so its lane for dir
        // 1 runs from 7.55 to 22.
        Box lane = parked[k];
        if (alongX)
          (dir > 0 ? lane.x1 : lane.x0) = dir > 0 ? width + 2 : -2;
        else
          (dir > 0 ? lane.z1 : lane.z0) = dir > 0 ? depth + 2 : -2;
        bool free = true;
        for (size_t j = 0; j < parked.size() && free; ++j)
          if (j != k && parked[j].Overlaps(lane)) free = false;
        for (const Box& b : obstacles)
          if (free && b.Overlaps(lane)) free = false;
        for (const Box& b : walkers)
          if (free && b.Overlaps(lane)) {
            free = false;
            // Counts lanes that a walker blocks but no car or obstacle does, because those were
            // tested first. While this stays 0, waiting for walkers would open nothing and the bot
            // looks for a nudge instead.
            ++walkersInTheWay;
          }
        if (!free) continue;
        // Screen right is world +x, screen up world +z.
        float x = c["screen"][0], y = c["screen"][1];
        float dx = alongX ? 120.0f * static_cast<float>(dir) : 0.0f,
              dy = alongX ? 0.0f : 120.0f * static_cast<float>(dir);
        Json d = Send({{"cmd", "drag"}, {"from", {x, y}}, {"to", {x + dx, y + dy}}, {"frames", 4}});
        if (d["ok"] != true || d["hit"] != "BoardTouch/TouchHandler") {
          error = "the drag did not reach the lot: " + d.dump();
          return -1;
        }
        ++swipes;
        swiped = true;
        break;
      }
    }
    if (!swiped && walkersInTheWay == 0) {
      // Locked in: a car drives until it meets something, so the one with the most room moves
      // up to its neighbour and may open another car's way.
      float best = 0.9f;
      size_t bestCar = 0;
      int bestDir = 0;
      for (size_t k = 0; k < parked.size(); ++k) {
        const Json& c = cars[parkedIndex[k]];
        if (c["isActive"] == false) continue;
        const bool alongX = ((c["angle"].get<int>() % 180) + 180) % 180 != 0;
        for (int dir : {1, -1}) {
          // The last nudge left room behind that car, so without this test the bot could push the
          // same car to and fro.
          if (parkedIndex[k] == lastNudged && dir == -lastNudgeDir) continue;  // not straight back
          const Box& me = parked[k];
          float gap = 1e9f;
          auto consider = [&](const Box& b) {
            // A box matters just when it shares the strip the car drives along; one beside that
            // strip cannot stop it.
            bool across = alongX ? (b.z0 < me.z1 && me.z0 < b.z1) : (b.x0 < me.x1 && me.x0 < b.x1);
            if (!across) return;
            float d = alongX ? (dir > 0 ? b.x0 - me.x1 : me.x0 - b.x1) : (dir > 0 ? b.z0 - me.z1 : me.z0 - b.z1);
            // Boxes behind the car give a negative distance and drop out; the small tolerance
            // keeps a touching neighbour, whose gap of about 0 then rules this direction out.
            if (d >= -0.01f) gap = std::min(gap, d);
          };
          for (size_t j = 0; j < parked.size(); ++j)
            if (j != k) consider(parked[j]);
          for (const Box& b : obstacles) consider(b);
          // A gap still at 1e9 means nothing was found ahead. Since footprints are inset by 0.05 a
          // side, cars in adjoining cells show a gap of 0.1, under the 0.9 that best starts from,
          // while one empty cell shows 1.1 and qualifies.
          if (gap < 1e8f && gap > best) {
            best = gap;
            bestCar = k;
            bestDir = dir;
          }
        }
      }
      if (bestDir != 0) {
        const Json& c = cars[parkedIndex[bestCar]];
        const bool alongX = ((c["angle"].get<int>() % 180) + 180) % 180 != 0;
        float x = c["screen"][0], y = c["screen"][1];
        float dx = alongX ? 120.0f * static_cast<float>(bestDir) : 0.0f;
        float dy = alongX ? 0.0f : 120.0f * static_cast<float>(bestDir);
        Send({{"cmd", "drag"}, {"from", {x, y}}, {"to", {x + dx, y + dy}}, {"frames", 4}});
        lastNudged = parkedIndex[bestCar];
        lastNudgeDir = bestDir;
        ++swipes;
        Send({{"cmd", "waitCars"}, {"timeout", 30}});
        continue;
      }
    }
    // Also reached when no nudge was found. Waits of 0.5 s add up to 30 s after 60 turns without a
    // way out, and a swipe into a free lane sets the count back to 0.
    if (!swiped) {
      // Every way out is taken by a walker for now: wait as a player would.
      if (++idle > 60) {
        error = "no car of " + name + " has had a free way out for 30 s (" + std::to_string(parked.size()) +
                " parked, " + std::to_string(swipes) + " swipes): " + answer.dump();
        return -1;
      }
      Send({{"cmd", "advance"}, {"seconds", 0.5}});
      continue;
    }
    idle = 0;
    // Leaves before waitCars, so the last car may still be driving when the caller takes over.
    // With carsLeft 0 and one car parked, 1 - 1 <= 0 ends the play here.
    if (static_cast<int>(parked.size()) - 1 <= carsLeft) return swipes;
    Json w = Send({{"cmd", "waitCars"}, {"timeout", 30}});
    if (w["ok"] != true) {
      error = "the cars did not settle: " + w.dump();
      return -1;
    }
  }
}

}  // namespace testsupport
