#pragma once
// Scene lights. A light rig is an object holding lights; switching the rig object on or off
// switches its lights (the parking rig and the sea rig).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Kinds of light. Ambient lights the whole scene from above (skyColor) and below (groundColor).
enum class LightType { Directional = 0, Point = 1, Ambient = 2 };

/// A light ("lightType": "Directional", "Point" or "Ambient" in files). A directional light shines along its object's
/// forward axis; the first directional light with shadows on casts the scene's shadow.
class Light : public Component {
 public:
  const char* TypeName() const override { return "Light"; }
  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;

  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  /// Point lights: reach in world units (the light fades to nothing there).
  float range = 10.0f;
  /// Casts soft shadows (directional lights only).
  bool shadows = false;
  /// Darkness of the shadow: 1 leaves only ambient light in it, 0 draws no shadow.
  float shadowStrength = 0.6f;
  /// Ambient lights: the colour from above; `color` x `intensity` is used when not set.
  Color skyColor{0.85f, 0.9f, 1.0f, 1.0f};
  Color groundColor{0.45f, 0.42f, 0.4f, 1.0f};

  /// Direction the light travels in world space (directional lights).
  Vector3 direction() const;
};

}  // namespace engine
