/*
 * Reads and writes a light's settings and keeps the light listed in the current RenderScene while
 * it is enabled. Without a current scene, enabling and disabling do nothing there.
 */
#include "engine/render/Light.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderScene.h"

namespace engine {

REGISTER_COMPONENT(Light);

void Light::Serialize(Archive& ar) {
  // Starts from the present type, so this number is what gets written on saving.
  int kind = static_cast<int>(type);
  if (ar.IsReading() && ar.json().is_object() && ar.json().contains("lightType") &&
      ar.json()["lightType"].is_string()) {
    std::string name = ar.json()["lightType"].get<std::string>();
    if (name == "Directional")
      type = LightType::Directional;
    else if (name == "Point")
      type = LightType::Point;
    else if (name == "Ambient")
      type = LightType::Ambient;
    else
      ar.Fail("lightType", "unknown light type '" + name + "' (Directional, Point, Ambient)");
  } else {
    // Saving and any lightType that is not a string use the number form.
    ar("lightType", kind);
    if (ar.IsReading()) {
      // The range is checked before the cast, so `type` only ever takes a declared kind; a bad
      // number is reported and the old type stays.
      if (kind >= 0 && kind <= 2)
        type = static_cast<LightType>(kind);
      else
        ar.Fail("lightType", "unknown light type");
    }
  }
  ar("color", color)("intensity", intensity)("range", range)("shadows", shadows)("shadowStrength", shadowStrength)(
      "skyColor", skyColor)("groundColor", groundColor);
}

void Light::OnEnable() {
  if (RenderScene* s = RenderScene::Current()) s->Add(this);
}

void Light::OnDisable() {
  if (RenderScene* s = RenderScene::Current()) s->Remove(this);
}

Vector3 Light::direction() const { return transform()->forward(); }

}  // namespace engine
