/*
 * Implements the non-template helpers: exception logging, editor queries, time stamps kept in
 * preferences, and speeds for smooth movement. A time stamp is written as the decimal text of a
 * 64-bit value, with its save handed to the next-frame queue. Both elapsed-time checks turn their
 * delay into 100 ns ticks and share one comparison, which parses and decodes the stored text and
 * falls back to the caller's default when either step fails.
 */
#include "framework/runtime/utils.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "framework/runtime/editor_bridge.h"
#include "framework/runtime/next_frame_call.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"

namespace framework {

namespace {
// 100 ns ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr int64_t kMaxTicks = 3155378975999999999LL;  // 9999-12-31 23:59:59.9999999
constexpr uint64_t kLocalMask = 0x8000000000000000ULL;
constexpr uint64_t kKindUtc = 0x4000000000000000ULL;
// The top two bits hold the kind and the low 62 the ticks. The largest valid tick count, about
// 3.16e18, is below 2^62 (about 4.61e18), so a valid date never spills into the kind bits.
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

// The offset of local time from UTC now, for stored values of unspecified kind.
int64_t LocalOffsetTicks() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  // The offset is in seconds east of UTC: two hours ahead is 7200, which becomes 72,000,000,000
  // ticks.
  return static_cast<int64_t>(local.tm_gmtoff) * 10000000LL;
}

// Trims what from_chars does not accept, namely outer white space and a leading plus. The whole
// remainder must be consumed, so "12x" fails, as does a number outside 64 bits. Negative numbers
// must parse, because stored local stamps have the top bit set.
bool ParseInt64(std::string_view text, int64_t* out) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

void Utils::LogException(const std::exception& e, std::string_view prefix) {
  const CatchedException wrapped(prefix, e);
  platform::Log::Exception(wrapped.message(), wrapped.stackTrace());
}

void Utils::LogUnknownException(std::string_view prefix) {
  const CatchedException wrapped(prefix);
  platform::Log::Exception(wrapped.message(), wrapped.stackTrace());
}

bool Utils::isEditor() {
  return EditorBridge::isEditor();
}
platform::RuntimePlatform Utils::GetTargetPlatform() {
  return EditorBridge::GetTargetPlatform();
}
std::string Utils::GetApplicationBundle(platform::RuntimePlatform platform) {
  return EditorBridge::GetApplicationBundle(platform);
}

// The casts to unsigned char matter: tolower is undefined for negative values, which bytes above
// 127 can be where char is signed.
bool Utils::EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Called by the random pickers before they draw an index, so an empty list throws instead of being
// indexed.
void Utils::CheckNotEmpty(size_t count) {
  if (count == 0) throw ArgumentException("Get Random Element from empty list");
}

int64_t Utils::ToBinaryTime(std::chrono::system_clock::time_point moment) {
  // One second after the Unix epoch gives 621355968000000000 + 10000000 = 621355968010000000
  // ticks.
  const int64_t ticks =
      kUnixEpochTicks + std::chrono::duration_cast<Ticks>(moment.time_since_epoch()).count();
  return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kLocalMask);
}

bool Utils::FromBinaryTime(int64_t binary, std::chrono::system_clock::time_point* moment) {
  const uint64_t bits = static_cast<uint64_t>(binary);
  int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  // Local and UTC kinds hold UTC ticks; the unspecified kind holds local wall-clock ticks.
  if ((bits & (kLocalMask | kKindUtc)) == 0) ticks -= LocalOffsetTicks();
  // Checked after the offset is applied, since the shift can push a value near either end out of
  // range. On failure the output is left untouched.
  if (ticks < 0 || ticks > kMaxTicks) return false;
  *moment = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          Ticks(ticks - kUnixEpochTicks)));
  return true;
}

void Utils::SetCurrentTimeToPref(std::string_view prefKey) {
  platform::PlayerPrefs::SetString(prefKey,
                                   std::to_string(ToBinaryTime(std::chrono::system_clock::now())));
  // Only the save is deferred, so several stamps set in one frame of play share a single write.
  NextFrameCall::SavePrefs();
}

namespace {
// Compared in ticks as doubles, so a delay of any number of days cannot overflow.
bool HasTicksPassed(std::string_view prefKey, double delay_ticks, bool defVal) {
  const std::string stored = platform::PlayerPrefs::GetString(prefKey, "");
  int64_t binary = 0;
  std::chrono::system_clock::time_point moment;
  if (stored.empty() || !ParseInt64(stored, &binary) || !Utils::FromBinaryTime(binary, &moment))
    return defVal;
  const auto ticks = [](std::chrono::system_clock::time_point t) {
    return static_cast<double>(std::chrono::duration_cast<Ticks>(t.time_since_epoch()).count());
  };
  // The comparison is strict: at exactly stored time plus delay the result is still false.
  return ticks(std::chrono::system_clock::now()) > ticks(moment) + delay_ticks;
}
}  // namespace

bool Utils::HasTimePassed(std::string_view prefKey, double days, bool defVal) {
  // A day is 86,400 s of 10,000,000 ticks, so 0.5 days becomes 432,000,000,000 ticks.
  return HasTicksPassed(prefKey, days * 864000000000.0, defVal);
}

bool Utils::HasTimePassed(std::string_view prefKey, std::chrono::system_clock::duration delay,
                          bool defVal) {
  return HasTicksPassed(
      prefKey, static_cast<double>(std::chrono::duration_cast<Ticks>(delay).count()), defVal);
}

// The distance is absolute, so the direction of travel is lost: going from 5 to 2 in 1.5 gives 2,
// the same as from 2 to 5.
float Utils::CalcMultiplier(float current, float target, float duration) {
  if (duration == 0) return 0.f;
  return std::fabs(target - current) / duration;
}

float Utils::CalcMultiplier(platform::Vec3 current, platform::Vec3 target, float duration) {
  if (duration == 0) return 0.f;
  return (target - current).Magnitude() / duration;
}

}  // namespace framework
