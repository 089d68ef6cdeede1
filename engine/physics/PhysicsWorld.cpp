#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <map>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// A pair begins touching when its surfaces come this close, and stays touching while its
// contact points stay within Bullet's breaking distance: resting bodies do not flicker.
constexpr float kEnterDistance = 0.001f;
constexpr float kStayDistance = 0.02f;
// Points at most this far apart count for the overlap test (it wants real overlap).
constexpr float kOverlapDistance = -1e-5f;
// Limits the points stored for a pair, not the search for its nearest distance, which looks at
// further points too.
constexpr int kMaxContactsPerPair = 4;

// Bits kept in btCollisionObject::getUserIndex2() for the pair filter.
constexpr int kTrigger = 1;
constexpr int kHasBody = 2;
constexpr int kDynamic = 4;
// btCollisionObject::getUserIndex(): what getUserPointer() points to.
constexpr int kColliderSlot = 1;
constexpr int kBodySlot = 2;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()).normalized(); }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
// Exact comparison, used to notice writes to a transform. A quaternion and its negative turn the
// same way but count as different here, which costs no more than an extra pose update.
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Two touching surfaces use the average of their values.
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  // Set as Bullet's combine callback in place of its default product. Bounce 1 against 0 gives 0.5
  // here, where the product would give 0.
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

// Damping per second as a Bullet fraction: velocity / (1 + d * dt) per step of dt.
float BulletDamping(float perSecond, float dt) {
  // Both tests are written so that a value that is not a number also means no damping.
  if (!(perSecond > 0) || !(dt > 0)) return 0;
  float perStep = 1.0f / (1.0f + perSecond * dt);
  // Bullet multiplies the velocity by (1 - damping)^dt in a step, so the wanted factor is raised
  // to 1 / dt to cancel that power. With 1 per second and dt = 0.02 the step factor is 1 / 1.02 =
  // 0.980, its 50th power is about 0.372, and the result is about 0.628.
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

struct BodySlot;

struct ColliderSlot {
  Collider* c = nullptr;
  uint64_t id = 0;
  Ref<Collider> ref;
  // The rigid body it moves with (non-triggers are children of its compound shape).
  BodySlot* body = nullptr;
  int childIndex = -1;
  std::unique_ptr<btCollisionShape> shape;
  Collider::Shape kind = Collider::Shape::Box;
  std::array<float, 4> params{};
  Vector3 scale{NAN, NAN, NAN};
  Vector3 center;
  bool isTrigger = false;
  // Pose in the world (standalone) or in the body (child), as last given to Bullet.
  Vector3 pos{NAN, NAN, NAN};
  Quaternion rot;
  // Standalone object: static colliders and every trigger.
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  int layer = -1, flags = -1;
  // The body found on the last sync, good while no body came or went and the object's chain of
  // parents is the same (looking for it on every step costs more than the rest of the sync).
  BodySlot* foundBody = nullptr;
  uint64_t foundEpoch = ~uint64_t(0);
  std::array<Transform*, 8> chain{};
  int chainLength = -1;
  // The sum of the change counts of that chain at the last sync: the same chain with the same
  // sum has the same world pose and scale, so most colliders skip the pose arithmetic.
  uint64_t stamp = ~uint64_t(0);
  bool poseChanged = true;  // since the sync before
};

struct BodySlot {
  Rigidbody* rb = nullptr;
  uint64_t id = 0;
  Ref<Rigidbody> ref;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderSlot*> children;
  std::vector<ColliderSlot*> previous;  // the children of the last sync
  bool dirty = true;
  bool direct = false;  // the body holds its one collider's shape, not the compound
  bool inWorld = false;
  bool kinematic = false;
  float mass = -1;
  int layer = -1;
  Vector3 pos{NAN, NAN, NAN};
  Quaternion rot;
  uint64_t stamp = ~uint64_t(0);  // as a collider's, for the body's own transform
  // The drags last given to Bullet (working out its damping takes two powers).
  float drag = NAN, angularDrag = NAN, dampingStep = NAN;
};

// The sum of the change counts of a transform and its parents (see ColliderSlot::stamp).
uint64_t ChainStamp(const Transform* t) {
  uint64_t sum = 0;
  for (; t; t = t->parent()) sum += t->version();
  return sum;
}

// The object a Bullet collision object stands for, and the collider of a compound's child.
ColliderSlot* SlotOf(const btCollisionObject* o, int childIndex) {
  // Bullet reports a hit on a body with the index of the compound's child. Without an index the
  // answer is clear for a body with one child; with several it is null and callers drop the hit.
  if (!o) return nullptr;
  if (o->getUserIndex() == kColliderSlot) return static_cast<ColliderSlot*>(o->getUserPointer());
  if (o->getUserIndex() == kBodySlot) {
    auto* b = static_cast<BodySlot*>(o->getUserPointer());
    if (childIndex < 0 && b->children.size() == 1) childIndex = 0;
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
      return b->children[static_cast<size_t>(childIndex)];
  }
  return nullptr;
}

// Gives the same address for a body and for a trigger attached to it, which lets the pair filter
// recognise parts of one object.
const void* OwnerBody(const btCollisionObject* o) {
  if (o->getUserIndex() == kBodySlot) return o->getUserPointer();
  if (o->getUserIndex() == kColliderSlot) return static_cast<ColliderSlot*>(o->getUserPointer())->body;
  return nullptr;
}

// Layer matrix (group and mask bits), then only pairs that can push or report: a trigger needs
// a rigid body on either side, a contact a non-kinematic one. Colliders of one body never meet.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const void* ba = OwnerBody(a);
    if (ba && ba == OwnerBody(b)) return false;
    // The flags of both sides are merged. A trigger (1) and a dynamic body (6) give 7 and pass; a
    // trigger and a static collider give 1 and are dropped; two kinematic bodies give 2 and are
    // dropped.
    int f = a->getUserIndex2() | b->getUserIndex2();
    if (f & kTrigger) return (f & kHasBody) != 0;
    return (f & kDynamic) != 0;
  }
};

// Decides whether a query may return a collider. The layer is that of the collider's own object,
// which can differ from the body's layer that Bullet filters by.
bool Accepts(const ColliderSlot* s, int layerMask, bool hitTriggers) {
  if (!s || !s->ref) return false;
  if (s->isTrigger && !hitTriggers) return false;
  int layer = s->c->gameObject()->layer();
  return (layerMask & (1 << layer)) != 0;
}

