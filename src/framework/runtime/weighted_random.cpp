/*
 * Turns weights into running shares of their sum, then draws an index by finding where a random
 * number falls among them. RandomW rebuilds the shares on each call; a caller with fixed weights
 * can keep the CalcLookups result and pass it to PrecalculatedRandomW.
 */
#include "framework/runtime/weighted_random.h"

#include <algorithm>

#include "platform/core/random.h"

namespace framework {

std::vector<float> WeightedRandom::CalcLookups(const std::vector<float>& weights) {
  float sum = 0;
  for (float w : weights)
    sum += w;
  std::vector<float> lookups(weights.size());
  float previous = 0;
  for (size_t j = 0; j < weights.size(); ++j)
    previous = lookups[j] = weights[j] / sum + previous;
  return lookups;
}

int WeightedRandom::BinarySearch(float needle, const std::vector<float>& lookups) {
  const int n = static_cast<int>(lookups.size());
  if (n < 2) return 0;
  int lo = 0, hi = n - 1, mid = 0;
  while (lo < hi) {
    mid = (lo + hi) / 2;
    if (lookups[mid] < needle)
      lo = mid + 1;
    else if (needle < lookups[mid])
      hi = mid - 1;
    else
      return mid;
  }
  // With shares 0.25, 0.5, 1 and needle 0.3, the probe at 1 moves hi to 0, and 0.3 > 0.25 then
  // gives 1. If hi drops below lo instead, mid equals lo and is the answer.
  int result = mid;
  if (lo == hi) result = needle > lookups[lo] ? lo + 1 : lo;
  // Rounding can leave the last cumulative value just below 1.
  return std::min(result, n - 1);
}

int WeightedRandom::RandomW(const std::vector<float>& weights) {
  return PrecalculatedRandomW(CalcLookups(weights));
}

int WeightedRandom::PrecalculatedRandomW(const std::vector<float>& lookups) {
  if (lookups.empty()) return -1;
  return BinarySearch(platform::Random::value(), lookups);
}

}  // namespace framework
