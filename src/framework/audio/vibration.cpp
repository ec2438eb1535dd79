/*
 * Keeps the vibration setting and forwards requests to a native Android class. All state sits in
 * one VibrationState, whose valid_state starts as unknown and is filled from prefs on first need.
 * Vibrate, VibratePattern and Cancel all pass through CallNative, which checks the platform, then
 * the setting, then looks up the class once and caches it. A failure there turns vibration off
 * until the process ends.
 */
#include "framework/audio/vibration.h"

#include <exception>
#include <stdexcept>

#include "framework/runtime/next_frame_call.h"
#include "framework/runtime/utils.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"

namespace framework {

namespace {

struct VibrationState {
  int valid_state = Vibration::code_unknown;
  std::shared_ptr<platform::JavaClass> native_android_class;
  SafeEvent<void(bool)> OnVibroEnabled;
};

VibrationState& S() {
  return platform::Statics<VibrationState>();
}

// Reads the pref only while the state is unknown, so a value set or a failure recorded earlier is
// kept. The stored 0 and 1 equal code_disabled and code_enabled, and a missing pref counts as
// enabled.
void ReadState() {
  VibrationState& s = S();
  if (s.valid_state == Vibration::code_unknown)
    s.valid_state = platform::PlayerPrefs::GetInt(Vibration::settings_enabled, 1);
}

}  // namespace

bool Vibration::IsEnabled() {
  ReadState();
  return S().valid_state == code_enabled;
}

// Does not trigger the read, so it returns code_unknown until something else has set the state.
int Vibration::valid_state() {
  return S().valid_state;
}

// Without save_settings the change lasts for this process only, as it replaces the unknown state
// and the pref is no longer read.
void Vibration::SetEnabled(bool enabled, bool save_settings) {
  VibrationState& s = S();
  if (save_settings) {
    platform::PlayerPrefs::SetInt(settings_enabled, enabled ? 1 : 0);
    NextFrameCall::SavePrefs();
  }
  // After a native failure the state stays invalid, while the pref above and the listeners below
  // still get the requested value.
  if (s.valid_state != code_invalid) s.valid_state = enabled ? code_enabled : code_disabled;
  try {
    s.OnVibroEnabled.Invoke(enabled);
  } catch (const std::exception& e) {
    Utils::LogException(e, "Vibration");
  }
}

void Vibration::Vibrate(int64_t milliseconds) {
  CallNative("Vibrate", {platform::JavaArg(milliseconds)});
}

void Vibration::VibratePattern(const std::vector<int64_t>& pattern) {
  CallNative("VibratePattern", {platform::JavaArg(pattern)});
}

// Passes the same checks as Vibrate, so it has to be called before vibration is disabled to reach
// the native class.
void Vibration::Cancel() {
  CallNative("Stop", {});
}

bool Vibration::IsAllowPlatform(platform::RuntimePlatform platform) {
  return platform == platform::RuntimePlatform::Android;
}

void Vibration::SubscribeOnVibroEnabled(Delegate<void(bool)> listener) {
  S().OnVibroEnabled.Add(std::move(listener));
}

void Vibration::UnsubscribeOnVibroEnabled(const Delegate<void(bool)>& listener) {
  S().OnVibroEnabled.Remove(listener);
}

void Vibration::CallNative(std::string_view nameMethod, std::vector<platform::JavaArg> args) {
  if (!IsAllowPlatform(platform::Application::platform())) return;
  ReadState();
  VibrationState& s = S();
  if (s.valid_state != code_enabled) return;
  try {
    if (!s.native_android_class) {
      s.native_android_class = platform::AndroidBridge::FindClass(native_android_class_name);
      // Throwing sends a missing class down the same path as a failed call.
      if (!s.native_android_class) throw std::runtime_error("no such class");
    }
    s.native_android_class->CallStatic(nameMethod, args);
  } catch (const std::exception& e) {
    Utils::LogException(
        e, std::string("Vibration: ") + native_android_class_name + " class not found!\n");
    // Neither ReadState nor SetEnabled overwrites this value, so the failing call is not repeated
    // or logged again.
    s.valid_state = code_invalid;
  } catch (...) {
    Utils::LogUnknownException(std::string("Vibration: ") + native_android_class_name +
                               " class not found!\n");
    s.valid_state = code_invalid;
  }
}

}  // namespace framework
