/*
 * Takes the cars, obstacles and walkers of the current level out of their pools, shows and hides
 * them with scale tweens, and answers questions about the listed cars. A spawn call fills a
 * class-wide list and copies the group's scale from the level; the bounce routines then grow the
 * listed objects one after another. A hide routine shrinks them, kills leftover tweens, empties
 * the list, returns the group to its pools and sets its finish flag. The lists hold raw pointers
 * to pooled objects, so they must be emptied before those objects are destroyed, and the pools
 * must exist before a spawn.
 */
#include "game/level/LevelObjectsSpawner.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenService.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/GameState.h"
#include "game/flow/LevelController.h"
#include "game/level/Level.h"
#include "game/level/LevelDatabase.h"
#include "game/level/LevelPoolHandler.h"
#include "game/level/Placement.h"
#include "game/parking/MovableController.h"
#include "game/parking/MovementController.h"
#include "game/parking/ObstacleController.h"
#include "game/store/SkinStore.h"

namespace game {

REGISTER_COMPONENT(LevelObjectsSpawner);

std::vector<MovableController*> LevelObjectsSpawner::movables;
std::vector<ObstacleController*> LevelObjectsSpawner::obstacles;
std::vector<MovementController*> LevelObjectsSpawner::movements;
// The scales stay 0 until a spawn call copies them from the level, so a bounce must come after the
// spawn of its group.
float LevelObjectsSpawner::movableScale = 0;
float LevelObjectsSpawner::obstacleScale = 0;
float LevelObjectsSpawner::movementScale = 0;
bool LevelObjectsSpawner::isFinishCar = true;
bool LevelObjectsSpawner::isFinishObstacle = true;
bool LevelObjectsSpawner::isFinishMovement = true;
LevelObjectsSpawner* LevelObjectsSpawner::instance_ = nullptr;
std::function<void()> LevelObjectsSpawner::CarRemovedCallback;
const Level* LevelObjectsSpawner::CurrentLevel() { return LevelController::CurrentLevel; }

float LevelObjectsSpawner::CurrentLotDepth() {
  const Level* level = CurrentLevel();
  return level ? level->size.y : 0.0f;
}

namespace {

// Records of the short cars put in by the shorten prop: a car keeps a pointer to its record, so
// they live here until the next level is built.
std::deque<MovableObjectData> changedCars;

// The finish flags go back to true, so CheckLevelIsFinish holds before a level has been shown and
// hidden.
engine::StaticReset resetSpawner([] {
  changedCars.clear();
  LevelObjectsSpawner::movables.clear();
  LevelObjectsSpawner::obstacles.clear();
  LevelObjectsSpawner::movements.clear();
  LevelObjectsSpawner::movableScale = LevelObjectsSpawner::obstacleScale = LevelObjectsSpawner::movementScale = 0;
  LevelObjectsSpawner::isFinishCar = LevelObjectsSpawner::isFinishObstacle = LevelObjectsSpawner::isFinishMovement =
      true;
});
}  // namespace

void LevelObjectsSpawner::Awake() {
  instance_ = this;
  movables.clear();
}

// The check matters when a new component wakes before the old one is destroyed: the old one must
// not wipe the new registration.
void LevelObjectsSpawner::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

// Larger groups get shorter steps so the stagger does not drag: 4 objects take 4 x 0.05 = 0.2 s, 9
// take 0.27 s and 10 take 0.16 s.
float LevelObjectsSpawner::StepFactor(int count) {
  if (count < 5) return 0.05f;
  if (count <= 9) return 0.03f;
  return 0.016f;
}

// The pitch rises through the group: with a divisor of 4 the objects sound at 0.75, 0.875, 1.0 and
// 1.125. A divisor of 0 or less counts as 1, which avoids a division by zero.
float LevelObjectsSpawner::BouncePitch(int i, int divisor) {
  return 0.75f + 0.5f * static_cast<float>(i) / static_cast<float>(divisor > 0 ? divisor : 1);
}

// Adds the step times of both groups to a fixed 0.25 s: 4 obstacles and 10 cars give 0.2 + 0.16 +
// 0.25 = 0.61 s. It reads the live lists, so call it before a hide empties them; walkers are not
// counted.
float LevelObjectsSpawner::GetDelayTime() {
  float a = StepFactor(static_cast<int>(obstacles.size())) * static_cast<float>(obstacles.size());
  float b = StepFactor(static_cast<int>(movables.size())) * static_cast<float>(movables.size());
  float result = a + b + 0.25f;
  engine::Debug::Log("延迟时间  " + std::to_string(result));
  return result;
}

// Takes the longer of the two groups instead of their sum: 4 obstacles and 10 cars, all spawned,
// give max(0.2, 0.16) + 0.25 = 0.45 s. The steps come from the level's counts, the numbers of
// objects from the lists.
float LevelObjectsSpawner::GetDelayTime(const Level& level) {
  float a = StepFactor(level.ObstaclesCount()) * static_cast<float>(obstacles.size());
  float b = StepFactor(level.MovableCount()) * static_cast<float>(movables.size());
  return std::max(a, b) + 0.25f;
}

namespace {

using engine::Vector3;

void SetScale(engine::Component* c, float s) { c->transform()->SetLocalScale({s, s, s}); }

// Grows an object to 0.5 x s, then to s with a back-out ease.
void Bounce(engine::Component* c, float s, float first, float second) {
  // The callbacks hold the bare transform, so the object must outlive the tween or have it killed
  // first; TakeFrom and the hide routines do this with KillTarget.
  engine::Transform* t = c->transform();
  engine::TweenService::Get().DOScale(t, 0.5f * s, first).OnComplete([t, s, second] {
    engine::TweenService::Get().DOScale(t, s, second).SetEase(engine::Ease::OutBack);
  });
}

// Shrinks an object to 0.5 with a back-in ease, then to 0; at the end the object goes inactive
// at scale 1 and `done` runs (the car and obstacle are disabled there).
template <class Done>
void Shrink(engine::Component* c, float first, float second, Done done) {
  engine::Transform* t = c->transform();
  engine::TweenService::Get().DOScale(t, 0.5f, first).SetEase(engine::Ease::InBack).OnComplete([t, second, done] {
    engine::TweenService::Get().DOScale(t, 0.0f, second).OnComplete([t, done] {
      t->SetLocalScale({1, 1, 1});
      t->gameObject()->SetActive(false);
      done();
    });
  });
}

// Gives nullptr when there is no pool, the pool yields nothing or the object lacks a T; in the
// last case the object goes straight back to its pool. The spawn loops skip a nullptr, so a list
// can be shorter than the level's own.
template <class T>
T* TakeFrom(engine::GameObjectPool* pool, const char* what) {
  if (!pool) return nullptr;
  engine::GameObject* go = pool->Take();
  if (!go) return nullptr;
  // A pooled object starts afresh: a shrink of an earlier level that was cut short must not
  // finish on it (and hide it) once it stands in this one.
  engine::TweenService::Get().KillTarget(go->transform());
  T* c = go->GetComponent<T>();
  if (!c) {
    engine::Debug::LogError(std::string("未找到") + what + ": " + go->name);
    pool->Return(go);
  }
  return c;
}

// The footprint of a car on the ground: centre (x, z) and extents (width, depth).
struct Footprint {
  float x, z, w, d;
};

// A quarter turn swaps width and depth: a 3 x 5 box at angle 90 covers 5 along x and 3 along z.
// The remainder is also non-zero for -90, so negative angles work. Without a box collider the size
// is taken as 3 x 5.
Footprint FootprintOf(MovableController* car) {
  Vector3 p = car->Position();
  Vector3 size{3, 1, 5};
  if (auto* box = car->gameObject()->GetComponent<engine::BoxCollider>()) size = box->size;
  bool across = (car->Data().angle % 180) != 0;
  return {p.x, p.z, across ? size.z : size.x, across ? size.x : size.z};
}

// Touching edges count as overlap; the tolerance keeps float noise from parting them.
bool Overlap(const Footprint& a, const Footprint& b) {
  constexpr float eps = 1e-4f;
  return std::fabs(a.x - b.x) <= (a.w + b.w) / 2 + eps && std::fabs(a.z - b.z) <= (a.d + b.d) / 2 + eps;
}

const engine::Color kHighlight{0.45f, 0.38f, 0.12f, 1.0f};
const engine::Color kPlainLight{0x25 / 255.0f, 0x25 / 255.0f, 0x25 / 255.0f, 1.0f};

void SetHighlight(MovableController* car, bool on) {
  engine::MeshRenderer* r = car->movableRenderer;
  if (!r) return;
  // Asked again for every car each time a car leaves: a car already so is left alone (copying
  // the renderer's values in and out costs allocations).
  const engine::Color want = on ? kHighlight : kPlainLight;
  const engine::MaterialPropertyBlock& now = r->propertyBlock();
  const engine::Color clear = engine::Color::clear();
  const engine::Color have = now.GetColor("_Albedo", clear);
  if (now.HasProperty("_Albedo") && have.r == want.r && have.g == want.g && have.b == want.b && have.a == want.a)
    return;
  engine::MaterialPropertyBlock block;
  // The block is filled from the renderer first, so setting it back changes the albedo and keeps
  // the other values.
  r->GetPropertyBlock(block);
  block.SetColor("_Albedo", want);
  r->SetPropertyBlock(block);
}

}  // namespace

// The list is emptied before the records in changedCars are dropped, so no listed car points at a
// freed record.
engine::Routine LevelObjectsSpawner::SpawnCars(bool scaled) {
  movables.clear();
  changedCars.clear();
  const Level* level = CurrentLevel();
  if (!level) {
    engine::Debug::LogError("当前关卡为空");
    co_return;
  }
  for (const MovableObjectData& data : level->movableObjects) {
    auto* car = TakeFrom<MovableController>(LevelPoolHandler::GetMovablePool(data.element), "MovableController");
    if (!car) continue;
    // The car keeps a pointer to this record inside the level, so the level must outlive the cars
    // built from it.
    car->Init(data);
    SetScale(car, scaled ? 1.0f : 0.0f);
    movables.push_back(car);
  }
  movableScale = level->movableScale;
  co_await engine::NextFrame{};
}

void LevelObjectsSpawner::SpawnObstacles(bool scaled) {
  obstacles.clear();
  const Level* level = CurrentLevel();
  if (!level) {
    engine::Debug::LogError("当前关卡为空");
    return;
  }
  for (const ObstacleData& data : level->obstacles) {
    auto* obstacle =
        TakeFrom<ObstacleController>(LevelPoolHandler::GetObstaclePool(data.element), "ObstacleController");
    if (!obstacle) continue;
    // Init runs at scale 1 and the wanted scale is set after it, so Init never sees a zero scale
    // or one left over from the pool.
    SetScale(obstacle, 1);
    obstacle->Init(data);
    SetScale(obstacle, scaled ? 1.0f : 0.0f);
    obstacles.push_back(obstacle);
  }
  obstacleScale = level->obstacleScale;
}

void LevelObjectsSpawner::SpawnMovements() {
  movements.clear();
  const Level* level = CurrentLevel();
  if (!level) {
    engine::Debug::LogError("当前关卡为空");
    return;
  }
  for (const MovementData& data : level->movements) {
    auto* walker = TakeFrom<MovementController>(LevelPoolHandler::GetMovementPool(data.element), "MovementController");
    if (!walker) continue;
    SetScale(walker, 1);
    walker->Init(data);
    SetScale(walker, 0);
    movements.push_back(walker);
  }
  movementScale = level->movementScale;
}

// The cars are built at scale 0, bounced in one by one and made active together at the end.
// Without a level the list stays empty, but the final wait still runs and isReturnActive is still
// set.
engine::Routine LevelObjectsSpawner::SpawnBounceCars() {
  engine::Debug::Log("开始生成车辆");
  co_await SpawnCars(false);
  const Level* level = CurrentLevel();
  int divisor = level ? level->MovableCount() : MovablesCount();
  float step = StepFactor(MovablesCount());
  // The count is read again on each turn because the list can shrink or be emptied while the
  // routine is suspended.
  for (int i = 0; i < MovablesCount(); ++i) {
    Bounce(movables[static_cast<size_t>(i)], movableScale, 0.15f, 0.35f);
    GameAudioController::PlayBounceSpawn(BouncePitch(i, divisor));
    co_await engine::WaitForSeconds(step);
  }
  // The last bounce takes 0.15 + 0.35 = 0.5 s, so no car becomes active before its growth is due
  // to end.
  co_await engine::WaitForSeconds(0.5f);
  for (MovableController* car : movables) car->isActive = true;
  engine::Debug::Log("车辆生成成功");
  GameState::isReturnActive = true;
}

engine::Routine LevelObjectsSpawner::SpawnBounceObstacles() {
  engine::Debug::Log("开始生成障碍物");
  SpawnObstacles(false);
  const Level* level = CurrentLevel();
  int divisor = level ? level->ObstaclesCount() : static_cast<int>(obstacles.size());
  int count = static_cast<int>(obstacles.size());
  // Obstacles use shorter steps than StepFactor gives. The routine ends one step after the last
  // bounce starts, while that 0.5 s tween is still running.
  float step = count < 5 ? 0.03f : count <= 9 ? 0.02f : 0.005f;
  for (int i = 0; i < static_cast<int>(obstacles.size()); ++i) {
    Bounce(obstacles[static_cast<size_t>(i)], obstacleScale, 0.35f, 0.15f);
    GameAudioController::PlayBounceSpawn(BouncePitch(i, divisor));
    co_await engine::WaitForSeconds(step);
  }
  engine::Debug::Log("障碍物生成成功");
}

engine::Routine LevelObjectsSpawner::SpawnBounceMovement() {
  engine::Debug::Log("移动障碍物生成");
  SpawnMovements();
  const Level* level = CurrentLevel();
  int divisor = level ? level->MovementCount() : static_cast<int>(movements.size());
  for (int i = 0; i < static_cast<int>(movements.size()); ++i) {
    Bounce(movements[static_cast<size_t>(i)], movementScale, 0.15f, 0.35f);
    GameAudioController::PlayBounceSpawn(BouncePitch(i, divisor));
    co_await engine::WaitForSeconds(0.016f);
  }
}

// isReturnActive is off for the whole hide and comes back on at the end. The starting count n
// fixes the step and the pitch range, while the loop follows the live list.
engine::Routine LevelObjectsSpawner::HideBounceCars(bool isFinish) {
  int n = MovablesCount();
  engine::Debug::Log("开始隐藏车辆--- " + std::to_string(n));
  GameState::isReturnActive = false;
  float step = StepFactor(n);
  for (int j = 0; j < MovablesCount(); ++j) {
    MovableController* car = movables[static_cast<size_t>(j)];
    // The callback runs later, when the car may already be gone, so it holds a Ref and tests it
    // before use.
    engine::Ref<MovableController> ref(car);
    Shrink(car, 0.35f, 0.15f, [ref] {
      if (ref) ref->Disable();
    });
    GameAudioController::PlayBounceHide(BouncePitch(j, n));
    co_await engine::WaitForSeconds(step);
  }
  engine::Debug::Log("开始隐藏车辆2");
  // This equals the 0.35 + 0.15 s shrink of the last car, so its tween may not quite have finished
  // when the wait ends.
  co_await engine::WaitForSeconds(0.5f);
  engine::Debug::Log("开始隐藏车辆3");
  // A shrink still under way would finish on a pooled car of the next level: end it here.
  for (MovableController* car : movables) {
    engine::TweenService::Get().KillTarget(car->transform());
    SetScale(car, 1);
    car->Disable();
  }
  movables.clear();
  LevelPoolHandler::ReturnMovablesToPool();
  // Set after the cars are back in their pools, so code polling CheckLevelIsFinish does not go on
  // while they are still being put away.
  isFinishCar = isFinish;
  engine::Debug::Log("车辆隐藏成功");
  GameState::isReturnActive = true;
}

engine::Routine LevelObjectsSpawner::HideBounceObstacles(bool isFinish) {
  engine::Debug::Log("开始隐藏障碍物");
  int n = static_cast<int>(obstacles.size());
  float step = StepFactor(n);
  for (int j = 0; j < n && j < static_cast<int>(obstacles.size()); ++j) {
    ObstacleController* obstacle = obstacles[static_cast<size_t>(j)];
    engine::Ref<ObstacleController> ref(obstacle);
    Shrink(obstacle, 0.35f, 0.15f, [ref] {
      if (ref) ref->Disable();
    });
    GameAudioController::PlayBounceHide(BouncePitch(j, n));
    co_await engine::WaitForSeconds(step);
  }
  co_await engine::WaitForSeconds(0.5f);
  for (ObstacleController* obstacle : obstacles) {
    engine::TweenService::Get().KillTarget(obstacle->transform());
    SetScale(obstacle, 1);
    obstacle->Disable();
  }
  obstacles.clear();
  LevelPoolHandler::ReturnObstaclesToPool();
  isFinishObstacle = isFinish;
  engine::Debug::Log("障碍物隐藏成功");
}

// Walkers are disabled before they shrink, and all shrink at once without a stagger; the callback
// is therefore empty. The wait matches the 0.3 + 0.1 s shrink.
engine::Routine LevelObjectsSpawner::HideMovement(bool isFinish) {
  for (MovementController* walker : movements) {
    walker->Disable();
    Shrink(walker, 0.3f, 0.1f, [] {});
  }
  co_await engine::WaitForSeconds(0.4f);
  for (MovementController* walker : movements) {
    engine::TweenService::Get().KillTarget(walker->transform());
    SetScale(walker, 1);
  }
  movements.clear();
  LevelPoolHandler::ReturnMovementToPool();
  isFinishMovement = isFinish;
}

// Adds the short car only; taking the long one off the list is left to the caller. The offset
// parameter is ignored, because the offset is worked out again for the short car's size.
void LevelObjectsSpawner::ChangeOneCar(const MovableObjectData& movableData, engine::Vector3 position,
                                       engine::Vector3 /*offset*/) {
  const auto& kinds = GameState::LevelDatabase().kinds;
  const MovableObject* shortKind = nullptr;
  if (auto* store = engine::Runtime::Current().FindService<SkinStore>()) {
    const auto& initial = store->InitialCarKinds();
    // The short kind is the second initial car kind of the store, so at least two are needed;
    // otherwise an error is logged and the lot stays as it was.
    if (initial.size() > 1) shortKind = kinds.Movable(initial[1]);
  }
  if (!shortKind) {
    engine::Debug::LogError("未找到短车类型");
    return;
  }
  // A deque keeps its elements in place when it grows at the end, so cars from earlier calls keep
  // valid record pointers. A vector could move them.
  changedCars.emplace_back(shortKind, movableData.position, movableData.angle, true);
  const MovableObjectData& data = changedCars.back();
  auto* car = TakeFrom<MovableController>(LevelPoolHandler::GetMovablePool(shortKind), "MovableController");
  if (!car) return;
  car->Init(data);
  // Must follow Init, so that the given position is the one that stands.
  car->SetPosition(position);
  car->offset = PlacementOffset(data.angle, shortKind->Size());
  SetScale(car, 0);
  engine::Ref<MovableController> ref(car);
  engine::TweenService::Get().DOScale(car->transform(), 1.0f, 0.8f).OnComplete([ref] {
    if (ref) ref->isActive = true;
  });
  movables.push_back(car);
}

// The callback runs after the erase, so its listener sees only the remaining cars. Erasing shifts
// the list, so do not call this from inside a loop over movables.
void LevelObjectsSpawner::RemoveCar(MovableController* movable) {
  movables.erase(std::remove(movables.begin(), movables.end(), movable), movables.end());
  if (movable) movable->Disable();
  if (CarRemovedCallback) CarRemovedCallback();
}

void LevelObjectsSpawner::DisableMovables() {
  for (MovableController* car : movables) car->Disable();
}

MovableController* LevelObjectsSpawner::GetCar(int index) {
  if (index < 0 || index >= MovablesCount()) return nullptr;
  return movables[static_cast<size_t>(index)];
}

bool LevelObjectsSpawner::CheckLevelIsFinish() { return isFinishCar && isFinishObstacle && isFinishMovement; }

bool LevelObjectsSpawner::CheckIsLastCar() {
  for (MovableController* car : movables)
    if (car->Snap().stage == FinishStage::WAITING) return false;
  return true;
}

bool LevelObjectsSpawner::CheckCarIsMoving() {
  for (MovableController* car : movables)
    if (car->Snap().stage == FinishStage::WAITING && car->isMoving) return true;
  return false;
}

int LevelObjectsSpawner::GetRestCar() {
  int n = 0;
  for (MovableController* car : movables)
    if (car->Snap().stage == FinishStage::WAITING) ++n;
  return n;
}

// Does not stop at the first long car, because each one needs its highlight switched on or off.
// The result is true even when the prop has no uses left.
bool LevelObjectsSpawner::CheckExsitLongCar() {
  bool any = false;
  for (MovableController* car : movables) {
    if (car->Length() != 9.0f) continue;
    any = true;
    SetHighlight(car, GameState::IsReduceCar > 0);
  }
  return any;
}

// Transparent cars count as well: two of them standing on each other both report an overlap, so
// freshHyaline leaves both transparent until one moves away. A null car gives false.
bool LevelObjectsSpawner::judgeXiangJiao(MovableController* movable) {
  if (!movable) return false;
  Footprint mine = FootprintOf(movable);
  for (MovableController* other : movables)
    if (other != movable && Overlap(mine, FootprintOf(other))) return true;
  return false;
}

void LevelObjectsSpawner::freshHyaline() {
  // Decide first, then switch: a car turned solid must not change the answer for the next one.
  std::vector<MovableController*> solid;
  for (MovableController* car : movables)
    if (car->isHyaline && !judgeXiangJiao(car)) solid.push_back(car);
  for (MovableController* car : solid) car->CloseHyline();
}

// A null car, or one not on the list, locks every listed car until ResetInteractables runs.
void LevelObjectsSpawner::SetInteractables(MovableController* interactableCar) {
  for (MovableController* car : movables) car->SetInteractable(car == interactableCar);
}

void LevelObjectsSpawner::ResetInteractables() {
  for (MovableController* car : movables) car->SetInteractable(true);
}

}  // namespace game
