/*
 * Keeps a renderer listed in the current render scene while it is enabled, and manages the
 * materials its mesh is drawn with. Slots start out holding whatever materials were read or set,
 * often shared ones. Asking for the renderer's own material swaps a private copy into the slot, so
 * later draws use that copy. Bounds and visibility are worked out on each call from the object's
 * mesh filter and transform.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderMath.h"
#include "engine/render/RenderScene.h"

namespace engine {

REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Serialize(Archive& ar) {
  // A single "material" becomes a one-slot list; writing uses the list form alone.
  if (ar.IsReading() && ar.json().is_object() && ar.json().contains("material")) {
    MaterialRef one;
    ar("material", one);
    if (one) materials_ = {one};
  }
  ar("materials", materials_)("castShadows", castShadows)("receiveShadows", receiveShadows);
}

void MeshRenderer::OnEnable() {
  if (RenderScene* s = RenderScene::Current()) s->Add(this);
}

void MeshRenderer::OnDisable() {
  if (RenderScene* s = RenderScene::Current()) s->Remove(this);
}

void MeshRenderer::SetSharedMaterial(MaterialRef m) {
  if (materials_.empty())
    materials_.push_back(std::move(m));
  else
    materials_[0] = std::move(m);
}

MaterialRef MeshRenderer::material() {
  if (materials_.empty() || !materials_[0]) return nullptr;
  // A copy owned by another renderer is cloned too, so two renderers handed the same instance part
  // ways here. Once the owner matches, later calls return the same copy and changes to it add up.
  if (materials_[0]->instanceOwner != GetInstanceID()) {
    materials_[0] = materials_[0]->Clone();
    materials_[0]->instanceOwner = GetInstanceID();
  }
  return materials_[0];
}

std::vector<MaterialRef> MeshRenderer::materials() {
  for (MaterialRef& m : materials_) {
    if (m && m->instanceOwner != GetInstanceID()) {
      m = m->Clone();
      m->instanceOwner = GetInstanceID();
    }
  }
  return materials_;
}

MeshFilter* MeshRenderer::meshFilter() const {
  return gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  MeshFilter* f = meshFilter();
  MeshRef mesh = f ? f->mesh() : nullptr;
  if (!mesh) return Bounds(transform()->position(), Vector3::zero());
  return Bounds::Transformed(mesh->bounds, LocalToWorldMatrix(transform()));
}

bool MeshRenderer::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  MeshFilter* f = meshFilter();
  if (!f || !f->mesh()) return false;
  Bounds b = bounds();
  // Asked on every frame by leaving cars: the cameras are walked in place, not listed.
  RenderScene* scene = RenderScene::Current();
  if (!scene) return false;
  for (Camera* cam : scene->cameras())
    if (cam->isActiveAndEnabled() && cam->IsVisible(b)) return true;
  return false;
}

}  // namespace engine
