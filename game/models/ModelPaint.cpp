/*
 * Resolves two names, a path and a material, into a renderer and a shared material, and joins them
 * when the object wakes.
 */
#include "game/models/ModelPaint.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"

namespace game::models {

REGISTER_COMPONENT(ModelPaint);

void ModelPaint::Serialize(engine::Archive& ar) { ar("target", target)("material", material); }

void ModelPaint::Awake() {
  // An empty name leaves the renderer's own material in place and logs no error.
  if (!material.empty()) Apply();
}

bool ModelPaint::Apply() {
  engine::Transform* t = target.empty() ? transform() : transform()->Find(target);
  // Null covers both cases, no object at the path and an object without a renderer, so one test
  // handles them.
  engine::MeshRenderer* r = t ? t->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!r) {
    engine::Log::Write(engine::LogLevel::Error,
                       "ModelPaint on " + gameObject()->name + ": no MeshRenderer at '" + target + "'");
    return false;
  }
  engine::MaterialRef m = gameObject()->runtime()->Service<engine::MaterialLibrary>().Get(material);
  if (!m) return false;  // the library has logged the missing file
  r->SetSharedMaterial(m);
  return true;
}

}  // namespace game::models
