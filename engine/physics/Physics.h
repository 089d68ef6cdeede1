#pragma once
// Physics queries and settings on the current Runtime's world: ray casts, box overlap tests,
// the layer collision matrix and gravity.
//
//   RaycastHit hit;
//   Ray ray = Camera::main()->ScreenPointToRay(pointer);
//   if (Physics::Raycast(ray, hit, 1000, LayerMask::GetMask({"Movable"})))
//     if (auto* car = hit.transform()->gameObject()->GetComponent<MovableController>()) ...

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;

/// Static front of the physics world of Runtime::Current().
struct Physics {
  /// Every layer but 2 ("Ignore Raycast"): the default mask of ray casts.
  static constexpr int DefaultRaycastLayers = ~(1 << 2);
  static constexpr int AllLayers = -1;
  /// Rays of unlimited length stop this far from their origin.
  static constexpr float MaxRayLength = 100000.0f;

  /// The first collider along the ray within maxDistance whose object's layer is in layerMask.
  /// A collider that contains the ray's origin is not hit. False, and hit reset, when nothing is.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Whether anything is hit (no details).
  static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Colliders overlapping the box (centre, half size, rotation) whose layer is in layerMask, in
  /// a stable order (by creation). Surfaces that only touch count as overlapping.
  static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                           Quaternion orientation = Quaternion::identity(), int layerMask = AllLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Whether any collider overlaps the box.
  static bool CheckBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
                       int layerMask = AllLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Layer collision matrix (initially from project.json "ignoreLayerCollisions"). Ignored pairs
  /// neither push nor report contacts or trigger entries.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  /// World gravity, (0, -9.81, 0) by default.
  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  /// Whether queries with QueryTriggerInteraction::UseGlobal see trigger volumes (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);
  /// Brings the world up to date with transforms moved by code (queries do it themselves).
  static void SyncTransforms();
};

}  // namespace engine
