#pragma once

#include <cstdint>

namespace platform {

// One seedable source (xoshiro128**), so a run with the same seed replays exactly.
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // [0, 1], both ends included.
  float Value();
  // [min, max], both ends included; swapped bounds are accepted.
  float Range(float min, float max);
  // [min, max): the upper bound excluded; equal bounds yield that bound; min > max counts down.
  int Range(int min, int max);

 private:
  uint32_t s_[4];
};

// Static front over the current engine's source, with the engine's range rules.
class Random {
 public:
  static void InitState(uint64_t seed);
  static float value();
  static float Range(float min, float max);
  static int Range(int min, int max);
};

}  // namespace platform
