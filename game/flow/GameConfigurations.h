#pragma once
// The tuning asset of the parking simulation: the cars' top speed and acceleration and the
// shake that plays when a car hits something. Designers set the values in
// content/config/<name>.json; the scene's controller names the asset.

#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/tween/Ease.h"

namespace game {

/// One stage of the collision shake: an ease, a length and a tilt per unit of hit direction.
struct CollisionData {
  engine::Ease easeFunction = engine::Ease::OutSine;
  float duration = 0.1f;
  float offset = 0;

  engine::Ease EaseFunction() const { return easeFunction; }
  float Duration() const { return duration; }
  float Offset() const { return offset; }
  void Serialize(engine::Archive& ar);
};

/// The configuration asset.
class GameConfigurations {
 public:
  float maxSpeed = 30.0f;
  float acceleration = 60.0f;
  std::vector<::game::CollisionData> collisionData;

  float MaxSpeed() const { return maxSpeed; }
  float Acceleration() const { return acceleration; }
  const std::vector<::game::CollisionData>& CollisionData() const { return collisionData; }
  void Serialize(engine::Archive& ar);

  /// Reads <contentDir>/config/<name>.json. A missing or broken file, or a bad field, is an
  /// error line naming the file; the fields not read keep their defaults. False when the file
  /// could not be used at all.
  static bool Load(const std::string& contentDir, const std::string& name, GameConfigurations& out);
};

}  // namespace game
