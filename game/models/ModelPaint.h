#pragma once
// Gives a model's renderer a shared material by name when the object wakes: how a scene picks
// the skin colour of one car from a template ("overrides": {"ModelPaint": {"material": ...}}).

#include <string>

#include "engine/core/Component.h"

namespace game::models {

/// Puts the shared material `material` on the MeshRenderer of the object at `target` (a path
/// below this object, "" for the object itself) once, when the object wakes.
class ModelPaint : public engine::Component {
 public:
  const char* TypeName() const override { return "ModelPaint"; }
  void Serialize(engine::Archive& ar) override;
  void Awake() override;

  std::string target;
  std::string material;
  /// Puts the material on now; false (with an error line) when the target or material is missing.
  bool Apply();
};

}  // namespace game::models
