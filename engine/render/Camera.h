#pragma once
// The scene camera: a perspective view along the object's forward axis (+z), with the
// screen-point conventions of the engine (pixels, origin bottom-left, y up).

#include <glm/glm.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Bounds;

/// A perspective camera. Its aspect follows engine::Screen; it needs no GL, so projections
/// and visibility work headless.
class Camera : public Component {
 public:
  const char* TypeName() const override { return "Camera"; }
  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;

  /// Vertical field of view in degrees (kept in (0, 179]).
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Colour the frame is cleared to.
  Color backgroundColor{0.53f, 0.81f, 0.92f, 1.0f};

  /// Width over height of the screen.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  /// World to camera space (camera looks along +z, left-handed like the world).
  glm::mat4 worldToCameraMatrix() const;
  /// Camera space to clip space (OpenGL depth range -1..1).
  glm::mat4 projectionMatrix() const;
  /// projectionMatrix() * worldToCameraMatrix().
  glm::mat4 viewProjectionMatrix() const;

  /// Screen pixel (z ignored) -> ray from the near plane through that pixel.
  Ray ScreenPointToRay(Vector3 screenPoint) const;
  /// World point -> screen pixel (x, y) and z = distance in front of the camera along its forward.
  Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
  /// Screen pixel (x, y) at z world units in front of the camera -> world point.
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
  /// True when an axis-aligned box touches the view frustum.
  bool IsVisible(const Bounds& bounds) const;

  /// The first enabled camera, active in the scene, on an object tagged "MainCamera"; else nullptr.
  static Camera* main();
  /// Every enabled camera on an active object of the current Runtime, in the order they were enabled.
  static std::vector<Camera*> allCameras();

 private:
  float fieldOfView_ = 60.0f;
};

}  // namespace engine
