/*
 * Forwards static calls to the physics world of the current Runtime and holds no state of its own.
 * The world is looked up on each call, so settings and results belong to whichever Runtime is
 * current at that moment. The shorter overloads and CheckBox are built on the fuller queries, so
 * they follow the same layer and trigger rules.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// The body is looked up when asked, not stored with the hit, so the answer reflects the hierarchy
// at the time of this call.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
  if (!collider) return nullptr;
  // A hit on a part of a compound object leads to the object that carries the body, which is the
  // one that moves.
  if (Rigidbody* rb = collider->attachedRigidbody()) return rb->transform();
  return collider->transform();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  // The hit is filled and dropped; this overload costs as much as the detailed one.
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().RaycastAll(ray, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
  return PhysicsWorld::Current().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}

bool Physics::CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                       QueryTriggerInteraction triggers) {
  // Collects the full list of overlaps before testing it for emptiness, so it does not stop at the
  // first collider found.
  return !OverlapBox(center, halfExtents, orientation, layerMask, triggers).empty();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::SetGravity(Vector3 g) { PhysicsWorld::Current().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Current().queriesHitTriggers = value; }
void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace engine