// Shape half sizes in world units for a shape kind, its parameters and the object's scale.
btVector3 HalfExtents(Collider::Shape kind, const std::array<float, 4>& p, Vector3 s) {
  // Expects a scale without negative parts; the callers pass absolute values. For a cylinder along
  // y with radius 0.5, height 1 and scale (2, 3, 1), the half height is 1.5, and the larger cross
  // scale of 2 makes the radius 1, giving (1, 1.5, 1).
  switch (kind) {
    case Collider::Shape::Box:
      return {std::fabs(p[0] * s.x) / 2, std::fabs(p[1] * s.y) / 2, std::fabs(p[2] * s.z) / 2};
    case Collider::Shape::Sphere: {
      float r = std::fabs(p[0]) * std::max({s.x, s.y, s.z});
      return {r, r, r};
    }
    case Collider::Shape::Cylinder: {
      int axis = static_cast<int>(p[2]);
      float along = std::fabs(p[1] * s[axis]) / 2;
      float across = std::fabs(p[0]) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      btVector3 h(across, across, across);
      h[axis] = along;
      return h;
    }
  }
  return {0.5f, 0.5f, 0.5f};
}

std::unique_ptr<btCollisionShape> MakeShape(Collider::Shape kind, const std::array<float, 4>& p, Vector3 scale) {
  btVector3 h = HalfExtents(kind, p, scale);
  // Keeps a flat or zero-sized shape from collapsing to no thickness.
  for (int i = 0; i < 3; ++i) h[i] = std::max(h[i], btScalar(1e-4));
  // Bullet keeps a margin inside boxes and cylinders; thin shapes (coins) need a thinner one.
  btScalar margin = std::min(btScalar(0.04), h.minAxis() * btScalar(0.2));
  std::unique_ptr<btCollisionShape> shape;
  switch (kind) {
    case Collider::Shape::Box:
      shape = std::make_unique<btBoxShape>(h);
      break;
    case Collider::Shape::Sphere:
      shape = std::make_unique<btSphereShape>(h.x());
      break;
    case Collider::Shape::Cylinder: {
      int axis = static_cast<int>(p[2]);
      if (axis == 0)
        shape = std::make_unique<btCylinderShapeX>(h);
      else if (axis == 2)
        shape = std::make_unique<btCylinderShapeZ>(h);
      else
        shape = std::make_unique<btCylinderShape>(h);
      break;
    }
  }
  // A Bullet sphere uses its radius as its margin, so it is left alone.
  if (kind != Collider::Shape::Sphere) shape->setMargin(margin);
  return shape;
}

// Whether a world point lies inside a collider (rays that start inside do not hit it).
bool Contains(const ColliderSlot& s, Vector3 world) {
  // Works in the collider's rotated frame but in world units, so the centre and half sizes are
  // scaled instead of the point. The comparisons are strict: a point exactly on the surface counts
  // as outside.
  Transform* t = s.c->transform();
  Vector3 scale = Abs(t->lossyScale());
  Vector3 q = Quaternion::Inverse(t->rotation()) * (world - t->position()) - Vector3::Scale(s.center, scale);
  btVector3 h = HalfExtents(s.kind, s.params, scale);
  switch (s.kind) {
    case Collider::Shape::Box:
      return std::fabs(q.x) < h.x() && std::fabs(q.y) < h.y() && std::fabs(q.z) < h.z();
    case Collider::Shape::Sphere:
      return q.sqrMagnitude() < h.x() * h.x();
    case Collider::Shape::Cylinder: {
      int axis = static_cast<int>(s.params[2]);
      float r = h[(axis + 1) % 3];
      float a = q[(axis + 1) % 3], b = q[(axis + 2) % 3];
      return std::fabs(q[axis]) < h[axis] && a * a + b * b < r * r;
    }
  }
  return false;
}

// Bullet's solver grows its lists to the largest step so far, one doubling at a time. This one
// makes room for twice the contacts of the step at hand when it runs short, so a board that
// grows busier reaches its size in a few steps, and the usual board needs no growth at all.
class Solver : public btSequentialImpulseConstraintSolver {
 public:
  Solver() { Reserve(256, 64); }
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override {
    int contacts = 0;
    for (int i = 0; i < numManifolds; ++i) contacts += manifolds[i]->getNumContacts();
    Reserve(contacts, numBodies);
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
  }

 private:
  void Reserve(int contacts, int bodies) {
    auto room = [](auto& list, int needed) {
      if (list.capacity() < needed) list.reserve(needed * 2);
    };
    room(m_tmpSolverContactConstraintPool, contacts);
    room(m_orderTmpConstraintPool, contacts);
    // Two friction directions per contact at most.
    room(m_tmpSolverContactFrictionConstraintPool, contacts * 2);
    room(m_orderFrictionConstraintPool, contacts * 2);
    room(m_tmpSolverBodyPool, bodies + 1);
  }
};

// The components of one object as they were when its callbacks began: a callback may add or
// destroy components. The lists are kept from step to step, one per nesting level.
struct TargetLists {
  std::vector<std::vector<Ref<Component>>> lists;
  size_t depth = 0;
};

