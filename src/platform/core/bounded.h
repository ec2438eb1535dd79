#pragma once

// Numbers that come from outside (stored preferences, remote configuration) and feed arithmetic
// are brought into sane bounds where they are read, so a hand-edited or hostile value cannot
// overflow a sum later.

#include <cstdint>
#include <string_view>

namespace platform {

// `value` clamped to [lo, hi]; when it was outside, a warning names `what` (for example
// "Stored 'BANK_MONEY'") with the value and the bounds.
int64_t WithinBounds(std::string_view what, int64_t value, int64_t lo, int64_t hi);
// The same for a float: NaN gives `fallback`, infinities the nearer bound.
float WithinBounds(std::string_view what, float value, float lo, float hi, float fallback);

// a + b, held to [lo, hi] instead of overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b, int32_t lo, int32_t hi);

}  // namespace platform
