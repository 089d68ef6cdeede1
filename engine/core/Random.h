#pragma once
// The engine's seeded random source. The same seed gives the same numbers on every platform
// (the conversions are our own, not the standard library's distributions).

#include <cstdint>

namespace engine {

/// Process-wide uniform random numbers; seed it with `--seed N` for reproducible runs.
class Random {
 public:
  /// Restarts the sequence from a seed.
  static void InitState(uint64_t seed);
  /// Uniform float in [0, 1).
  static float value();
  /// Uniform int in [minInclusive, maxExclusive); answers min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Uniform float in [min, max].
  static float Range(float min, float max);
  /// Next raw 64-bit number.
  static uint64_t NextU64();
  /// A digest of where the sequence stands, without drawing a number (two runs that drew the
  /// same numbers from the same seed have the same one).
  static uint64_t Fingerprint();
};

}  // namespace engine