template <class Call>
void Deliver(TargetLists& pool, GameObject* go, const char* what, const Call& call) {
  if (!go || !go->IsAlive() || go->IsDestroying() || !go->activeInHierarchy()) return;
  if (pool.lists.size() <= pool.depth) pool.lists.resize(pool.depth + 1);
  std::vector<Ref<Component>>& targets = pool.lists[pool.depth];
  ++pool.depth;
  targets.clear();
  for (auto& c : go->components()) targets.emplace_back(c.get());
  for (size_t i = 0; i < targets.size(); ++i) {
    Component* c = targets[i].Get();
    if (!c) continue;
    try {
      call(c);
    } catch (const std::exception& e) {
      Log::Write(LogLevel::Exception, std::string(what) + " of '" + go->name + "': " + e.what());
    } catch (...) {
      Log::Write(LogLevel::Exception, std::string(what) + " of '" + go->name + "': unknown exception");
    }
  }
  --pool.depth;
  pool.lists[pool.depth].clear();  // let go of the references until the next delivery
}

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(Runtime& r) : rt(r) {
    dispatcher = std::make_unique<btCollisionDispatcher>(&config);
    broadphase = std::make_unique<btDbvtBroadphase>();
    // New overlaps found by one pass over the trees per step instead of a search for every
    // moved object: a busy board moves most of its objects on every step.
    broadphase->m_deferedcollide = true;
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), &solver, &config);
    world->setGravity(ToBt(gravity));
    // Bounds of awake objects only; static colliders update theirs when code moves them.
    world->setForceUpdateAllAabbs(false);
    for (auto& row : matrix) row = ~0u;
  }
  ~Impl() {
    for (auto& [id, b] : bodies)
      if (b->inWorld) world->removeRigidBody(b->body.get());
    for (auto& [id, c] : colliders)
      if (c->inWorld) world->removeCollisionObject(c->object.get());
  }

  Runtime& rt;
  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  Solver solver;
  PairFilter filter;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::map<uint64_t, std::unique_ptr<ColliderSlot>> colliders;
  std::map<uint64_t, std::unique_ptr<BodySlot>> bodies;
  // Slots of switched-off colliders and bodies, out of the simulation, kept with their shapes
  // and Bullet objects for when their component comes back (a pooled coin or car taken again),
  // until the component is destroyed. Moving a slot between the maps moves its map node, so
  // switching a pooled object off and on allocates nothing.
  std::map<uint64_t, std::unique_ptr<ColliderSlot>> parkedColliders;
  std::map<uint64_t, std::unique_ptr<BodySlot>> parkedBodies;
  // A constant force with the body of its object, looked up again when bodies came or went.
  struct ForceSlot {
    ConstantForce* f = nullptr;
    BodySlot* body = nullptr;
    uint64_t epoch = ~uint64_t(0);
  };
  std::map<uint64_t, ForceSlot> forces, parkedForces;
  // Pairs of collider ids (lower first) that touched after the last step, in ascending order.
  std::vector<std::pair<uint64_t, uint64_t>> touching;
  // Shapes that a compound may still point to until it is rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> retired;
  // One row per layer, one bit per other layer; a set bit lets the two meet. The constructor sets
  // every bit, and IgnoreLayerCollision changes both rows of a pair.
  std::array<uint32_t, 32> matrix{};
  Vector3 gravity{0, -9.81f, 0};
  int64_t steps = 0;
  int hook = 0;
  float stepLength = static_cast<float>(Runtime::fixedDeltaTime);

  int Mask(int layer) const { return static_cast<int>(matrix[static_cast<size_t>(layer)]); }

  // Counts bodies registered and removed, so colliders know when to look for theirs again.
  uint64_t bodyEpoch = 0;

  struct Chain {
    std::array<Transform*, 8> links{};
    int n = 0;
    bool deep = false;
    uint64_t stamp = 0;
  };
  static Chain ChainOf(const ColliderSlot& s) {
    Chain c;
    for (Transform* p = s.c->transform(); p; p = p->parent()) {
      c.stamp += p->version();
      if (c.n == static_cast<int>(c.links.size())) {
        c.deep = true;
        continue;
      }
      c.links[static_cast<size_t>(c.n++)] = p;
    }
    return c;
  }

  BodySlot* FindBody(ColliderSlot& s, const Chain& c) {
    const auto& chain = c.links;
    const int n = c.n;
    const bool deep = c.deep;
    if (!deep && s.foundEpoch == bodyEpoch && s.chainLength == n && s.chain == chain &&
        (!s.foundBody || (s.foundBody->rb->enabled() && !s.foundBody->rb->destroying_)))
      return s.foundBody;
    Rigidbody* rb = s.c->attachedRigidbody();
    auto found = rb ? bodies.find(rb->GetInstanceID()) : bodies.end();
    s.foundBody = found == bodies.end() ? nullptr : found->second.get();
    s.foundEpoch = bodyEpoch;
    s.chain = chain;
    s.chainLength = deep ? -1 : n;
    return s.foundBody;
  }

  void RemoveStandalone(ColliderSlot& s) {
    if (s.inWorld) world->removeCollisionObject(s.object.get());
    s.inWorld = false;
  }
  void RemoveBody(BodySlot& b) {
    if (b.inWorld) world->removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  void Detach(ColliderSlot& s) {
    if (!s.body) return;
    for (auto& ch : s.body->children)
      if (ch == &s) ch = nullptr;
    s.body->dirty = true;
    s.body = nullptr;
    s.childIndex = -1;
  }
  void ForgetPairs(uint64_t id) {
    touching.erase(std::remove_if(touching.begin(), touching.end(),
                                  [id](const auto& p) { return p.first == id || p.second == id; }),
                   touching.end());
  }
  bool WasTouching(const std::pair<uint64_t, uint64_t>& key) const {
    return std::binary_search(touching.begin(), touching.end(), key);
  }

  // --- Bringing the simulation up to date with the scene -----------------------------------
  // With `stepping`, forces waiting on the bodies go into the step too (queries only sync poses).
  void Sync(bool stepping) {
    // Colliders: shape, attachment, standalone pose and filter.
    for (auto& [id, b] : bodies) {
      b->previous.swap(b->children);
      b->children.clear();
    }
    for (auto& [id, sp] : colliders) {
      ColliderSlot& s = *sp;
      Collider* c = s.c;
      Transform* t = c->transform();
      const Chain chain = ChainOf(s);
      const bool samePose = !chain.deep && chain.stamp == s.stamp && s.chainLength == chain.n &&
                            s.chain == chain.links && !std::isnan(s.scale.x) && c->center == s.center;
      s.stamp = chain.stamp;
      s.poseChanged = !samePose;
      Vector3 scale = samePose ? s.scale : Abs(t->lossyScale());
      auto params = c->shapeParams();
      if (!s.shape || c->shape() != s.kind || params != s.params || scale != s.scale) {
        if (s.shape) retired.push_back(std::move(s.shape));
        s.kind = c->shape();
        s.params = params;
        s.scale = scale;
        s.shape = MakeShape(s.kind, params, scale);
        if (s.object) {
          RemoveStandalone(s);
          s.object->setCollisionShape(s.shape.get());
        }
        if (s.body) s.body->dirty = true;
      }
      s.isTrigger = c->isTrigger;
      s.center = c->center;
      BodySlot* body = FindBody(s, chain);
      bool child = body && !s.isTrigger;
      if (s.body != body) {
        if (s.body) s.body->dirty = true;
        if (body) body->dirty = true;
        s.body = body;
        s.pos = Vector3(NAN, NAN, NAN);
        s.poseChanged = true;
      }
      if (child) {
        if (s.inWorld) RemoveStandalone(s);
        s.childIndex = static_cast<int>(body->children.size());
        body->children.push_back(&s);
        continue;
      }
      s.childIndex = -1;
      SyncStandalone(s, t, scale, samePose);
    }
    // Bodies: compound shape, mass and filter, settings, pose, velocities and forces.
    for (auto& [id, slot] : forces) {
      if (!stepping) break;
      ConstantForce* f = slot.f;
      if (slot.epoch != bodyEpoch) {
        Rigidbody* found = f->gameObject()->GetComponent<Rigidbody>();
        auto it = found ? bodies.find(found->GetInstanceID()) : bodies.end();
        slot.body = it == bodies.end() ? nullptr : it->second.get();
        slot.epoch = bodyEpoch;
      }
      if (!slot.body) continue;
      Rigidbody* rb = slot.body->rb;
      Quaternion q = rb->rotation();
      rb->pending.force += f->force + q * f->relativeForce;
      rb->pending.torque += f->torque + q * f->relativeTorque;
    }
    for (auto& [id, b] : bodies) {
      // A collider that turned into a trigger (or back) changes the body's shape.
      if (b->children != b->previous) b->dirty = true;
      SyncBody(*b, stepping);
    }
    retired.clear();
  }

  void SyncStandalone(ColliderSlot& s, Transform* t, Vector3 scale, bool samePose) {
    int flags = s.isTrigger ? kTrigger : 0;
    if (s.body) flags |= kHasBody;
    int layer = s.c->gameObject()->layer();
    if (!s.object) {
      s.object = std::make_unique<btCollisionObject>();
      s.object->setCollisionShape(s.shape.get());
      s.object->setUserPointer(&s);
      s.object->setUserIndex(kColliderSlot);
    }
    if (flags != s.flags || layer != s.layer) {
      RemoveStandalone(s);
      s.flags = flags;
      s.layer = layer;
    }
    btCollisionObject* o = s.object.get();
    o->setFriction(s.c->material.dynamicFriction);
    o->setRestitution(s.c->material.bounciness);
    // Unchanged since the last sync: the pose given to Bullet then still holds.
    const bool known = samePose && s.inWorld && !std::isnan(s.pos.x);
    Quaternion q = known ? s.rot : t->rotation();
    Vector3 p = known ? s.pos : t->position() + q * Vector3::Scale(s.center, scale);
    bool moved = p != s.pos || !Same(q, s.rot);
    if (moved || !s.inWorld) {
      o->setWorldTransform(btTransform(ToBt(q), ToBt(p)));
      o->setInterpolationWorldTransform(o->getWorldTransform());
      s.pos = p;
      s.rot = q;
    }
    if (!s.inWorld) {
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (s.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
      o->setUserIndex2(flags);
      world->addCollisionObject(o, 1 << layer, Mask(layer));
      // Asleep, as Bullet keeps its static bodies: the step leaves its bounds alone (a move
      // by code updates them below) and still meets it with every awake body.
      o->forceActivationState(ISLAND_SLEEPING);
      s.inWorld = true;
    } else if (moved) {
      world->updateSingleAabb(o);
    }
  }

  void SyncBody(BodySlot& b, bool stepping) {
    Rigidbody* rb = b.rb;
    Transform* t = rb->transform();
    if (b.children.empty()) {
      RemoveBody(b);
      if (stepping) rb->pending.Clear();
      return;
    }
    // The body's own transform unchanged since the last sync: its pose then still holds.
    const uint64_t stamp = ChainStamp(t);
    const bool samePose = stamp == b.stamp && !std::isnan(b.pos.x);
    b.stamp = stamp;
    Vector3 bodyPos = samePose ? b.pos : t->position();
    Quaternion bodyRot = samePose ? b.rot : t->rotation();
    Quaternion inv = Quaternion::Inverse(bodyRot);
    bool rebuilt = false;
    // A body of one collider at its origin uses that shape itself: Bullet's compound pairs make
    // heap allocations for every new pair. The compound is still built for the inertia, so the
    // body moves as it would with it.
    auto childPose = [&](ColliderSlot* s, Vector3& p, Quaternion& q) {
      Transform* ct = s->c->transform();
      p = inv * (ct->position() + ct->rotation() * Vector3::Scale(s->center, s->scale) - bodyPos);
      q = (inv * ct->rotation()).normalized();
    };
    auto atOrigin = [](Vector3 p, Quaternion q) {
      return p.sqrMagnitude() < 1e-12f && std::fabs(std::fabs(q.w) - 1.0f) < 1e-7f;
    };
    if (!b.dirty && b.compound && b.direct && b.children.front()->poseChanged) {
      Vector3 p;
      Quaternion q;
      childPose(b.children.front(), p, q);
      if (!atOrigin(p, q)) b.dirty = true;
    }
    if (b.dirty || !b.compound) {
      RemoveBody(b);
      // The compound is filled anew in place: the body is out of the world, so nothing of
      // Bullet's holds on to its children meanwhile.
      if (!b.compound) b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
      btCompoundShape* compound = b.compound.get();
      for (int i = compound->getNumChildShapes(); i-- > 0;) compound->removeChildShapeByIndex(i);
      for (ColliderSlot* s : b.children) {
        childPose(s, s->pos, s->rot);
        compound->addChildShape(btTransform(ToBt(s->rot), ToBt(s->pos)), s->shape.get());
      }
      b.direct = b.children.size() == 1 && atOrigin(b.children.front()->pos, b.children.front()->rot);
      btCollisionShape* shape = b.direct ? b.children.front()->shape.get() : compound;
      if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b);
        b.body->setUserIndex(kBodySlot);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      } else {
        b.body->setCollisionShape(shape);
      }
      b.dirty = false;
      rebuilt = true;
    } else if (!b.direct) {
      // Children moved inside the body (a tilted part): update their poses in place.
      bool changed = false;
      for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderSlot* s = b.children[i];
        if (!s->poseChanged) continue;  // neither it nor the body moved
        Vector3 p;
        Quaternion q;
        childPose(s, p, q);
        if (p == s->pos && Same(q, s->rot)) continue;
        s->pos = p;
        s->rot = q;
        b.compound->updateChildTransform(static_cast<int>(i), btTransform(ToBt(q), ToBt(p)), false);
        changed = true;
      }
      if (changed) b.compound->recalculateLocalAabb();
    }
    btRigidBody* body = b.body.get();
    float mass = std::max(rb->mass, 1e-4f);
    int layer = rb->gameObject()->layer();
    if (rebuilt || rb->isKinematic != b.kinematic || mass != b.mass || layer != b.layer || !b.inWorld) {
      RemoveBody(b);
      b.kinematic = rb->isKinematic;
      b.mass = mass;
      b.layer = layer;
      btVector3 inertia(0, 0, 0);
      if (!b.kinematic) b.compound->calculateLocalInertia(mass, inertia);
      body->setMassProps(b.kinematic ? 0 : mass, inertia);
      int cf = body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
      body->setCollisionFlags(b.kinematic ? cf | btCollisionObject::CF_KINEMATIC_OBJECT : cf);
      body->setUserIndex2(kHasBody | (b.kinematic ? 0 : kDynamic));
      body->updateInertiaTensor();
      world->addRigidBody(body, 1 << layer, Mask(layer));
      body->forceActivationState(DISABLE_DEACTIVATION);
      b.inWorld = true;
      b.pos = Vector3(NAN, NAN, NAN);
    }
    const ColliderSlot* first = b.children.front();
    body->setFriction(first->c->material.dynamicFriction);
    body->setRestitution(first->c->material.bounciness);
    auto k = rb->constraints;
    btVector3 linear(HasFlag(k, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                     HasFlag(k, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                     HasFlag(k, RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
    btVector3 angular(HasFlag(k, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                      HasFlag(k, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                      HasFlag(k, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
    body->setLinearFactor(linear);
    body->setAngularFactor(angular);
    if (rb->drag != b.drag || rb->angularDrag != b.angularDrag || stepLength != b.dampingStep) {
      b.drag = rb->drag;
      b.angularDrag = rb->angularDrag;
      b.dampingStep = stepLength;
      body->setDamping(BulletDamping(rb->drag, stepLength), BulletDamping(rb->angularDrag, stepLength));
    }
    body->setGravity(rb->useGravity && !b.kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
    // Code moved the transform: the body follows.
    // Code moved the transform: the body follows. A kinematic body keeps its previous pose as
    // the interpolation pose, so Bullet gives it the velocity of the move and it pushes properly.
    if (bodyPos != b.pos || !Same(bodyRot, b.rot)) {
      bool fresh = std::isnan(b.pos.x);
      body->setWorldTransform(btTransform(ToBt(bodyRot), ToBt(bodyPos)));
      if (!b.kinematic || fresh) body->setInterpolationWorldTransform(body->getWorldTransform());
      b.pos = bodyPos;
      b.rot = bodyRot;
    }
    if (b.kinematic) {
      if (stepping) {
        rb->velocityBeforeStep = Vector3::zero();
        rb->pending.Clear();
      }
      return;
    }
    if (rb->velocity != rb->syncedVelocity) body->setLinearVelocity(ToBt(rb->velocity));
    if (rb->angularVelocity != rb->syncedAngularVelocity) body->setAngularVelocity(ToBt(rb->angularVelocity));
    if (!stepping) return;
    auto& p = rb->pending;
    if (p.velocityChange != Vector3::zero()) body->applyCentralImpulse(ToBt(p.velocityChange * mass));
    if (p.impulse != Vector3::zero()) body->applyCentralImpulse(ToBt(p.impulse));
    if (p.torqueImpulse != Vector3::zero()) body->applyTorqueImpulse(ToBt(p.torqueImpulse));
    if (p.angularVelocityChange != Vector3::zero())
      body->setAngularVelocity(body->getAngularVelocity() + ToBt(p.angularVelocityChange) * angular);
    if (p.force != Vector3::zero()) body->applyCentralForce(ToBt(p.force));
    if (p.torque != Vector3::zero()) body->applyTorque(ToBt(p.torque));
    p.Clear();
    // Frozen axes do not drift with a velocity left from before they were frozen.
    body->setLinearVelocity(body->getLinearVelocity() * linear);
    body->setAngularVelocity(body->getAngularVelocity() * angular);
    rb->velocity = rb->syncedVelocity = FromBt(body->getLinearVelocity());
    rb->angularVelocity = rb->syncedAngularVelocity = FromBt(body->getAngularVelocity());
    rb->velocityBeforeStep = rb->velocity;
  }

  // After the simulation: moved bodies back to their transforms, velocities to the components.
  void WriteBack() {
    for (auto& [id, bp] : bodies) {
      BodySlot& b = *bp;
      // A kinematic body is moved by its transform, so nothing flows back from Bullet.
      if (!b.inWorld || b.kinematic) continue;
      Rigidbody* rb = b.rb;
      btRigidBody* body = b.body.get();
      Transform* t = rb->transform();
      const btTransform& w = body->getWorldTransform();
      // With every axis frozen the transform is not written at all, so it picks up no rounding
      // from the trip through Bullet.
      if (body->getLinearFactor() != btVector3(0, 0, 0)) t->SetPosition(FromBt(w.getOrigin()));
      if (body->getAngularFactor() != btVector3(0, 0, 0)) t->SetRotation(FromBt(w.getRotation()));
      // Stores what the transform returns, not what Bullet gave. Converting through a parent can
      // round the value, and the next sync would take the difference for a move by code.
      b.pos = t->position();
      b.rot = t->rotation();
      rb->velocity = rb->syncedVelocity = FromBt(body->getLinearVelocity());
      rb->angularVelocity = rb->syncedAngularVelocity = FromBt(body->getAngularVelocity());
    }
  }

  // --- Contacts ------------------------------------------------------------------------------
  // Every container of the report is kept from step to step, so a warm step allocates nothing.

  // One contact point of a pair, in the order Bullet listed it.
  struct Found {
    std::pair<uint64_t, uint64_t> key;  // collider ids, lower first
    uint32_t order = 0;
    ColliderSlot* a = nullptr;  // lower id
    ColliderSlot* b = nullptr;
    float distance = 0;
    ContactPoint point;  // as seen by a
  };

  struct Event {
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<Rigidbody> ra, rb;
    uint64_t ida = 0, idb = 0;
    std::array<ContactPoint, kMaxContactsPerPair> points;
    int pointCount = 0;
    Vector3 va, vb;
  };

  std::vector<Found> found;
  std::vector<std::pair<uint64_t, uint64_t>> now;
  std::vector<Event> pending;
  TargetLists targets;
  // What OnCollisionEnter receives, one per nesting level.
  std::vector<std::unique_ptr<Collision>> collisions;
  size_t collisionDepth = 0;

  void Report() {
    found.clear();
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        float d = pt.getDistance();
        if (d > kStayDistance) continue;
        ColliderSlot* s0 = SlotOf(m->getBody0(), pt.m_index0);
        ColliderSlot* s1 = SlotOf(m->getBody1(), pt.m_index1);
        if (!s0 || !s1 || s0 == s1) continue;
        bool flip = s1->id < s0->id;
        Found& f = found.emplace_back();
        f.key = flip ? std::make_pair(s1->id, s0->id) : std::make_pair(s0->id, s1->id);
        f.order = static_cast<uint32_t>(found.size());
        f.a = flip ? s1 : s0;
        f.b = flip ? s0 : s1;
        f.distance = d;
        // Bullet's normal points from body 1 towards body 0.
        Vector3 normal = FromBt(pt.m_normalWorldOnB);
        f.point.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
        f.point.normal = flip ? -normal : normal;
        f.point.separation = d;
        f.point.thisCollider = f.a->c;
        f.point.otherCollider = f.b->c;
      }
    }
    // Pairs in order of their colliders' creation; a pair's points in the order they came.
    std::sort(found.begin(), found.end(),
              [](const Found& x, const Found& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
    now.clear();
    now.reserve(touching.capacity());  // the two lists swap: one size for both
    std::vector<Event> events;
    events.swap(pending);  // a step run from a callback gets lists of its own
    events.clear();
    for (size_t i = 0; i < found.size();) {
      size_t end = i;
      float nearest = found[i].distance;
      while (end < found.size() && found[end].key == found[i].key) nearest = std::min(nearest, found[end++].distance);
      const Found& first = found[i];
      size_t group = i;
      i = end;
      bool was = WasTouching(first.key);
      if (nearest > (was ? kStayDistance : kEnterDistance)) continue;
      now.push_back(first.key);
      if (was) continue;
      Rigidbody* ra = first.a->body ? first.a->body->rb : nullptr;
      Rigidbody* rb = first.b->body ? first.b->body->rb : nullptr;
      bool trigger = first.a->isTrigger || first.b->isTrigger;
      bool reports = trigger ? (ra || rb) : ((ra && !ra->isKinematic) || (rb && !rb->isKinematic));
      if (!reports) continue;
      Event& e = events.emplace_back();
      e.trigger = trigger;
      e.a = first.a->c;
      e.b = first.b->c;
      e.ra = ra;
      e.rb = rb;
      e.ida = first.key.first;
      e.idb = first.key.second;
      e.pointCount = 0;
      for (size_t k = group; k < end && e.pointCount < kMaxContactsPerPair; ++k)
        e.points[e.pointCount++] = found[k].point;
      e.va = ra ? ra->velocityBeforeStep : Vector3::zero();
      e.vb = rb ? rb->velocityBeforeStep : Vector3::zero();
    }
    touching.swap(now);
    for (const Event& e : events) Dispatch(e);
    events.clear();  // drops the references
    if (pending.empty()) pending.swap(events);
  }

  // Receivers of one side: the collider's object and its rigid body's object.
  template <class Call>
  void ForReceivers(Collider* c, Rigidbody* rb, const char* what, const Call& f) {
    Deliver(targets, c->gameObject(), what, f);
    if (rb && rb->gameObject() != c->gameObject()) Deliver(targets, rb->gameObject(), what, f);
  }

  void Dispatch(const Event& e) {
    // A collider switched off by an earlier callback of this step is not reported any more.
    auto live = [&] { return e.a && e.b && colliders.count(e.ida) && colliders.count(e.idb); };
    if (!live()) return;
    if (e.trigger) {
      Collider* a = e.a.Get();
      Collider* b = e.b.Get();
      ForReceivers(a, e.ra.Get(), "OnTriggerEnter", [b](Component* c) { c->OnTriggerEnter(b); });
      if (!live()) return;
      ForReceivers(b, e.rb.Get(), "OnTriggerEnter", [a](Component* c) { c->OnTriggerEnter(a); });
      return;
    }
    auto side = [&](bool first) {
      Collider* self = first ? e.a.Get() : e.b.Get();
      Collider* other = first ? e.b.Get() : e.a.Get();
      Rigidbody* selfBody = first ? e.ra.Get() : e.rb.Get();
      Rigidbody* otherBody = first ? e.rb.Get() : e.ra.Get();
      if (collisions.size() <= collisionDepth) collisions.push_back(std::make_unique<Collision>());
      Collision& col = *collisions[collisionDepth];
      col.collider = other;
      col.rigidbody = otherBody;
      col.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
      col.transform = col.gameObject->transform();
      col.relativeVelocity = first ? e.va - e.vb : e.vb - e.va;
      col.contacts.clear();
      for (int k = 0; k < e.pointCount; ++k) {
        ContactPoint p = e.points[static_cast<size_t>(k)];
        if (!first) {
          p.normal = -p.normal;
          std::swap(p.thisCollider, p.otherCollider);
        }
        col.contacts.push_back(p);
      }
      ++collisionDepth;
      ForReceivers(self, selfBody, "OnCollisionEnter", [&col](Component* c) { c->OnCollisionEnter(col); });
      --collisionDepth;
    };
    side(true);
    if (live()) side(false);
  }

  // --- Queries ---------------------------------------------------------------------------------
  bool HitTriggers(QueryTriggerInteraction q, bool global) const {
    return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
  }

  struct RayCallback : btCollisionWorld::RayResultCallback {
    int layerMask = 0;
    bool triggers = true;
    bool all = false;
    Vector3 origin;
    std::vector<std::pair<float, RaycastHit>> hits;  // every hit (all)
    // The nearest hit (not all): kept in place, so a tap's ray allocates nothing.
    bool hasNearest = false;
    float nearestFraction = 0;
    RaycastHit nearest;
    btVector3 from, to;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderSlot* s = SlotOf(r.m_collisionObject, child);
      if (!Accepts(s, layerMask, triggers) || Contains(*s, origin)) return m_closestHitFraction;
      RaycastHit h;
      h.collider = s->c;
      btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      h.normal = FromBt(normal.normalized());
      h.point = FromBt(from.lerp(to, r.m_hitFraction));
      h.distance = (h.point - origin).magnitude();
      if (all) {
        hits.emplace_back(r.m_hitFraction, h);
        return m_closestHitFraction;
      }
      if (!hasNearest || r.m_hitFraction < nearestFraction) {
        hasNearest = true;
        nearestFraction = r.m_hitFraction;
        nearest = h;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
      }
      return m_closestHitFraction;
    }
  };

  void CastRay(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction q, RayCallback& cb) {
    Sync(false);
    world->updateAabbs();
    float length = std::min(maxDistance, Physics::MaxRayLength);
    // Leaves the hit list empty, which callers read as a miss, for a length that is zero, negative
    // or not a number and for a direction too short to normalise. An infinite length has already
    // been cut to the maximum.
    if (!(length > 0) || ray.direction.sqrMagnitude() < 1e-12f) return;
    Vector3 dir = ray.direction.normalized();
    cb.layerMask = layerMask;
    cb.triggers = HitTriggers(q, owner->queriesHitTriggers);
    cb.origin = ray.origin;
    // GJK casting is exact to float precision; the default sub-simplex cast stops short by
    // up to a centimetre on slanted rays.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    cb.from = ToBt(ray.origin);
    cb.to = ToBt(ray.origin + dir * length);
    world->rayTest(cb.from, cb.to, cb);
  }

  PhysicsWorld* owner = nullptr;
};

PhysicsWorld::PhysicsWorld(Runtime& rt) : impl_((InstallBulletHeap(), std::make_unique<Impl>(rt))) {
  impl_->owner = this;
  gCalculateCombinedRestitutionCallback = &AverageRestitution;
  gCalculateCombinedFrictionCallback = &AverageFriction;
  // The layer matrix of the project: "ignoreLayerCollisions": [["Hyaline", "Movable"], ...].
  const Json& project = rt.project();
  if (project.contains("ignoreLayerCollisions")) {
    const Json& list = project["ignoreLayerCollisions"];
    std::string where = rt.options().contentDir + "/project.json: ignoreLayerCollisions";
    if (!list.is_array()) {
      Log::Write(LogLevel::Error, where + ": must be an array of layer pairs");
    } else {
      for (size_t i = 0; i < list.size(); ++i) {
        const Json& pair = list[i];
        int layers[2] = {-1, -1};
        bool ok = pair.is_array() && pair.size() == 2;
        for (size_t k = 0; ok && k < 2; ++k) {
          if (pair[k].is_string()) layers[k] = LayerMask::NameToLayer(pair[k].get<std::string>());
          if (pair[k].is_number_integer()) layers[k] = pair[k].get<int>();
          ok = layers[k] >= 0 && layers[k] <= 31;
        }
        if (ok)
          IgnoreLayerCollision(layers[0], layers[1], true);
        else
          Log::Write(LogLevel::Error, where + "[" + std::to_string(i) + "]: " + pair.dump() +
                                          " is not a pair of known layers (names or 0-31)");
      }
    }
  }
  impl_->hook = rt.AddHook(FramePhase::PhysicsStep, 100, [this] { Step(static_cast<float>(Runtime::fixedDeltaTime)); });
}

// The hook captured this object, so it must be gone before the world is.
PhysicsWorld::~PhysicsWorld() { impl_->rt.RemoveHook(impl_->hook); }

PhysicsWorld& PhysicsWorld::Current() { return Runtime::Current().Service<PhysicsWorld>(); }

void PhysicsWorld::Step(float dt) {
  Impl& m = *impl_;
  ++m.steps;
  m.stepLength = dt;
  m.Sync(true);
  // With 0 as the number of substeps Bullet makes one step of exactly dt, with no splitting and no
  // interpolation between steps.
  m.world->stepSimulation(dt, 0);
  m.WriteBack();
  m.Report();
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync(false);
  impl_->world->updateAabbs();
}

int64_t PhysicsWorld::stepCount() const { return impl_->steps; }

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
  Impl::RayCallback cb;
  impl_->CastRay(ray, maxDistance, layerMask, triggers, cb);
  hit = cb.hasNearest ? cb.nearest : RaycastHit{};
  return cb.hasNearest;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
  Impl::RayCallback cb;
  cb.all = true;
  impl_->CastRay(ray, maxDistance, layerMask, triggers, cb);
  // Hits at the same fraction are ordered by instance id, so equal distances give the same order
  // on each call.
  std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second.collider->GetInstanceID() < b.second.collider->GetInstanceID();
  });
  std::vector<RaycastHit> out;
  for (auto& h : cb.hits) out.push_back(h.second);
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                int layerMask, QueryTriggerInteraction triggers) {
  Impl& m = *impl_;
  // Both parts are needed: the poses have to reach Bullet, and the bounds must match them for the
  // test to find candidates.
  SyncTransforms();
  btBoxShape box(ToBt(Abs(halfExtents)));
  box.setMargin(std::min(btScalar(0.04), box.getHalfExtentsWithMargin().minAxis() * btScalar(0.2)));
  // The probe is not added to the world, so it cannot touch bodies or show up in other queries.
  btCollisionObject probe;
  probe.setCollisionShape(&box);
  probe.setWorldTransform(btTransform(ToBt(orientation.normalized()), ToBt(center)));
  struct Callback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    int layerMask = 0;
    bool triggers = true;
    std::map<uint64_t, Collider*> found;
    bool needsCollision(btBroadphaseProxy*) const override { return true; }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      if (cp.getDistance() > kOverlapDistance) return 0;
      bool probeFirst = w0->getCollisionObject() == probe;
      const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
      int index = probeFirst ? index1 : index0;
      // Falls back to the wrapper's index when the contact carries none, so a compound's child can
      // still be identified.
      if (index < 0) index = other->m_index;
      ColliderSlot* s = SlotOf(other->getCollisionObject(), index);
      // Keyed by id, so a collider with several contact points is returned once and the results
      // come out in id order.
      if (Accepts(s, layerMask, triggers)) found[s->id] = s->c;
      return 0;
    }
  } cb;
  cb.probe = &probe;
  cb.layerMask = layerMask;
  cb.triggers = m.HitTriggers(triggers, queriesHitTriggers);
  m.world->contactTest(&probe, cb);
  std::vector<Collider*> out;
  for (auto& [id, c] : cb.found) out.push_back(c);
  return out;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::Write(LogLevel::Error, "IgnoreLayerCollision: layers are 0-31, not " + std::to_string(layer1) + " and " +
                                    std::to_string(layer2));
    return;
  }
  Impl& m = *impl_;
  // Ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5. Both rows must change, because the
  // pair filter lets two objects meet only if each side's mask has the other's layer.
  auto set = [&](int a, int b) {
    if (ignore)
      m.matrix[static_cast<size_t>(a)] &= ~(1u << b);
    else
      m.matrix[static_cast<size_t>(a)] |= (1u << b);
  };
  set(layer1, layer2);
  set(layer2, layer1);
  // Objects on these layers take their new filter at the next step.
  for (auto& [id, s] : m.colliders) {
    int l = s->c->gameObject()->layer();
    if (l == layer1 || l == layer2) {
      // Bullet stores group and mask when an object is added, so it is taken out here and added
      // again by the next sync, which may also come from a query.
      m.RemoveStandalone(*s);
    }
  }
  for (auto& [id, b] : m.bodies) {
    int l = b->rb->gameObject()->layer();
    if (l == layer1 || l == layer2) m.RemoveBody(*b);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (impl_->matrix[static_cast<size_t>(layer1)] & (1u << layer2)) == 0;
}

int PhysicsWorld::LayerCollisionMask(int layer) const { return layer < 0 || layer > 31 ? 0 : impl_->Mask(layer); }

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vector3 g) {
  impl_->gravity = g;
  impl_->world->setGravity(ToBt(g));
}

