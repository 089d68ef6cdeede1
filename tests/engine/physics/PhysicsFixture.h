#pragma once
// A small physics scene kit: boxes on layers, frozen bodies moved by code, and a component that
// writes every contact and trigger entry into one shared list.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestSupport.h"

namespace physicstest {

/// Writes "<object> hit <other>" and "<object> entered <other>" lines, with the step number.
class Recorder : public engine::Component {
 public:
  std::vector<std::string>* log = nullptr;
  std::vector<engine::Collision>* collisions = nullptr;
  void OnCollisionEnter(const engine::Collision& c) override {
    log->push_back(Stamp() + name() + " hit " + c.gameObject->name);
    if (collisions) collisions->push_back(c);
  }
  void OnTriggerEnter(engine::Collider* other) override {
    log->push_back(Stamp() + name() + " entered " + other->gameObject()->name);
  }
  bool stamped = false;

 private:
  std::string Stamp() const {
    return stamped ? std::to_string(engine::Runtime::Current().frameCount) + " " : std::string();
  }
};

/// Moves its object by a fixed velocity on every physics step, as the game moves its cars.
class Mover : public engine::Component {
 public:
  engine::Vector3 velocity;
  void FixedUpdate() override {
    transform()->SetPosition(transform()->position() + velocity * static_cast<float>(engine::Runtime::fixedDeltaTime));
  }
};

/// A fresh Runtime on the game's own project data (layer names and collision matrix).
class PhysicsTest : public testsupport::RuntimeTest {
 protected:
  void Configure(engine::RuntimeOptions& o) override { o.contentDir = testsupport::GameContent(); }

  static int Layer(const char* name) { return engine::LayerMask::NameToLayer(name); }

  /// A box collider object named `name` at `pos`, listening with a Recorder.
  engine::GameObject* Box(const std::string& name, engine::Vector3 pos, engine::Vector3 size = {1, 1, 1}, int layer = 0,
                          bool trigger = false) {
    auto* go = rt().CreateGameObject(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(pos);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    Listen(go);
    return go;
  }
  /// Adds a Recorder to an object.
  Recorder* Listen(engine::GameObject* go) {
    auto* r = go->AddComponent<Recorder>();
    r->log = &events;
    return r;
  }
  /// Gives an object a body with every axis frozen and no gravity: moved by code only.
  static engine::Rigidbody* Freeze(engine::GameObject* go) {
    auto* rb = go->GetComponent<engine::Rigidbody>();
    if (!rb) rb = go->AddComponent<engine::Rigidbody>();
    rb->constraints = engine::RigidbodyConstraints::FreezeAll;
    rb->useGravity = false;
    return rb;
  }
  static Mover* Drive(engine::GameObject* go, engine::Vector3 velocity) {
    auto* m = go->AddComponent<Mover>();
    m->velocity = velocity;
    return m;
  }

  std::vector<std::string> events;
};

}  // namespace physicstest
