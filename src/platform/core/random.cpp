/*
 * Produces repeatable pseudo-random numbers from four 32-bit words of state. Seed expands one
 * number into that state, NextU32 advances it, and the float and int helpers draw from NextU32.
 * The static front uses the current engine's source, so its callers share one sequence and an
 * extra draw shifts what later callers get.
 */
#include "platform/core/random.h"

#include "platform/core/engine.h"

namespace platform {

namespace {
// Advances x through the reference, so successive calls give different outputs.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
// Needs k from 1 to 31; a shift by 32 would be undefined.
uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}
}  // namespace

void RandomSource::Seed(uint64_t seed) {
  uint64_t x = seed;
  // The generator would stay stuck at zero if all four words were zero. These two outputs always
  // differ, so that cannot happen, even for seed 0.
  const uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t RandomSource::NextU32() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float RandomSource::Value() {
  // 24 bits over [0, 2^24] inclusive, so both 0 and 1 can come out.
  const uint32_t v = NextU32() % ((1u << 24) + 1);
  return static_cast<float>(v) / static_cast<float>(1u << 24);
}

float RandomSource::Range(float min, float max) {
  return min + (max - min) * Value();
}

int RandomSource::Range(int min, int max) {
  // Returns without drawing, so equal bounds leave the sequence where it was.
  if (min == max) return min;
  const bool down = min > max;
  // Widened to 64 bits because the distance between two ints can exceed the int range.
  const uint64_t span =
      down ? static_cast<uint64_t>(int64_t{min} - max) : static_cast<uint64_t>(int64_t{max} - min);
  // Scales the draw to 0 through span - 1: with span 6, a draw of 0x80000000 gives 3. For Range(5,
  // 2) the span is 3, so the results are 5, 4 or 3.
  const uint64_t pick = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  // Counting down from min excludes max the same way counting up does.
  return down ? static_cast<int>(int64_t{min} - static_cast<int64_t>(pick))
              : static_cast<int>(int64_t{min} + static_cast<int64_t>(pick));
}

void Random::InitState(uint64_t seed) {
  Engine::Current().random().Seed(seed);
}
float Random::value() {
  return Engine::Current().random().Value();
}
float Random::Range(float min, float max) {
  return Engine::Current().random().Range(min, max);
}
int Random::Range(int min, int max) {
  return Engine::Current().random().Range(min, max);
}

}  // namespace platform