void PhysicsWorld::Add(Collider* c) {
  Impl& m = *impl_;
  const uint64_t id = c->GetInstanceID();
  if (m.colliders.count(id)) return;
  if (auto parked = m.parkedColliders.find(id); parked != m.parkedColliders.end()) {
    // Back from the pool: its shape and collision object are kept; the next sync looks for its
    // body, poses it and puts it into the world with the filter of its layer now.
    ColliderSlot& s = *parked->second;
    s.foundBody = nullptr;
    s.foundEpoch = ~uint64_t(0);
    s.chainLength = -1;
    s.pos = Vector3(NAN, NAN, NAN);
    s.layer = s.flags = -1;
    m.colliders.insert(m.parkedColliders.extract(parked));
    return;
  }
  auto slot = std::make_unique<ColliderSlot>();
  slot->c = c;
  slot->id = id;
  slot->ref = c;
  m.colliders.emplace(id, std::move(slot));
}

void PhysicsWorld::Remove(Collider* c) {
  Impl& m = *impl_;
  auto it = m.colliders.find(c->GetInstanceID());
  if (it == m.colliders.end()) return;
  ColliderSlot& s = *it->second;
  m.RemoveStandalone(s);
  m.Detach(s);
  m.ForgetPairs(s.id);
  // Kept, shape and all (the body's compound may still point at the shape until the next sync
  // rebuilds it), until the collider is enabled again or destroyed.
  m.parkedColliders.insert(m.colliders.extract(it));
}

