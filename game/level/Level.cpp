/*
 * Gives levels and block boards their starting values and edits the car and obstacle slots of a
 * level. Each prop gets a list of its own, which propInfor wraps in new records on each call.
 * Slots are reserved first with the Init methods and then filled by index with the Add methods.
 */
#include "game/level/Level.h"

#include "engine/core/Log.h"

namespace game {

namespace {
std::shared_ptr<PropTapList> Group(const propTap& entry) {
  return std::make_shared<PropTapList>(RepeatPropTap(entry, 5));
}
}  // namespace

Level::Level() : Level(engine::Vector2(15, 15)) {}

Level::Level(engine::Vector2 s)
    : size(s),
      tapsPropGroup(Group({40, 30, 25, 20, 15, 10})),
      movePropGroup(Group({1, 1, 1, 1, 1, 1})),
      timePropGroup(Group({200, 150, 120, 90, 90, 90})),
      reducePropGroup(Group({1, 1, 1, 1, 1, 1})),
      hyalinePropGroup(Group({1, 1, 1, 1, 1, 1})) {}

// The position in the array identifies the prop, so this order must stay in step with the code
// that reads it.
std::array<PropInfor, 5> Level::propInfor() const {
  return {PropInfor(tapsPropGroup), PropInfor(movePropGroup), PropInfor(timePropGroup), PropInfor(reducePropGroup),
          PropInfor(hyalinePropGroup)};
}

// A negative count becomes 0, because cast to size_t it would ask for an enormous list.
void Level::InitMovableSize(int count) { movableObjects.assign(static_cast<size_t>(count < 0 ? 0 : count), {}); }

void Level::InitObstacles(int count) { obstacles.assign(static_cast<size_t>(count < 0 ? 0 : count), {}); }

// Overwrites a reserved slot and never grows the list, so InitMovableSize has to run first.
void Level::AddMovable(int index, const MovableObjectData& data) {
  if (index < 0 || index >= static_cast<int>(movableObjects.size())) {
    engine::Debug::LogError("AddMovable: index " + std::to_string(index) + " outside the reserved cars");
    return;
  }
  movableObjects[static_cast<size_t>(index)] = data;
}

void Level::AddObstacle(int index, const ObstacleData& data) {
  if (index < 0 || index >= static_cast<int>(obstacles.size())) {
    engine::Debug::LogError("AddObstacle: index " + std::to_string(index) + " outside the reserved obstacles");
    return;
  }
  obstacles[static_cast<size_t>(index)] = data;
}

BlockLevel::BlockLevel()
    : tipPropGroup(Group({1, 1, 1, 1, 1, 1})),
      freshPropGroup(Group({1, 1, 1, 1, 1, 1})),
      timeAddPropGroup(Group({120, 90, 75, 60, 45, 45})),
      risePropGroup(Group({1, 1, 1, 1, 1, 1})) {}

std::array<PropInfor, 4> BlockLevel::propInfor() const {
  return {PropInfor(tipPropGroup), PropInfor(freshPropGroup), PropInfor(timeAddPropGroup), PropInfor(risePropGroup)};
}

}  // namespace game
