/*
 * Walks an obstacle along its path in tween sequences of one step each, where the end of a step
 * calls moveAction for the next. Init sets the path and starts this chain; killing the walk's id
 * breaks it. A trigger with a parked car turns the walker round, while a moving car is stopped and
 * thrown by a second sequence, which charges the moves and later restarts the walk. A separate
 * delayed call puts a car that is still knocked over back on its cells.
 */
#include "game/parking/MovementController.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/tween/TweenService.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/GameState.h"
#include "game/level/LevelObjectsSpawner.h"
#include "game/level/Placement.h"
#include "game/parking/MovableController.h"

namespace game {

using engine::Vector3;

REGISTER_COMPONENT(MovementController);

void MovementController::Serialize(engine::Archive& ar) { ar("collidablePart", collidablePart); }

Vector3 MovementController::FirstPosition() const { return transform()->position(); }
void MovementController::SetFirstPosition(Vector3 p) { transform()->SetPosition(p); }

// Turns a level point into a world position by flipping its second coordinate against the lot's
// depth: with depth 10 and a 1 by 1 element, (2, 3) becomes (2.5, 0, 6.5). Indexes out of range
// are clamped to the path's ends, and an empty path gives the current position.
Vector3 MovementController::PathPoint(int index) const {
  const auto& points = data_.positions;
  if (points.empty()) return FirstPosition();
  index = engine::Mathf::Clamp(index, 0, static_cast<int>(points.size()) - 1);
  engine::Vector2 p = points[static_cast<size_t>(index)];
  return Vector3{p.x, 0, LevelObjectsSpawner::CurrentLotDepth() - p.y} + offset;
}

void MovementController::Init(const MovementData& data) {
  data_ = data;
  engine::Vector2 size = data_.element ? data_.element->Size() : engine::Vector2{1, 1};
  offset = Vector3{size.x, 0, -size.y} * 0.5f;
  // Needs data_ and offset to be set already, since PathPoint reads both.
  SetFirstPosition(PathPoint(0));
  aimPoint = 1;
  aimDir = 1;
  animator = collidablePart ? collidablePart->gameObject()->GetComponent<engine::Animator>() : nullptr;
  isActive = true;
  moveAction();
}

namespace {

// Turns a walker so that its right axis (the way its figure faces) points along `d`.
void FaceAlong(engine::Transform* t, Vector3 d) {
  d.y = 0;
  if (d.sqrMagnitude() < 1e-8f) return;
  d = d.normalized();
  // The right axis is +x at yaw 0, so a direction of +z gives atan2(-1, 0), a yaw of -90.
  float yaw = std::atan2(-d.z, d.x) * engine::Mathf::Rad2Deg;
  t->SetRotation(engine::Quaternion::Euler(0, yaw, 0));
}

MovableController* CarOf(engine::GameObject* go) {
  if (!go || go->layer() != MovementController::kMovableLayer) return nullptr;
  return go->GetComponent<MovableController>();
}

}  // namespace

std::function<void(int)> MovementController::ShowStepReduceCallback;

void MovementController::moveAction() {
  if (!isActive) return;
  int last = static_cast<int>(data_.positions.size()) - 1;
  if (last < 1) {
    engine::Debug::LogError("移动路径至少需要两个点: " + name());
    return;
  }
  aimPoint = engine::Mathf::Clamp(aimPoint, 0, last);
  Vector3 pos = FirstPosition();
  Vector3 target = PathPoint(aimPoint);
  // Arrived at the aim point. On a three-point path, reaching point 2 sets aimDir to -1 and the
  // aim to 1; a middle point keeps the direction.
  if (Vector3::Distance(pos, target) < 0.1f) {
    if (aimPoint == last)
      aimDir = -1;
    else if (aimPoint == 0)
      aimDir = 1;
    aimPoint += aimDir;
    target = PathPoint(aimPoint);
  }
  Vector3 to = target - pos;
  float dist = to.magnitude();
  if (dist > 1e-6f) {
    direction = to / dist;
    FaceAlong(transform(), direction);
  }
  if (animator) animator->SetTrigger("walk");
  // A step covers one unit or whatever is left: a stretch of 2.5 is walked as 1, 1 and 0.5, so the
  // walker lands on the point itself.
  Vector3 goal = dist < 1.0f ? target : pos + direction * 1.0f;

  auto& tweens = engine::TweenService::Get();
  tweens.Kill(MoveId());
  tweens.CreateSequence()
      .SetId(MoveId())
      .SetTarget(this)
      .AppendInterval(0.66f)
      .Append(tweens.DOMove(transform(), goal, 0.33f).SetEase(engine::Ease::Linear))
      .AppendCallback([this] { moveAction(); });
}

void MovementController::Disable() {
  isActive = false;
  auto& tweens = engine::TweenService::Get();
  tweens.Kill(MoveId());
  tweens.Kill(AttackId());
}

void MovementController::OnDisable() {
  // A pooled walker taken back mid-step must not walk on from the old level's sequence.
  if (isActive) Disable();
}

void MovementController::OnTriggerEnter(engine::Collider* other) {
  engine::Debug::Log("碰撞  -----0 ");
  if (!isActive || !other) return;
  MovableController* car = CarOf(other->gameObject());
  if (!car) return;
  auto& tweens = engine::TweenService::Get();
  if (!car->isMoving) {
    engine::Debug::Log("碰撞车  ----- ");
    tweens.Kill(MoveId());
    int last = static_cast<int>(data_.positions.size()) - 1;
    // Heads back to the point it came from: between 1 and 2 with aimDir 1, the aim changes from 2
    // to 1. This line needs the old sign, so aimDir is flipped after it.
    aimPoint = engine::Mathf::Clamp(aimPoint - aimDir, 0, last < 0 ? 0 : last);
    aimDir = -aimDir;
    moveAction();
    return;
  }
  Attack(car);
}

void MovementController::OnCollisionEnter(const engine::Collision& collision) {
  MovableController* car = CarOf(collision.gameObject);
  if (!car || car->isMoving) return;
  engine::Debug::Log("碰撞车  ----- ");
  engine::TweenService::Get().Kill(MoveId());
}

void MovementController::Attack(MovableController* car) {
  auto& tweens = engine::TweenService::Get();
  tweens.Kill(MoveId());
  car->isMoving = false;
  Vector3 d = (car->Position() - FirstPosition()).normalized();
  FaceAlong(transform(), d);
  Vector3 push = d + Vector3{0.1f, 0.8f, 0.1f};
  if (animator) animator->SetTrigger("attack");
  // Where the car stood when it was hit, on its cells: a car that never comes down is put back there.
  Vector3 corner = car->Position() - car->offset;
  // Rounds the corner and not the centre, which may lie on a half cell. Position (3.4, 0, 5.6)
  // with offset (0.5, 0, 1) has its corner at (2.9, 4.6), which rounds to (3, 5) and gives (3.5,
  // 0, 6). It is taken now, before the push moves the car.
  Vector3 cell = Vector3{engine::Mathf::Round(corner.x), 0, engine::Mathf::Round(corner.z)} + car->offset;
  engine::Ref<MovableController> ref(car);
  tweens.CreateSequence()
      .SetId(AttackId())
      .SetTarget(this)
      .AppendInterval(0.4f)
      .AppendCallback([ref, push] {
        GameAudioController::PlayStrikeFlyAudio();
        // The moves are charged before the car is looked up, so they are spent even if it is gone
        // by now.
        GameState::CurStepRemain = GameState::curStepRemain - kAttackSteps;
        GameState::HadUseStep += kAttackSteps;
        if (ShowStepReduceCallback) ShowStepReduceCallback(kAttackSteps);
        MovableController* c = ref.Get();
        if (!c || !c->rb) return;
        // The constraints come off before the push, because a frozen body would not respond to the
        // force.
        c->rb->constraints = engine::RigidbodyConstraints::None;
        c->rb->useGravity = true;
        c->rb->drag = 0.5f;
        c->rb->angularDrag = 0.5f;
        c->rb->AddForceAtPosition(push * 2000.0f, Vector3{1, 0, 0});
      })
      .AppendInterval(0.3f)
      .AppendCallback([ref] {
        // Set 0.7 s after the hit, well ahead of the recovery at 4 s, which passes over a car
        // without this flag.
        if (ref) ref->isAttack = true;
      })
      .AppendInterval(0.3f)
      .AppendCallback([this] { moveAction(); });
  // The car must come down and touch something to leave; one that has not within a few seconds
  // (flown off the ground, or come to rest before it counted as knocked over) is set back
  // upright on its cells, so that the level can still be finished.
  tweens.DelayedCall(kRecoverAfter, [ref, cell] { RecoverKnockedOverCar(ref.Get(), cell); }).SetTarget(car);
}

void MovementController::RecoverKnockedOverCar(MovableController* car, Vector3 cell) {
  if (!car || !car->isActiveAndEnabled() || !car->isAttack || car->IsFinishing()) return;
  engine::Debug::Log("被撞飞的车辆归位: " + car->name());
  if (car->rb) {
    // The body is frozen and its velocities cleared before the pose is set, so that no leftover
    // motion carries the car off its cell.
    car->rb->constraints = engine::RigidbodyConstraints::FreezeAll;
    car->rb->useGravity = false;
    car->rb->velocity = Vector3{};
    car->rb->angularVelocity = Vector3{};
  }
  car->isAttack = false;
  car->isMoving = false;
  car->speed = 0;
  car->SetEuler({0, static_cast<float>(car->Data().angle), 0});
  car->SetPosition(cell);
}

}  // namespace game