void PhysicsWorld::Forget(Collider* c) {
  Impl& m = *impl_;
  Remove(c);
  auto it = m.parkedColliders.find(c->GetInstanceID());
  if (it == m.parkedColliders.end()) return;
  if (it->second->shape) m.retired.push_back(std::move(it->second->shape));
  m.parkedColliders.erase(it);
}

void PhysicsWorld::Add(Rigidbody* rb) {
  Impl& m = *impl_;
  const uint64_t id = rb->GetInstanceID();
  if (m.bodies.count(id)) return;
  ++m.bodyEpoch;
  if (auto parked = m.parkedBodies.find(id); parked != m.parkedBodies.end()) {
    // Back from the pool: its Bullet body and compound are kept and filled anew at the next sync.
    BodySlot& b = *parked->second;
    b.children.clear();
    b.previous.clear();
    b.dirty = true;
    b.mass = -1;
    b.layer = -1;
    b.pos = Vector3(NAN, NAN, NAN);
    m.bodies.insert(m.parkedBodies.extract(parked));
  } else {
    auto slot = std::make_unique<BodySlot>();
    slot->rb = rb;
    slot->id = id;
    slot->ref = rb;
    m.bodies.emplace(id, std::move(slot));
  }
  rb->syncedVelocity = rb->velocity + Vector3(1, 1, 1);  // a new body takes the velocity it was given
  rb->syncedAngularVelocity = rb->angularVelocity + Vector3(1, 1, 1);
}

