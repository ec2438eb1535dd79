#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// A stored integer, or `def` when absent. A value of another type under the key (a float or a
// string written by an older build or by hand) is read as a whole number when it is one, else
// `def`; either way a warning names the key and the value is left in the store untouched.
int32_t ReadStoredInt(std::string_view key, int32_t def);

// The same, held to [lo, hi] with a warning naming the key when it was outside: for every
// stored number that feeds arithmetic, so a hand-edited store cannot overflow a sum.
int32_t ReadStoredInt(std::string_view key, int32_t def, int32_t lo, int32_t hi);

// The bounds of the stored progress (README, "Saved progress").
inline constexpr int32_t kMaxDayIndex = 100000;   // "CURRENT_LEVEL"
inline constexpr int32_t kMaxFailedTimes = 100;   // "FAILED_TIMES_FOR_ROUND": the day's clock
inline constexpr int32_t kMaxMoney = 1000000000;  // "BANK_MONEY", "TOTAL_MONEY", sums stop there
inline constexpr int32_t kMaxUpgradeLevel = 100;  // the six "<TYPE>_LEVEL" keys

}  // namespace game
