/*
 * Simulates particle emitters on the CPU. Each frame Update passes the frame time to Simulate,
 * which ages and moves the live particles, removes the expired ones and then, while playing, emits
 * new ones through Emit. Play resets the cycle clock and the emission carry that Simulate
 * advances. Random draws come from a per-system generator seeded on first use, so a given seed
 * repeats the same sequence.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderScene.h"

namespace engine {

REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Serialize(Archive& ar) {
  ar("duration", duration)("looping", looping)("playOnAwake", playOnAwake)("startLifetime", startLifetime)(
      "startSpeed", startSpeed)("startSize", startSize)("endSize", endSize)("startColor", startColor)(
      "endColor", endColor)("rateOverTime", rateOverTime)("burst", burst)("direction", direction)("spread", spread)(
      "radius", radius)("gravity", gravity)("drag", drag)("maxParticles", maxParticles)("additive", additive)("seed",
                                                                                                              seed);
  if (ar.IsReading()) {
    // The negated test also catches NaN. Simulate's loop needs a positive cycle length: at zero, a
    // looping system would consume no time per pass and never finish.
    if (!(duration > 0.01f)) duration = 0.01f;
    maxParticles = std::clamp(maxParticles, 0, 10000);
    burst = std::max(burst, 0);
    seeded_ = false;
  }
}

void ParticleSystem::OnEnable() {
  if (RenderScene* s = RenderScene::Current()) s->Add(this);
}

void ParticleSystem::OnDisable() {
  if (RenderScene* s = RenderScene::Current()) s->Remove(this);
  // An effect switched off is gone; switched on again it starts clean.
  particles_.clear();
  playing_ = false;
}

void ParticleSystem::Start() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

float ParticleSystem::Rand01() {
  if (!seeded_) {
    // Adding 1 in 64 bits keeps the state nonzero even for seed 0; an all-zero xorshift state
    // would stay zero forever.
    rng_ = 0x9E3779B97F4A7C15ull * (uint64_t(seed) + 1);
    seeded_ = true;
  }
  // xorshift64*
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
  // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and 1 is never
  // returned.
  return float(r >> 40) / float(1ull << 24);
}

template <class F>
void ParticleSystem::ForEachChild(F&& f) {
  gameObject()->ForEachComponentInChildren<ParticleSystem>(
      [&](ParticleSystem* p) {
        if (p != this) f(p);
      },
      true);
}

void ParticleSystem::Play(bool withChildren) {
  playing_ = true;
  // Particles already in the air are kept; only the cycle starts over.
  cycleTime_ = 0;
  emitCarry_ = 0;
  Emit(burst);
  if (withChildren) ForEachChild([](ParticleSystem* p) { p->Play(false); });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
  if (withChildren) ForEachChild([clear](ParticleSystem* p) { p->Stop(false, clear); });
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  if (withChildren) ForEachChild([](ParticleSystem* p) { p->Clear(false); });
}

void ParticleSystem::Emit(int count) {
  if (count <= 0 || !gameObject()) return;
  Transform* t = transform();
  Vector3 origin = t->position();
  Vector3 axis = t->TransformDirection(direction.normalized());
  if (axis.sqrMagnitude() < 1e-8f) axis = Vector3::up();
  // Two directions across the axis, to tilt each particle's direction by up to `spread`.
  Vector3 side = std::fabs(axis.y) < 0.9f ? Vector3::Cross(axis, Vector3::up()).normalized()
                                          : Vector3::Cross(axis, Vector3::right()).normalized();
  Vector3 side2 = Vector3::Cross(axis, side);
  float spreadRad = std::clamp(spread, 0.0f, 180.0f) * Mathf::Deg2Rad;
  // Particles beyond maxParticles are dropped, not saved for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    // Uniform over the spherical cap within `spread` of the axis.
    float cosMax = std::cos(spreadRad);
    // Drawing the cosine evenly spreads directions evenly by area. A spread of 180 gives cosMax
    // -1, so c covers the whole sphere.
    float c = 1.0f - Rand01() * (1.0f - cosMax);
    float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    float phi = Rand01() * 2.0f * Mathf::PI;
    Vector3 dir = axis * c + side * (s * std::cos(phi)) + side2 * (s * std::sin(phi));
    p.position = origin + dir * (radius * Rand01());
    p.velocity = dir * RandRange(startSpeed);
    // The floor keeps the age / lifetime divisions in ColorOf and SizeOf away from zero.
    p.lifetime = std::max(0.01f, RandRange(startLifetime));
    p.size = RandRange(startSize);
    p.seed = Rand01();
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!(dt > 0)) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    // Without the clamp a long step would reverse the motion. Drag 5 with dt 0.02 keeps 0.9 of the
    // velocity.
    if (drag > 0) p.velocity = p.velocity * std::max(0.0f, 1.0f - drag * dt);
    p.position = p.position + p.velocity * dt;
  }
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
      particles_.end());
  // Expired particles are gone by now, which frees room under maxParticles for new ones. A stopped
  // system still moves those in the air.
  if (!playing_) return;
  float step = dt;
  // The step is split at cycle ends: with duration 1, cycle time 0.9 and dt 0.3, it emits for 0.1,
  // fires the burst, then emits for 0.2.
  while (step > 0) {
    float left = duration - cycleTime_;
    float part = std::min(step, left);
    // Fractions carry over between frames: rate 10 at dt 0.016 adds 0.16, so the seventh frame
    // reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += rateOverTime * part;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= float(n);
    Emit(n);
    cycleTime_ += part;
    step -= part;
    if (cycleTime_ >= duration) {
      if (!looping) {
        playing_ = false;
        break;
      }
      cycleTime_ = 0;
      Emit(burst);
    }
  }
}

Color ParticleSystem::ColorOf(const Particle& p) const { return Color::Lerp(startColor, endColor, p.age / p.lifetime); }

float ParticleSystem::SizeOf(const Particle& p) const {
  return p.size * Mathf::Lerp(1.0f, endSize, p.age / p.lifetime);
}

}  // namespace engine
