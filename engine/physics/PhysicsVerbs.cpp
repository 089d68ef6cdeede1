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

Json Vec(Vector3 v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

REGISTER_DRIVER_VERB(
    "raycast",
    "{x, y | origin, direction; maxDistance, layers, triggers}: what a ray through a screen point (main camera) "
    "or a world ray hits first",
    DriverArgSpec(DriverArg::Number("x", -kDriverMaxCoordinate, kDriverMaxCoordinate),
                  DriverArg::Number("y", -kDriverMaxCoordinate, kDriverMaxCoordinate), DriverArg::Vector3("origin"),
                  DriverArg::Vector3("direction"), DriverArg::Number("maxDistance", 0), DriverArg::List("layers"),
                  DriverArg::Bool("triggers")),
    [](const DriverArgs& a, Runtime& rt) {
      Ray ray;
      // Naming one field of a form is enough to choose it. Both forms together, or neither, make
      // the flags equal and are refused; a lone x passes here and is caught by the check for both
      // coordinates.
      bool screen = a.Has("x") || a.Has("y"), world = a.Has("origin") || a.Has("direction");
      if (screen == world) return a.Fail("give x and y (screen pixels), or origin and direction (a world ray)");
      if (screen) {
        if (!a.Has("x") || !a.Has("y")) return a.Fail("give both x and y");
        Camera* cam = Camera::main();
        if (!cam) return a.Fail("no main camera (an enabled Camera tagged \"MainCamera\")");
        ray = cam->ScreenPointToRay({a.Float("x"), a.Float("y"), 0});
      } else {
        if (!a.Has("origin") || !a.Has("direction")) return a.Fail("give both origin and direction");
        Vector3 direction = a.Vector("direction");
        // A zero vector points nowhere, so it can't define a ray.
        if (direction.sqrMagnitude() == 0) return a.Fail("direction must not be zero");
        ray = Ray(a.Vector("origin"), direction);
      }
      float maxDistance = Mathf::Infinity;
      if (a.Has("maxDistance")) {
        maxDistance = a.Float("maxDistance");
        // Written as a negation so that a not-a-number value is refused along with 0.
        if (!(maxDistance > 0)) return a.Fail("maxDistance must be above 0");
      }
      int mask = Physics::DefaultRaycastLayers;
      if (a.Has("layers")) {
        // Named layers replace the default mask instead of adding to it, so a layer the default
        // leaves out can be asked for by name. Layers 3 and 5 give 8, then 40. An empty list
        // leaves 0, which matches no layer.
        mask = 0;
        for (const Json& l : a.Get("layers")) {
          // Entries that aren't strings become -1 and so fail the same check as unknown names.
          int layer = l.is_string() ? LayerMask::NameToLayer(l.get<std::string>()) : -1;
          if (layer < 0)
            return a.Fail("layers: unknown layer " + (l.is_string()
                                                          ? Json(l).dump(-1, ' ', false, Json::error_handler_t::replace)
                                                          : std::string("(layers are names)")));
          mask |= 1 << layer;
        }
      }
      // Without the argument the world's global setting decides; true or false overrides it for
      // this query only.
      auto triggers = QueryTriggerInteraction::UseGlobal;
      if (a.Has("triggers"))
        triggers = a.Bool("triggers") ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
      RaycastHit hit;
      // A miss is a successful answer holding only "hit": false, so a test can tell it from a bad
      // request.
      if (!rt.Service<PhysicsWorld>().Raycast(ray, hit, maxDistance, mask, triggers)) return DriverOk({{"hit", false}});
      // This is the rigid body's object when the collider has one. For a collider on a child of a
      // moving body, "object" and "path" name the body, while "collider", "layer" and "tag"
      // describe the child, whose layer is the one the mask was tested against.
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
