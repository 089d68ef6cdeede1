// A rain coin's life: thrown, the floor, the pull towards the gather point, the collection.

#include "game/flow/Coin.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenService.h"
#include "game/audio/GameAudioController.h"
#include "game/flow/CoinsRain.h"
#include "game/flow/EnvironmentController.h"
#include "game/flow/LevelController.h"
#include "platform/bridge/MiniGameBase.h"

namespace game {

REGISTER_COMPONENT(Coin);

void Coin::Awake() {
  // References that were already set are kept. A missing constant force is added, but a missing
  // rigidbody is not, which is why later code tests for it.
  if (!coinRigidbody) coinRigidbody = gameObject()->GetComponent<engine::Rigidbody>();
  if (!coinConstantForce) coinConstantForce = gameObject()->GetComponent<engine::ConstantForce>();
  if (!coinConstantForce) coinConstantForce = gameObject()->AddComponent<engine::ConstantForce>();
}

void Coin::Serialize(engine::Archive& ar) {
  ar("coinRigidbody", coinRigidbody)("coinConstantForce", coinConstantForce)("forceEnabled", forceEnabled)(
      "collided", collided)("triggerable", triggerable)("timeAlive", timeAlive);
}

void Coin::Init(engine::Vector3 initialVelocity, engine::Vector3 position, engine::Quaternion rotation, float scale) {
  // Advancing the number first makes routines and shrink callbacks left from the previous throw
  // see a mismatch and stop.
  ++life_;
  collecting_ = false;
  transform()->SetPosition(position);
  transform()->SetRotation(rotation);
  transform()->SetLocalScale(engine::Vector3::one() * scale);
  gameObject()->SetActive(true);
  forceEnabled = collided = triggerable = false;
  timeAlive = 0;
  if (coinRigidbody) {
    // The rain falls on real physics (the car coins of the same template are led by tweens).
    coinRigidbody->isKinematic = false;
    coinRigidbody->useGravity = true;
    coinRigidbody->velocity = initialVelocity;
    // A reused body would otherwise carry over the spin of its last throw.
    coinRigidbody->angularVelocity = {};
  }
  if (coinConstantForce) coinConstantForce->force = {};
  StartCoroutine(LandAnyway());
}

engine::Routine Coin::LandAnyway() {
  // A coin that comes to rest on other coins never touches the floor; it is pulled all the same,
  // so the count always completes.
  const int life = life_;
  co_await engine::WaitForSeconds(kLandTimeout);
  // Nothing to do if the coin was thrown again, has touched the floor or is already shrinking.
  // Otherwise the pull begins 0.7 s later, so a coin that misses the floor starts to shrink at
  // about 4 + 0.7 + 2 = 6.7 s at the latest.
  if (life != life_ || collided || collecting_) co_return;
  // Set here as well, so that a later touch of the floor does not start a second pull.
  collided = true;
  StartCoroutine(StartPull());
}

void Coin::Disable() {
  // A shrink still running would overwrite the scale that ResetState restores, so it is stopped
  // first.
  engine::TweenService::Get().KillTarget(transform());
  ResetState();
}

void Coin::ResetState() {
  forceEnabled = collided = triggerable = false;
  timeAlive = 0;
  if (coinConstantForce) coinConstantForce->force = {};
  transform()->SetLocalScale(engine::Vector3::one());
}

engine::Vector3 Coin::TowardsGatherPoint() const {
  EnvironmentController* env = LevelController::Environment;
  if (!env || !env->coinsGatherTrigger) return {};
  engine::Vector3 d = env->coinsGatherTrigger->transform()->position() - transform()->position();
  // Closer than 0.0001 units there is no usable direction, so the pull becomes zero rather than a
  // division by almost nothing.
  return d.sqrMagnitude() > 1e-8f ? d.normalized() : engine::Vector3{};
}

void Coin::OnCollisionEnter(const engine::Collision& collision) {
  // Touches of other coins and later bounces are ignored; only the first contact with the floor
  // counts.
  if (collided || !collision.gameObject || !collision.gameObject->CompareTag("Floor")) return;
  collided = true;
  GameAudioController::PlayFinalCoinCollect(0.75f);
  GameAudioController::VibrateShort();
  if (platform::MiniGameBase* bridge = platform::MiniGameBase::Existing()) bridge->Vibrate(false);
  StartCoroutine(StartPull());
}

engine::Routine Coin::StartPull() {
  const int life = life_;
  co_await engine::WaitForSeconds(0.7f);
  if (life != life_ || collecting_) co_return;
  // This first force holds until the next FixedUpdate, which recomputes both strength and
  // direction.
  if (coinConstantForce) coinConstantForce->force = TowardsGatherPoint() * 50.0f;
  forceEnabled = triggerable = true;
  timeAlive = 0;
}

void Coin::FixedUpdate() {
  if (!forceEnabled) return;
  timeAlive += engine::Time::fixedDeltaTime();
  // The direction is taken anew in each physics step, so the coin follows a moving gather point.
  // The strength is 20 at the start, 35 after one second and 50 at the time limit.
  if (coinConstantForce) coinConstantForce->force = TowardsGatherPoint() * (20.0f + 15.0f * timeAlive);
  if (timeAlive > kMaxPullTime) Collect(false);
}

void Coin::OnTriggerEnter(engine::Collider* other) {
  // A coin that falls through the gather trigger before its pull has begun is not collected.
  if (!triggerable || !other || !other->gameObject()->CompareTag("CoinsGatherPoint")) return;
  Collect(true);
}

void Coin::Collect(bool platformVibration) {
  // The trigger and the time-out may meet in one step: a coin is counted once.
  if (collecting_) return;
  collecting_ = true;
  triggerable = forceEnabled = false;
  if (coinConstantForce) coinConstantForce->force = {};
  engine::Ref<engine::GameObject> self(gameObject());
  const int life = life_;
  engine::TweenService::Get()
      .DOScale(transform(), 0.0f, 0.15f)
      .SetEase(engine::Ease::InQuad)
      .OnComplete([this, self, life, platformVibration] {
        // The object is tested before `life_`, because the callback may run after the component is
        // gone and `life_` is its member. A different number means the coin was thrown again
        // during the shrink.
        if (!self || life != life_) return;
        CoinsRain::ReturnCoin(this);
        ResetState();
        // Counting this coin may finish the whole reward, so it comes after the coin has been
        // handed back and reset.
        if (EnvironmentController* env = LevelController::Environment) env->CollectCoin();
        GameAudioController::VibrateShort();
        if (platformVibration)
          if (platform::MiniGameBase* bridge = platform::MiniGameBase::Existing()) bridge->Vibrate(false);
      });
}

}  // namespace game
