#pragma once

#include <vector>

namespace framework {

// Random picks by weight through a cumulative distribution.
class WeightedRandom {
 public:
  // Cumulative shares of the total: ends near 1.
  static std::vector<float> CalcLookups(const std::vector<float>& weights);
  // The first entry whose cumulative share reaches `needle`, capped at the last entry.
  static int BinarySearch(float needle, const std::vector<float>& lookups);
  // An index drawn by weight.
  static int RandomW(const std::vector<float>& weights);
  // -1 for no entries.
  static int PrecalculatedRandomW(const std::vector<float>& lookups);
};

}  // namespace framework
