#pragma once
// The game's camera: frames the lot for the menu and for play, glides between the two, and
// animates the field of view when the game is first shown. Touch input, the tutorial and the
// coin rain reach the camera through it.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"

namespace engine {
class Camera;
}

namespace game {

class Level;

/// The single component on the game's camera.
class CameraController : public engine::Component {
 public:
  const char* TypeName() const override { return "CameraController"; }
  void Serialize(engine::Archive& ar) override;
  void Awake() override;
  void OnDestroy() override;

  /// The portrait screen the framing is designed for (width over height).
  static constexpr float kDesignWidth = 750.0f;
  static constexpr float kDesignHeight = 1670.0f;
  /// Pitch of the menu view.
  static constexpr float kMenuPitch = 55.0f;
  /// Field-of-view limits of the game framing.
  static constexpr float kMinFov = 40.0f;
  static constexpr float kMaxFov = 80.0f;

  static CameraController* Instance() { return instance; }
  static engine::Camera* MainCamera() { return mainCamera; }
  /// Horizontal field of view (radians) used for framing, from the editor's field of view.
  static float hfov;

  // Transform of the camera, class-wide.
  static engine::Vector3 Position();
  static void SetPosition(engine::Vector3 p);
  static engine::Quaternion Rotation();
  static void SetRotation(engine::Quaternion q);
  static engine::Vector3 Euler();
  static void SetEuler(engine::Vector3 e);
  static engine::Vector3 Forward();
  /// The camera's vertical field of view in degrees.
  static float FieldOfView();
  /// Sets the field of view, kept within [40, 80] degrees.
  static void SetFieldOfView(float value);

  /// When loading ends: waits 1 s, hides the loading panel, then runs the field-of-view opening.
  engine::Routine Init();
  /// Blends the field of view from 45 to the level's value over 1.5 s, then calls `action`.
  void FovAnimation(std::function<void()> action);
  /// Frames `level` at once for the menu (yaw 0, pitch kept).
  void Init(const Level& level);
  /// Glides to the game view of `level`.
  void ChangeAngleToGamePosition(const Level& level);
  /// Glides to the menu view of `level` (pitch 55).
  void ChangeAngleToMenuPosition(const Level& level);
  /// Glides to a given pose (block mode).
  void ChangeCameraPosAndAngle(engine::Vector3 finalPosition, engine::Vector3 finalRotation);
  /// Where a camera looking along `forward` (pointing down) must stand so that a horizontal span
  /// of `width` centred on `centerPoint` fills the horizontal field of view.
  static engine::Vector3 GetCameraPosition(engine::Vector3 centerPoint, float width, engine::Vector3 forward);
  /// Blends the euler angles to `finalRotation` (the start yaw is brought into (-180, 180]).
  engine::Routine DoRotate(engine::Vector3 finalRotation, float duration, engine::Ease ease);
  /// Euler angles (55, 0, 0).
  void ResetEuler();

  /// The field of view the opening animation ends on: the level's value, or 50 below 40.
  static float OpeningFov(int levelFov);
  /// The field of view of the level index now played (from the level database).
  static int LevelFov();

 private:
  static CameraController* instance;
  static engine::Camera* mainCamera;
};

}  // namespace game
