#pragma once
// The coin rain of the level-complete panel: coins from the "coins" pool, thrown down from
// below the camera over the lot. Leaving cars and cleared block pieces take single coins from
// the same pool for their own short animations.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObjectPool;
class Transform;
}  // namespace engine

namespace game {

class Coin;

/// The rain's scene component; its operations are class-wide.
class CoinsRain : public engine::Component {
 public:
  const char* TypeName() const override { return "CoinsRain"; }
  /// Looks the "coins" pool up (made from `coinTemplate` when the scene declares none).
  void Awake() override;
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  static constexpr const char* COINS_POOL_NAME = "coins";

  /// Throws `amount` coins down over the current level's lot.
  static void RainCoins(int amount);
  /// A random point over the lot at `altitude` plus up to `mul` (the road is not used).
  static engine::Vector3 GetRandomRoadPosition(engine::Transform* road, float altitude, float mul);
  /// An active coin from the pool, or nullptr when there is no pool.
  static Coin* GetCoin();
  /// Puts a coin back into the pool.
  static void ReturnCoin(Coin* coin);
  /// Takes every coin of the pool back (a level's end that is left behind).
  static void ReturnAll();
  /// The pool, or nullptr.
  static engine::GameObjectPool* CoinsPool() { return coinsPool; }

  /// Template of the pool's coins when the scene declares no pool, and its first size.
  std::string coinTemplate = "Coin";
  int poolSize = 60;

 private:
  static inline engine::GameObjectPool* coinsPool = nullptr;
};

}  // namespace game
