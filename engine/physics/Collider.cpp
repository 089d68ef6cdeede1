/*
 * Ties collider components to the runtime's physics world and to the body that moves them.
 * Enabling a collider adds it to the world, disabling removes it, and destroying it makes the
 * world forget it. Each shape saves the common collider fields first, then its own dimensions.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
  // Asked for every collider on every physics step: no list is built.
  for (Transform* t = transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (!c->destroying_)
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled()) return rb;
  return nullptr;
}

bool Collider::CompareTag(const std::string& tag) const { return gameObject()->CompareTag(tag); }

void Collider::Serialize(Archive& ar) { ar("isTrigger", isTrigger)("center", center)("material", material); }

void Collider::OnEnable() { gameObject()->runtime()->Service<PhysicsWorld>().Add(this); }

void Collider::OnDisable() {
  // The lookup may find no world, in which case there is nothing to leave.
  if (auto* w = gameObject()->runtime()->FindService<PhysicsWorld>()) w->Remove(this);
}

void Collider::OnDestroy() {
  if (auto* w = gameObject()->runtime()->FindService<PhysicsWorld>()) w->Forget(this);
}

void BoxCollider::Serialize(Archive& ar) {
  Collider::Serialize(ar);
  ar("size", size);
}

void SphereCollider::Serialize(Archive& ar) {
  Collider::Serialize(ar);
  ar("radius", radius);
}

void CylinderCollider::Serialize(Archive& ar) {
  Collider::Serialize(ar);
  ar("radius", radius)("height", height)("direction", direction);
}

REGISTER_COMPONENT(BoxCollider);
REGISTER_COMPONENT(SphereCollider);
REGISTER_COMPONENT(CylinderCollider);

}  // namespace engine
