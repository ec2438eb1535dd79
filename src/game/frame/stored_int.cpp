/*
 * Reads whole numbers from the player's store even when the key holds a float or text. It tries
 * integer, float and text in that order, and warns whenever the value was not an integer.
 */
#include "game/frame/stored_int.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "framework/runtime/kry_debug.h"
#include "platform/core/bounded.h"
#include "platform/core/prefs.h"

namespace game {

using platform::PlayerPrefs;

namespace {
void Warn(const std::string& text) {
  framework::KRYDebugExtensions::Warning(framework::KRYDebug::Game, text);
}
}  // namespace

int32_t ReadStoredInt(std::string_view key, int32_t def) {
  if (!PlayerPrefs::HasKey(key)) return def;
  constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
  constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
  // A stored integer answers the same whatever the default.
  const int32_t a = PlayerPrefs::GetInt(key, kLow);
  // Getting kLow back may mean a missing integer or a stored kLow. Asking again with another
  // default settles it: only a stored kLow gives kLow twice.
  if (a != kLow || PlayerPrefs::GetInt(key, kHigh) == kLow) return a;

  const std::string name(key);
  const float f = PlayerPrefs::GetFloat(key, std::numeric_limits<float>::quiet_NaN());
  if (!std::isnan(f)) {
    // The limits lie inside the int32 range, so the cast cannot overflow. 3.7 reads as 3 and -3.7
    // as -3.
    if (std::isfinite(f) && f >= -2.0e9f && f <= 2.0e9f) {
      const auto v = static_cast<int32_t>(std::trunc(f));
      Warn("Stored '" + name + "' holds the fraction " + std::to_string(f) +
           ", not a whole number; reading it as " + std::to_string(v));
      return v;
    }
    Warn("Stored '" + name + "' holds an unusable number; using " + std::to_string(def));
    return def;
  }
  const std::string s = PlayerPrefs::GetString(key);
  int32_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be a number: "12" passes, "12a" does not.
  if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) {
    Warn("Stored '" + name + "' holds the text \"" + s + "\" instead of a number; reading it as " +
         std::to_string(v));
    return v;
  }
  Warn("Stored '" + name + "' holds the text \"" + s + "\" instead of a number; using " +
       std::to_string(def));
  return def;
}

// The default goes through the bounds as well.
int32_t ReadStoredInt(std::string_view key, int32_t def, int32_t lo, int32_t hi) {
  const int32_t v = ReadStoredInt(key, def);
  return static_cast<int32_t>(
      platform::WithinBounds("Stored '" + std::string(key) + "'", v, lo, hi));
}

}  // namespace game
