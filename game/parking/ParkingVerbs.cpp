// Driver verbs of the lot: the cars with their screen positions and motion, and a wait until
// they have come to rest, which is how a bot plays a level swipe by swipe.

#include <string>

#include "engine/core/DriverRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/flow/LevelController.h"
#include "game/level/Level.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/parking/MovableController.h"
#include "game/parking/MovementController.h"
#include "game/parking/ParkingCalls.h"

namespace game {

namespace {

// The index of the car's record in the current level (the order of the level's car list).
int LevelIndex(const MovableController* car) {
  // The result is -1 without a level, without a record, or when the record is not in this level's
  // list.
  const Level* level = LevelController::CurrentLevel;
  if (!level || !car->DataRecord()) return -1;
  const auto& cars = level->MovableObjects();
  // Records are matched by address, not by content, so two cars with equal records still get
  // different indices.
  for (size_t i = 0; i < cars.size(); ++i)
    if (&cars[i] == car->DataRecord()) return static_cast<int>(i);
  return -1;
}

// The switch has no default, which lets a compiler warn when a stage is added without a name here.
// The empty string covers values outside the enumeration.
const char* StageName(FinishStage s) {
  switch (s) {
    case FinishStage::WAITING:
      return "WAITING";
    case FinishStage::MOVING_IN_PARKING:
      return "MOVING_IN_PARKING";
    case FinishStage::ROTATING:
      return "ROTATING";
    case FinishStage::FINISHING:
      return "FINISHING";
  }
  return "";
}

// Gathers one car's state for the report. A record without an element gives an empty kind, and the
// "screen" entry is left out when there is no camera, so readers must not rely on it.
engine::Json Describe(MovableController* car) {
  engine::Vector3 p = car->Position();
  engine::Json j = {{"name", car->gameObject()->name},
                    {"index", LevelIndex(car)},
                    {"kind", car->Data().element ? car->Data().element->name : ""},
                    {"angle", car->Data().angle},
                    {"position", {p.x, p.y, p.z}},
                    {"isActive", car->IsActive()},
                    {"IsInteractable", car->IsInteractable()},
                    {"isMoving", car->isMoving},
                    {"isCollisionMovement", car->isCollisionMovement},
                    {"IsFinishing", car->IsFinishing()},
                    {"isAttack", car->isAttack},
                    {"isHyaline", car->isHyaline},
                    {"stage", StageName(car->Snap().stage)}};
  if (engine::Camera* camera = parking::MainCamera()) {
    // Projects a point one unit above the car's pivot: a car at (3, 0, 5) is projected from (3, 1,
    // 5).
    engine::Vector3 s = camera->WorldToScreenPoint(p + engine::Vector3{0, 1, 0});
    j["screen"] = {s.x, s.y};
  }
  return j;
}

// Parked and still (neither driving nor bouncing), or gone: off the lot and the roads beside it,
// so that it can no longer stand in the way of the next car.
bool AtRest(const MovableController* car) {
  // A waiting car is judged by its motion flags; one that is already finishing goes on to the
  // tests below.
  if (car->Snap().stage == FinishStage::WAITING && !car->IsFinishing())
    return !car->isMoving && !car->isCollisionMovement && !car->isAttack;
  // Cars still moving inside the lot or turning are not at rest, even if they stand still for a
  // moment. A waiting car marked as finishing ends here too.
  if (car->Snap().stage != FinishStage::FINISHING) return false;
  constexpr float kRoads = 6.5f;  // the roads run along the lot's edges, 6 wide
  engine::Vector2 lot = parking::LotSize();
  engine::Vector3 p = car->Position();
  // The lot's y is its depth along world z. On a lot of 10 by 12 a car is gone once x is below
  // -6.5 or above 16.5, or z below -6.5 or above 18.5; exactly 16.5 still counts as in the way.
  return p.x < -kRoads || p.x > lot.x + kRoads || p.z < -kRoads || p.z > lot.y + kRoads;
}

}  // namespace

REGISTER_DRIVER_VERB("cars",
                     "the cars on the lot in level order: name, level index, kind, angle, world and screen "
                     "position, motion flags and exit stage; the walkers with their world positions",
                     engine::DriverArgSpec(), [](const engine::DriverArgs&, engine::Runtime&) {
                       engine::Json list = engine::Json::array();
                       // Empty slots are skipped, so a car's place in this array can differ from
                       // its level index; use the "index" entry to identify it.
                       for (MovableController* car : LevelObjectsSpawner::movables)
                         if (car) list.push_back(Describe(car));
                       // Walkers whose objects are inactive are left out.
                       engine::Json walkers = engine::Json::array();
                       for (MovementController* walker : LevelObjectsSpawner::movements)
                         if (walker && walker->gameObject()->activeInHierarchy()) {
                           engine::Vector3 p = walker->FirstPosition();
                           walkers.push_back({{"name", walker->gameObject()->name}, {"position", {p.x, p.y, p.z}}});
                         }
                       return engine::DriverOk({{"cars", list}, {"walkers", walkers}});
                     });

REGISTER_DRIVER_VERB(
    "waitCars",
    "{timeout}: runs frames until every car is parked and still or has driven off past the roads beside "
    "the lot",
    engine::DriverArgSpec(engine::DriverArg::Number("timeout", 0, 600).Default(10)),
    [](const engine::DriverArgs& a, engine::Runtime& rt) {
      const double timeout = a.Number("timeout");
      // Takes the configured fixed step, or a sixtieth of a second if none is set, so that the
      // wait advances in equal steps.
      const double frame = rt.options().fixedFrameTime > 0 ? rt.options().fixedFrameTime : 1.0 / 60.0;
      // Checked before the first frame runs, so a refused command leaves the game untouched. At
      // 1/60 s a timeout of 10 s needs about 600 frames.
      if (timeout / frame > engine::kDriverMaxFrames)
        return a.Fail("a timeout of " + std::to_string(timeout) + " s would run more than " +
                      std::to_string(engine::kDriverMaxFrames) + " frames, the most one command may run");
      double waited = 0;
      int frames = 0;
      // Reads the spawner's list afresh on each call, since the frames run in between may change
      // it. An empty list counts as at rest.
      auto allAtRest = [] {
        for (MovableController* car : LevelObjectsSpawner::movables)
          if (car && !AtRest(car)) return false;
        return true;
      };
      // Rest is tested before the timeout, so cars that stop in the last permitted frame still
      // count as success, and a timeout of 0 just tests the present state without running a frame.
      while (!allAtRest()) {
        if (waited >= timeout) return a.Fail("cars still moving after " + std::to_string(timeout) + " s");
        rt.Frame(frame);
        // Adds up game time, not time on the clock, so the timeout does not depend on how fast the
        // machine runs the frames.
        waited += frame;
        ++frames;
      }
      return engine::DriverOk({{"frames", frames}, {"seconds", waited}});
    });

}  // namespace game
