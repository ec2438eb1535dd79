#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// A stored integer, or `def` when absent. A value of another type under the key (a float or a
// string written by an older build or by hand) is read as a whole number when it is one, else
// `def`; either way a warning names the key and the value is left in the store untouched.
int32_t ReadStoredInt(std::string_view key, int32_t def);

}  // namespace game
