#pragma once

#include <cstdint>
#include <string>

namespace framework {

// The ad types as a set of flags; the stored preference keeps the integer.
enum class AdTypeFlags : int32_t {
  None = 0,
  Small = 1,  // the banner
  Interstitial = 2,
  Rewarded = 4,
  Native = 8,
  MediumRectangle = 16,
  Everything = 31,
};

constexpr AdTypeFlags operator&(AdTypeFlags a, AdTypeFlags b) {
  return static_cast<AdTypeFlags>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr AdTypeFlags operator|(AdTypeFlags a, AdTypeFlags b) {
  return static_cast<AdTypeFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
// Every flag of `wanted` is in `flags` (None is in every set).
constexpr bool HasFlags(AdTypeFlags flags, AdTypeFlags wanted) {
  return (flags & wanted) == wanted;
}
// "None", "Everything", or the set flags joined with ", " ("Small, Interstitial").
std::string AdTypeFlagsName(AdTypeFlags flags);

}  // namespace framework
