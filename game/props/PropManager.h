#pragma once
// The prop catalogue of the parking levels: what each of the five props does to the game once it
// has been granted (more moves, cars taken off the lot, more time, charges of the shorten and the
// see-through props for the next taps). The prop rules of the player data store reach these
// effects through the actions this component installs when it is created.

#include <set>

#include "engine/core/Archive.h"
#include "ui/core/Singleton.h"

namespace game {

class MovableController;

/// The parking props' effects (single instance).
class PropManager : public ui::Singleton<PropManager> {
 public:
  const char* TypeName() const override { return "PropManager"; }
  /// Registers the instance and installs the prop effects of the data store's rules.
  void Awake() override;
  /// Takes the effects out again.
  void OnDestroy() override;
  void Serialize(engine::Archive& ar) override;

  /// Adds moves through the game state's property (the display and the out-of-moves rule run).
  void AddStepRemain(int stepCount);
  /// Takes `count` parked cars chosen at random off the lot: each spins away 0.7 s later and
  /// counts as having left. Gives up after 1000 picks that found no car to take.
  void RemoveRandomCar(int count);
  /// Adds seconds to the countdown through the game state's property.
  void AddTimeCountDown(float timeCountDown);
  /// The next `reduceCount` taps on a long car shorten it (replaces a pending count).
  void ReduceCar(int reduceCount);
  /// The next `hyalineCount` taps on a car make it see-through (replaces a pending count).
  void HyalineCar(int hyalineCount);

  /// Whether `car` is waiting to be taken off by RemoveRandomCar.
  bool IsMarkedForRemoval(const MovableController* car) const;
  /// How many cars are waiting to be taken off.
  int MarkedCount() const { return static_cast<int>(marked_.size()); }

  /// Seconds between the pick and the car's spin away.
  static constexpr float kRemoveDelay = 0.7f;
  /// Picks that found no car to take before RemoveRandomCar gives up.
  static constexpr int kMaxRetries = 1000;
  /// Cars one removal takes in the no-ad configuration.
  static constexpr int kNoAdRemoveCount = 20;

 private:
  void FinishMarked(MovableController* car);
  std::set<const MovableController*> marked_;
};

}  // namespace game
