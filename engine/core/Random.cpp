/*
 * One generator state, created on first use, feeds every draw in the process. Seeding expands a
 * single number into four state words, and each draw steps that state and converts the 64-bit
 * result. Since all callers share one sequence, an extra draw anywhere shifts what later callers
 * get.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
// splitmix64 seeding into xoshiro256** state.
struct RandomState {
  uint64_t s[4];
  RandomState() { Seed(0x9E3779B97F4A7C15ull); }
  void Seed(uint64_t seed) {
    uint64_t z = seed;
    for (auto& v : s) {
      z += 0x9E3779B97F4A7C15ull;
      uint64_t x = z;
      x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
      x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
      v = x ^ (x >> 31);
    }
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
  }
};
RandomState& State() {
  static RandomState st;
  return st;
}
}  // namespace

void Random::InitState(uint64_t seed) { State().Seed(seed); }
uint64_t Random::NextU64() { return State().Next(); }
uint64_t Random::Fingerprint() {
  const RandomState& st = State();
  // Different rotations keep equal bits in two words from cancelling out.
  return st.s[0] ^ RandomState::Rotl(st.s[1], 13) ^ RandomState::Rotl(st.s[2], 29) ^ RandomState::Rotl(st.s[3], 47);
}
float Random::value() { return static_cast<float>(State().Next() >> 40) * (1.0f / 16777216.0f); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first: -2000000000 to 2000000000 spans 4000000000, which overflows int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(State().Next() % span));
}

float Random::Range(float min, float max) {
  // Twenty-four bits reach 16777215, so this divisor lets max itself come up.
  float t = static_cast<float>(State().Next() >> 40) * (1.0f / 16777215.0f);  // [0, 1]
  return min + (max - min) * t;
}

}  // namespace engine