void PhysicsWorld::Remove(Rigidbody* rb) {
  Impl& m = *impl_;
  auto it = m.bodies.find(rb->GetInstanceID());
  if (it == m.bodies.end()) return;
  BodySlot& b = *it->second;
  ++m.bodyEpoch;
  m.RemoveBody(b);
  for (auto& [id, s] : m.colliders)
    if (s->body == &b) {
      s->body = nullptr;
      s->childIndex = -1;
      s->pos = Vector3(NAN, NAN, NAN);
    }
  // Kept, out of the world, until the body is enabled again or destroyed.
  m.parkedBodies.insert(m.bodies.extract(it));
}

void PhysicsWorld::Forget(Rigidbody* rb) {
  Impl& m = *impl_;
  Remove(rb);
  auto it = m.parkedBodies.find(rb->GetInstanceID());
  if (it == m.parkedBodies.end()) return;
  // A compound child may still point at the compound until the next sync.
  if (it->second->compound) m.retired.push_back(std::move(it->second->compound));
  m.parkedBodies.erase(it);
}

void PhysicsWorld::Add(ConstantForce* f) {
  Impl& m = *impl_;
  const uint64_t id = f->GetInstanceID();
  if (m.forces.count(id)) return;
  if (auto parked = m.parkedForces.find(id); parked != m.parkedForces.end())
    m.forces.insert(m.parkedForces.extract(parked));
  else
    m.forces.emplace(id, Impl::ForceSlot{f});
}
void PhysicsWorld::Remove(ConstantForce* f) {
  Impl& m = *impl_;
  if (auto it = m.forces.find(f->GetInstanceID()); it != m.forces.end()) m.parkedForces.insert(m.forces.extract(it));
}
void PhysicsWorld::Forget(ConstantForce* f) {
  Remove(f);
  impl_->parkedForces.erase(f->GetInstanceID());
}

bool PhysicsWorld::Has(const Rigidbody* rb) const { return rb && impl_->bodies.count(rb->GetInstanceID()) > 0; }

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s;
  s.colliders = static_cast<int>(impl_->colliders.size());
  s.bodies = static_cast<int>(impl_->bodies.size());
  s.touchingPairs = static_cast<int>(impl_->touching.size());
  s.parked = static_cast<int>(impl_->parkedColliders.size() + impl_->parkedBodies.size());
  return s;
}

}  // namespace engine
