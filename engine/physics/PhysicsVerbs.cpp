// Automation driver verb for physics: what a ray through a screen point (or any ray) hits, so
// end-to-end tests can check what a tap would pick.

#include <string>

#include "engine/core/DriverRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Accepts exactly three numbers. Everything is checked before the first conversion, so a bad
// element leaves the output untouched and cannot make the conversion throw.
bool ReadVector(const Json& j, Vector3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const Json& v : j)
    if (!v.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

Json Vec(Vector3 v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

// Checks the arguments in turn and answers with the first error, so the ray is cast only once
// everything has been read. A ray that hits nothing is a successful answer with hit set to false.
REGISTER_DRIVER_VERB(
    "raycast",
    "{x, y | origin, direction; maxDistance, layers, triggers}: what a ray through a screen point (main camera) "
    "or a world ray hits first",
    [](const Json& c, Runtime& rt) {
      Ray ray;
      // Either coordinate selects the screen form. With x alone the request is an error, even if
      // origin and direction are given too.
      if (c.contains("x") || c.contains("y")) {
        if (!c.value("x", Json()).is_number() || !c.value("y", Json()).is_number())
          return DriverError("raycast: x and y must both be numbers (screen pixels)");
        Camera* cam = Camera::main();
        if (!cam) return DriverError("raycast: no main camera (an enabled Camera tagged \"MainCamera\")");
        ray = cam->ScreenPointToRay({c["x"].get<float>(), c["y"].get<float>(), 0});
      } else {
        Vector3 origin, direction;
        if (!ReadVector(c.value("origin", Json()), origin) || !ReadVector(c.value("direction", Json()), direction))
          return DriverError("raycast: give x and y, or origin and direction as [x, y, z]");
        // A zero direction cannot be normalised and would look like a plain miss, so it is
        // reported here.
        if (direction.sqrMagnitude() == 0) return DriverError("raycast: direction must not be zero");
        ray = Ray(origin, direction);
      }
      float maxDistance = Mathf::Infinity;
      if (c.contains("maxDistance")) {
        // Written as "not above 0" so that a value that is not a number is refused as well.
        if (!c["maxDistance"].is_number() || !(c["maxDistance"].get<float>() > 0))
          return DriverError("raycast: maxDistance must be a number above 0");
        maxDistance = c["maxDistance"].get<float>();
      }
      int mask = Physics::DefaultRaycastLayers;
      if (c.contains("layers")) {
        if (!c["layers"].is_array()) return DriverError("raycast: layers must be a list of layer names");
        // A given list replaces the default mask. Layers 3 and 5 make 8 | 32 = 40, and an empty
        // list leaves 0, which matches no layer.
        mask = 0;
        for (const Json& l : c["layers"]) {
          // An entry that is not a string takes the same path as an unknown name.
          int layer = l.is_string() ? LayerMask::NameToLayer(l.get<std::string>()) : -1;
          if (layer < 0) return DriverError("raycast: unknown layer " + l.dump());
          mask |= 1 << layer;
        }
      }
      auto triggers = QueryTriggerInteraction::UseGlobal;
      if (c.contains("triggers")) {
        if (!c["triggers"].is_boolean()) return DriverError("raycast: triggers must be true or false");
        // An explicit true or false overrides the world's global trigger setting for this one
        // query.
        triggers = c["triggers"].get<bool>() ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
      }
      RaycastHit hit;
      if (!rt.Service<PhysicsWorld>().Raycast(ray, hit, maxDistance, mask, triggers)) return DriverOk({{"hit", false}});
      // Object and path describe the body's object when there is one, while collider, layer and
      // tag below come from the object that holds the collider. The two differ when a child part
      // is hit.
      GameObject* go = hit.transform()->gameObject();
      return DriverOk({{"hit", true},
                       {"object", go->name},
                       {"path", go->transform()->Path()},
                       {"collider", hit.collider->gameObject()->name},
                       {"layer", hit.collider->gameObject()->layer()},
                       {"tag", hit.collider->gameObject()->tag},
                       {"point", Vec(hit.point)},
                       {"normal", Vec(hit.normal)},
                       {"distance", hit.distance}});
    });

}  // namespace engine
