// Cost of one physics step of a busy board: 80 frozen car boxes driven by their transforms among
// 40 obstacle boxes, with 150 coins falling, bouncing and falling again: the share of a 16.7 ms
// frame that one step takes (a frame runs one step at most at 60 frames a second), and the heap
// allocations of a warm step, Bullet's own included.

#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Bullet's blocks come from the physics world's keeper (engine/physics/BulletHeap.h), which
// takes them from the heap with operator new: the counter sees every new one.

constexpr float kStep = 0.02f;

// Counts the callbacks, so delivering them is part of the cost.
class Counter : public Component {
 public:
  int64_t* count = nullptr;
  void OnCollisionEnter(const Collision&) override { ++*count; }
  void OnTriggerEnter(Collider*) override { ++*count; }
};

struct Board {
  Board() : rt(Options()) {
    Log::SetConsole(false);
    int movable = LayerMask::NameToLayer("Movable");
    int obstacle = LayerMask::NameToLayer("Obstacle");
    auto box = [&](const std::string& name, Vector3 pos, Vector3 size, int layer) {
      GameObject* go = rt.CreateGameObject(name);
      go->SetLayer(layer);
      go->transform()->SetPosition(pos);
      go->AddComponent<BoxCollider>()->size = size;
      go->AddComponent<Counter>()->count = &events;
      return go;
    };
    GameObject* floor = box("floor", {20, -0.5f, 20}, {44, 1, 44}, 0);
    floor->tag = "Floor";
    floor->GetComponent<BoxCollider>()->material.bounciness = 0.8f;
    // 40 obstacles on a grid of the 40 x 40 lot.
    for (int i = 0; i < 40; ++i)
      box("obstacle" + std::to_string(i), {2.0f + (i % 8) * 5.0f, 0.5f, 2.5f + (i / 8) * 8.0f}, {1, 1, 1}, obstacle);
    // 80 cars in ten lanes, half along x and half along z, driving back and forth.
    for (int i = 0; i < 80; ++i) {
      bool alongX = i % 2 == 0;
      float lane = 1.0f + (i % 10) * 4.0f;
      float start = 2.0f + (i / 10) * 4.5f;
      Vector3 pos = alongX ? Vector3(start, 0.5f, lane) : Vector3(lane, 0.5f, start);
      GameObject* car =
          box("car" + std::to_string(i), pos, alongX ? Vector3(2.5f, 1, 1) : Vector3(1, 1, 2.5f), movable);
      auto* rb = car->AddComponent<Rigidbody>();
      rb->constraints = RigidbodyConstraints::FreezeAll;
      rb->useGravity = false;
      cars.push_back({car->transform(), alongX ? Vector3(6, 0, 0) : Vector3(0, 0, 6), pos});
    }
    for (int i = 0; i < 150; ++i) {
      GameObject* coin = rt.CreateGameObject("coin" + std::to_string(i));
      auto* shape = coin->AddComponent<CylinderCollider>();
      shape->radius = 0.3f;
      shape->height = 0.06f;
      shape->material.bounciness = 0.8f;
      coin->AddComponent<Rigidbody>()->mass = 0.1f;
      coin->AddComponent<Counter>()->count = &events;
      coins.push_back({coin->transform(), coin->GetComponent<Rigidbody>(), i});
      Respawn(coins.back(), i % 100);
    }
    world = &rt.Service<PhysicsWorld>();
  }

  static RuntimeOptions Options() {
    RuntimeOptions o;
    o.contentDir = PARKING_CONTENT_DIR;
    o.dataDir = (std::filesystem::temp_directory_path() / "parking-bench-physics").string();
    o.fixedFrameTime = kStep;
    return o;
  }

  struct Car {
    Transform* t;
    Vector3 velocity;
    Vector3 home;
  };
  struct Coin {
    Transform* t;
    Rigidbody* rb;
    int index;
    int age = 0;
  };

  // Coins start over the lot at staggered heights; after 2 s they fall again from the top.
  void Respawn(Coin& c, int ageSteps) {
    float x = 1.0f + static_cast<float>((c.index * 37) % 38);
    float z = 1.0f + static_cast<float>((c.index * 53) % 38);
    c.t->SetPositionAndRotation({x, 3.0f + static_cast<float>(c.index % 7), z}, Quaternion::Euler(90, 0, 0));
    c.rb->velocity = Vector3::zero();
    c.rb->angularVelocity = Vector3::zero();
    c.age = ageSteps;
  }

  // What the game's components do between steps: cars move, old coins fall again.
  void Prepare() {
    ++step;
    for (Car& car : cars) {
      float phase = std::fmod(step * kStep, 4.0f) < 2.0f ? 1.0f : -1.0f;
      car.t->SetPosition(car.t->position() + car.velocity * (phase * kStep));
    }
    for (Coin& c : coins)
      if (++c.age > 100) Respawn(c, 0);
  }

  Runtime rt;
  PhysicsWorld* world = nullptr;
  std::vector<Car> cars;
  std::vector<Coin> coins;
  int64_t events = 0;
  int64_t step = 0;
};

void BM_PhysicsStep_80Cars40Obstacles150Coins(benchmark::State& state) {
  Board b;
  // Warm: every coin has fallen and bounced a few times, so every list of the world and of
  // Bullet has seen its largest size.
  for (int i = 0; i < 500; ++i) {
    b.Prepare();
    b.world->Step(kStep);
  }
  // The thread's processor time: on a busy machine other programs' turns do not count.
  auto now = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  double spent = 0;
  int64_t steps = 0, eventsBefore = b.events;
  long long allocations = 0;
  benchalloc::AllocationWatch watch;
  for (auto _ : state) {
    b.Prepare();
    double t0 = now();
    watch.Begin();
    b.world->Step(kStep);
    allocations += watch.End();
    spent += now() - t0;
    ++steps;
  }
  double n = static_cast<double>(steps ? steps : 1);
  benchreport::SetFrameShare(state, spent / n);
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / n;
  state.counters["events_per_step"] = static_cast<double>(b.events - eventsBefore) / n;
  state.counters["touching_pairs"] = b.world->stats().touchingPairs;
}
BENCHMARK(BM_PhysicsStep_80Cars40Obstacles150Coins);

}  // namespace

PARKING_BENCH_MAIN();
