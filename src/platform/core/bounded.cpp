/*
 * Clamps numbers into a range the caller gives. The WithinBounds overloads log a warning when they
 * change a value; SaturatingAdd clamps silently.
 */
#include "platform/core/bounded.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace platform {

int64_t WithinBounds(std::string_view what, int64_t value, int64_t lo, int64_t hi) {
  if (value >= lo && value <= hi) return value;
  const int64_t used = value < lo ? lo : hi;
  Log::Warning(std::string(what) + " is " + std::to_string(value) + ", outside " +
               std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(used));
  return used;
}

float WithinBounds(std::string_view what, float value, float lo, float hi, float fallback) {
  // NaN fails both comparisons, so it goes on to the fallback below.
  if (value >= lo && value <= hi) return value;
  const float used = std::isnan(value) ? fallback : (value < lo ? lo : hi);
  Log::Warning(std::string(what) + " is " + std::to_string(value) + ", outside " +
               std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(used));
  return used;
}

int32_t SaturatingAdd(int32_t a, int32_t b, int32_t lo, int32_t hi) {
  // Summed in 64 bits, where two 32-bit values cannot overflow: 2147483647 + 1 gives 2147483648,
  // held to `hi`.
  const int64_t sum = int64_t{a} + int64_t{b};
  return static_cast<int32_t>(sum < lo ? lo : (sum > hi ? hi : sum));
}

}  // namespace platform
