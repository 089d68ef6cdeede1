// The automation driver's view of the level content: what loaded, and where a level's cars,
// obstacles and walkers stand in the world.

#include <limits>

#include "engine/core/DriverRegistry.h"
#include "engine/core/Runtime.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelFiles.h"
#include "game/level/Placement.h"

namespace game {
namespace {

using engine::DriverOk;
using engine::Json;

Json Point(engine::Vector3 v) { return Json::array({v.x, v.y, v.z}); }

// Builds the JSON for one level by turning each stored record into a world point, with the lot
// depth size.y flipping grid rows into world z. On a lot of depth 10, a 1 by 2 element at (2, 3)
// with angle 0 and isDefault off starts at (2, 0, 7), and its half footprint moves it to (2.5, 0,
// 6).
Json Describe(const Level& l) {
  Json cars = Json::array(), obstacles = Json::array(), walkers = Json::array();
  for (const auto& c : l.movableObjects) {
    // A record without an element has no name or size to report, so it is skipped. Positions in
    // the output array can therefore be lower than the car's index in movableObjects.
    if (!c.element) continue;
    cars.push_back({{"kind", c.element->name},
                    {"angle", c.angle},
                    {"world", Point(PlaceElement(c.position, c.angle, c.isDefault, c.element->Size(), l.size.y))}});
  }
  for (const auto& o : l.obstacles) {
    if (!o.element) continue;
    obstacles.push_back(
        {{"kind", o.element->name},
         {"angle", o.angle},
         {"world", Point(PlaceElement(o.position, o.angle, o.isDefault, o.element->Size(), l.size.y))}});
  }
  for (const auto& m : l.movements) {
    // The empty check also guards positions[0] below; a walker without a path has no start to
    // report.
    if (!m.element || m.positions.empty()) continue;
    walkers.push_back(
        {{"kind", m.element->name}, {"start", Point(MovementStart(m.positions[0], m.element->Size(), l.size.y))}});
  }
  return Json{{"name", l.name},
              {"size", {l.size.x, l.size.y}},
              {"maxStepRemain", l.maxStepRemain},
              {"maxTimeCountDown", l.maxTimeCountDown},
              {"cars", cars},
              {"obstacles", obstacles},
              {"movements", walkers}};
}

// Without a type the verb answers with counts and load errors, and with one it describes a single
// level. Block levels appear in the counts only, since the type argument does not accept them.
REGISTER_DRIVER_VERB(
    "levels",
    "{type?, index?}: counts of the loaded levels and load errors; with type (main, challenge, "
    "sea) and index, that level (the main pick of today) with world positions",
    engine::DriverArgSpec(engine::DriverArg::Text("type").OneOf({"main", "challenge", "sea"}),
                          engine::DriverArg::Int("index", 0, std::numeric_limits<int>::max()).Default(0)),
    [](const engine::DriverArgs& a, engine::Runtime& rt) {
      auto& svc = rt.Service<LevelDatabaseService>();
      const LevelDatabase& db = svc.database;
      if (!a.Has("type")) {
        if (a.Has("index")) return a.Fail("index goes with a type (main, challenge or sea)");
        return DriverOk({{"main", db.LevelsCount()},
                         {"challenge", db.ChallengeLevelsCount()},
                         {"sea", db.SeaLevelsCount()},
                         {"block", db.BlockLevelsCount()},
                         {"loaded", svc.report.levelsLoaded},
                         {"leftOut", svc.report.levelsLeftOut},
                         {"errors", svc.report.errors}});
      }
      std::string type = a.Text("type");
      int index = a.Int("index");
      // The last branch takes anything left over as sea, which holds only while OneOf above lists
      // exactly these three names. A new name needs its own case here.
      LevelType t = type == "main" ? LevelType::main : type == "challenge" ? LevelType::challenge : LevelType::sea;
      const Level* l = db.GetLevel(index, t);
      // The argument range has no real upper limit, so an index past the loaded levels is caught
      // here by the null result.
      if (!l) return a.Fail("no " + type + " level " + std::to_string(index));
      return DriverOk({{"level", Describe(*l)}});
    });

}  // namespace
}  // namespace game
