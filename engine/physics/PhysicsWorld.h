#pragma once
// The physics world of one Runtime (a Runtime service on Bullet). It runs in the PhysicsStep
// phase of every fixed step, after the components' FixedUpdate: it takes the transforms that
// code moved, adds forces, simulates 0.02 s, writes the moved bodies back to their transforms,
// then reports each pair of colliders that began touching: OnCollisionEnter to every component
// of both objects, or OnTriggerEnter when either is a trigger volume.
//
// Which pairs report (as in the usual engines): a contact needs at least one non-kinematic
// rigid body; a trigger entry needs a rigid body (any) on either side. New pairs of one step are
// reported in order of the colliders' creation, so a run with the same scene and inputs gives
// the same events in the same order.
//
// Callbacks go to the components of active objects, enabled or not (a handler may enable its
// component in response). A callback that switches a collider off stops its pending events of
// the same step.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class Rigidbody;
class ConstantForce;

/// One physics world per Runtime: rt.Service<PhysicsWorld>().
class PhysicsWorld : public RuntimeService {
 public:
  explicit PhysicsWorld(Runtime& rt);
  ~PhysicsWorld() override;

  /// The world of the current Runtime.
  static PhysicsWorld& Current();

  /// One simulation step of `dt` seconds with its contact callbacks (the frame hook calls it).
  void Step(float dt);
  /// Applies transforms, shapes and settings changed by code to the simulation.
  void SyncTransforms();
  /// Steps taken so far.
  int64_t stepCount() const;

  // Queries (see Physics).
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
                                    QueryTriggerInteraction triggers);

  // Settings.
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;
  /// Bit mask of the layers that layer `layer` collides with.
  int LayerCollisionMask(int layer) const;
  Vector3 gravity() const;
  void SetGravity(Vector3 g);
  bool queriesHitTriggers = true;

  // Registration by the components (OnEnable / OnDisable).
  // A removed collider or body keeps its slot (shape and Bullet objects) for when it is added
  // again, as pooled objects are; Forget drops it for good (OnDestroy).
  void Add(Collider* c);
  void Remove(Collider* c);
  void Forget(Collider* c);
  void Add(Rigidbody* rb);
  void Remove(Rigidbody* rb);
  void Forget(Rigidbody* rb);
  void Add(ConstantForce* f);
  void Remove(ConstantForce* f);
  void Forget(ConstantForce* f);
  /// Whether this body is registered (enabled and active).
  bool Has(const Rigidbody* rb) const;

  /// Counts for tests and benchmarks: colliders, bodies, touching pairs after the last step,
  /// and the slots kept for switched-off colliders and bodies.
  struct Stats {
    int colliders = 0, bodies = 0, touchingPairs = 0, parked = 0;
  };
  Stats stats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
