// The parking props' effects and their installation into the data store's prop rules.

#include "game/props/PropManager.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/DataManager.h"
#include "game/flow/GameState.h"
#include "game/flow/TimerManager.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/level/PropTap.h"
#include "game/parking/MovableController.h"

namespace game {

REGISTER_COMPONENT(PropManager);

namespace {

// A car the removal may take: on the lot, accepting moves and not on its way out. A car that has
// reached the road has already paid its coin and counted itself gone; finishing it again would
// pay and count it twice.
bool StillParked(const MovableController* car) {
  return car && car->isActive && !car->IsFinishing() && car->Snap().stage == FinishStage::WAITING;
}

bool OnLot(const MovableController* car) {
  const auto& cars = LevelObjectsSpawner::movables;
  return std::find(cars.begin(), cars.end(), car) != cars.end();
}

}  // namespace

void PropManager::Awake() {
  Singleton<PropManager>::Awake();
  if (Instance() != this) return;
  PropActions& a = DataManager::Actions();
  a.AddStepRemain = [](int n) {
    if (PropManager* p = Instance()) p->AddStepRemain(n);
  };
  a.RemoveRandomCar = [](int n) {
    if (PropManager* p = Instance()) p->RemoveRandomCar(n);
  };
  a.AddTimeCountDown = [](float s) {
    if (PropManager* p = Instance()) p->AddTimeCountDown(s);
  };
  a.ReduceCar = [](int n) {
    if (PropManager* p = Instance()) p->ReduceCar(n);
  };
  a.HyalineCar = [](int n) {
    if (PropManager* p = Instance()) p->HyalineCar(n);
  };
  a.ActivateTimeCountDown = [] { GameState::IsActiveTimeCountDown = true; };
  // The amounts of the prop tables are chosen by the cars still in their places.
  propTap::RestCarCount = [] { return LevelObjectsSpawner::GetRestCar(); };
}

void PropManager::OnDestroy() {
  if (Instance() == this) {
    PropActions& a = DataManager::Actions();
    a.AddStepRemain = nullptr;
    a.RemoveRandomCar = nullptr;
    a.AddTimeCountDown = nullptr;
    a.ReduceCar = nullptr;
    a.HyalineCar = nullptr;
    a.ActivateTimeCountDown = nullptr;
    propTap::RestCarCount = nullptr;
  }
  Singleton<PropManager>::OnDestroy();
}

void PropManager::Serialize(engine::Archive& ar) {
  if (ar.IsWriting()) {
    int pending = static_cast<int>(marked_.size());
    ar("markedForRemoval", pending);
  }
}

void PropManager::AddStepRemain(int stepCount) { GameState::CurStepRemain = GameState::curStepRemain + stepCount; }

void PropManager::AddTimeCountDown(float timeCountDown) {
  GameState::CurTimeCountDown = GameState::curTimeCountDown + timeCountDown;
}

void PropManager::ReduceCar(int reduceCount) { GameState::IsReduceCar = reduceCount; }

void PropManager::HyalineCar(int hyalineCount) { GameState::IsHyaline = hyalineCount; }

bool PropManager::IsMarkedForRemoval(const MovableController* car) const { return marked_.count(car) > 0; }

void PropManager::RemoveRandomCar(int count) {
  int retries = 0;
  int picked = 0;
  TimerManager* timers = TimerManager::Instance();
  while (picked < count) {
    if (retries >= kMaxRetries) {
      engine::Debug::Log("计算次数过多 强行停止");
      break;
    }
    int total = LevelObjectsSpawner::MovablesCount();
    MovableController* car = total > 0 ? LevelObjectsSpawner::GetCar(engine::Random::Range(0, total)) : nullptr;
    if (!StillParked(car) || marked_.count(car)) {
      ++retries;
      continue;
    }
    marked_.insert(car);
    ++picked;
    engine::Ref<engine::GameObject> self(gameObject());
    if (timers)
      timers->AddTimer(
          [self, this, car] {
            if (self) FinishMarked(car);
          },
          kRemoveDelay);
    else
      FinishMarked(car);
  }
  engine::Debug::Log("随机移除车辆 " + std::to_string(picked) + "/" + std::to_string(count));
}

void PropManager::FinishMarked(MovableController* car) {
  marked_.erase(car);
  // The player may have driven the car out meanwhile, or the level may have ended: then it is no
  // longer ours to take.
  if (!OnLot(car) || !StillParked(car)) return;
  car->isMoving = false;
  car->FinishCar();
}

}  // namespace game
