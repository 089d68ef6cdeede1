#pragma once
// Particle effects simulated on the CPU (exhaust puffs, hit sparks, the wake of a boat) and drawn
// by the renderer as camera-facing soft discs. Each system has its own random sequence, so an
// effect never changes the game's random numbers.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// One live particle, in world space.
struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 0.2f;
  /// Random in [0, 1) per particle, for variations the renderer may use.
  float seed = 0;
};

/// An emitter with its particles. Fields in files (all optional): "duration", "looping",
/// "playOnAwake", "startLifetime" [min, max], "startSpeed" [min, max], "startSize" [min, max],
/// "endSize" (factor of the start size at the end of life), "startColor", "endColor",
/// "rateOverTime" (per second), "burst" (particles at each start of a cycle), "direction"
/// (local axis of emission), "spread" (degrees off that axis, 180 = every way), "radius" (of the
/// emitting sphere), "gravity" (units/s^2 pulling down), "drag" (per second), "maxParticles",
/// "additive" (light-adding instead of blended), "seed".
class ParticleSystem : public Component {
 public:
  const char* TypeName() const override { return "ParticleSystem"; }
  void Serialize(Archive& ar) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  float duration = 1.0f;
  bool looping = true;
  bool playOnAwake = false;
  Vector2 startLifetime{0.6f, 1.0f};
  Vector2 startSpeed{1.0f, 2.0f};
  Vector2 startSize{0.2f, 0.3f};
  float endSize = 1.5f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float rateOverTime = 10.0f;
  int burst = 0;
  Vector3 direction{0, 1, 0};
  float spread = 25.0f;
  float radius = 0.05f;
  float gravity = 0.0f;
  float drag = 0.0f;
  int maxParticles = 200;
  bool additive = false;
  uint32_t seed = 1;

  /// Starts emitting from the beginning of a cycle (children too, unless told otherwise).
  void Play(bool withChildren = true);
  /// Stops emitting; the particles in the air live out their lives unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  /// Removes every particle at once.
  void Clear(bool withChildren = true);
  /// Advances the simulation by `dt` seconds (Update does this with the frame time).
  void Simulate(float dt);

  /// Emitting.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_; }
  /// Emitting or still showing particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Colour of a particle at its age (start to end colour over its life).
  Color ColorOf(const Particle& p) const;
  /// Size of a particle at its age.
  float SizeOf(const Particle& p) const;

 private:
  float Rand01();
  float RandRange(Vector2 range) { return range.x + (range.y - range.x) * Rand01(); }
  void Emit(int count);
  template <class F>
  void ForEachChild(F&& f);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitCarry_ = 0;
  uint64_t rng_ = 0;
  bool seeded_ = false;
};

}  // namespace engine
