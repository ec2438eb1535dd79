#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/runtime/delegate.h"
#include "framework/runtime/safe_event.h"
#include "platform/core/android_bridge.h"
#include "platform/core/application.h"

namespace framework {

// The vibration service: an enabled flag that persists, and calls into the native vibration
// class of the Android build. Anywhere else the calls do nothing.
class Vibration {
 public:
  static constexpr const char* settings_enabled = "vibroEnabled";
  static constexpr int code_invalid = -5;  // no native class: off for the rest of the process
  static constexpr int code_unknown = -1;
  static constexpr int code_disabled = 0;
  static constexpr int code_enabled = 1;
  static constexpr const char* native_android_class_name = "com.rollercafe.plugins.Vibration";

  static bool IsEnabled();
  static void SetEnabled(bool enabled, bool save_settings = false);
  static void Vibrate(int64_t milliseconds);
  static void VibratePattern(const std::vector<int64_t>& pattern);
  static void Cancel();
  static bool IsAllowPlatform(platform::RuntimePlatform platform);
  static int valid_state();

  static void SubscribeOnVibroEnabled(Delegate<void(bool)> listener);
  static void UnsubscribeOnVibroEnabled(const Delegate<void(bool)>& listener);

 private:
  static void CallNative(std::string_view nameMethod, std::vector<platform::JavaArg> args);
};

}  // namespace framework
