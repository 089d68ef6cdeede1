// The coin rain over the lot.

#include "game/flow/CoinsRain.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/pool/GameObjectPool.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/Camera.h"
#include "game/camera/CameraController.h"
#include "game/flow/Coin.h"
#include "game/flow/LevelController.h"
#include "game/level/Level.h"

namespace game {

REGISTER_COMPONENT(CoinsRain);

namespace {
// The pool pointer is static, so coins still in flight can be taken back without any component at
// hand.
engine::StaticReset resetRain([] { CoinsRain::ReturnAll(); });
}  // namespace

void CoinsRain::Serialize(engine::Archive& ar) { ar("coinTemplate", coinTemplate)("poolSize", poolSize); }

void CoinsRain::Awake() {
  auto& pools = engine::PoolManager::Get();
  // A pool that already exists under this name wins; `coinTemplate` and `poolSize` matter only
  // when one has to be created.
  coinsPool = pools.GetPool(COINS_POOL_NAME);
  if (!coinsPool) coinsPool = pools.CreatePool(COINS_POOL_NAME, coinTemplate, poolSize);
  if (!coinsPool) engine::Debug::LogError(std::string("没有金币对象池 ") + COINS_POOL_NAME);
}

// The pointer is shared by the static operations; after this GetCoin logs an error and the two
// return functions do nothing.
void CoinsRain::OnDestroy() { coinsPool = nullptr; }

Coin* CoinsRain::GetCoin() {
  if (!coinsPool) {
    engine::Debug::LogError(std::string("没有金币对象池 ") + COINS_POOL_NAME);
    return nullptr;
  }
  engine::GameObject* go = coinsPool->Take();
  Coin* coin = go ? go->GetComponent<Coin>() : nullptr;
  // An object without the component is given back at once, so it does not stay marked as taken,
  // and the caller gets nullptr.
  if (go && !coin) {
    engine::Debug::LogError("金币模板没有Coin组件");
    coinsPool->Return(go);
  }
  return coin;
}

void CoinsRain::ReturnCoin(Coin* coin) {
  if (coin && coinsPool) coinsPool->Return(coin->gameObject());
}

void CoinsRain::ReturnAll() {
  if (!coinsPool) return;
  coinsPool->ReturnAll();
}

engine::Vector3 CoinsRain::GetRandomRoadPosition(engine::Transform*, float altitude, float mul) {
  const Level* level = LevelController::CurrentLevel;
  const float S = level ? level->size.x : 0, D = level ? level->size.y : 0;
  // Two random reaches are drawn first and a point between them second, so the points gather
  // around the centre.
  auto spread = [](float centre, float quarter) {
    float below = engine::Random::Range(0.0f, quarter), above = engine::Random::Range(0.0f, quarter);
    return engine::Random::Range(centre - below, centre + above);
  };
  // For a lot of 12 by 16, x lies between 3 and 9 and z between 0 and 8, the half nearer to z = 0.
  // Without a level both are 0.
  float x = spread(S / 2, S / 4);
  float y = altitude + engine::Random::value() * mul;
  float z = spread(D / 4, D / 4);
  return {x, y, z};
}

void CoinsRain::RainCoins(int amount) {
  engine::Camera* camera = CameraController::MainCamera();
  if (!camera) camera = engine::Camera::main();
  // A camera at height 25 gives 15, and the coins start between 15 and 23; without a camera the
  // base is 10.
  const float altitude = (camera ? camera->transform()->position().y : 20.0f) - 10.0f;
  for (int i = 0; i < amount; ++i) {
    Coin* coin = GetCoin();
    // One failed take ends the rain, as the next would most likely fail and log again.
    if (!coin) return;
    engine::Vector3 velocity = engine::Vector3{0, -1, 0} * (20.0f + 20.0f * engine::Random::value());
    engine::Vector3 position = GetRandomRoadPosition(nullptr, altitude, 8);
    // Four random numbers do not form a unit quaternion, so they are normalized before they serve
    // as a rotation.
    engine::Quaternion rotation = engine::Quaternion(engine::Random::value(), engine::Random::value(),
                                                     engine::Random::value(), engine::Random::value())
                                      .normalized();
    coin->Init(velocity, position, rotation, 1);
  }
}

}  // namespace game
