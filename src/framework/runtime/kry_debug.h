#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <typeinfo>

namespace framework {

// Debug channels; information messages of a channel are written only while it is enabled.
enum class KRYDebug : int32_t {
  Game = 0,
  ADS = 1,
  Audio = 2,
  Analytics = 3,
  AssetBundles = 4,
  SceneLoader = 6,
  Localization = 7,
};

std::string_view KRYDebugName(KRYDebug type);

// Channel-tagged logging: every entry begins with "KRY " + channel + " ► ". Warnings, errors
// and exceptions are always written.
class KRYDebugExtensions {
 public:
  static void Log(KRYDebug type, std::string_view message);
  template <class T>
  static void Log(KRYDebug type, const T& target, std::string_view message) {
    if (IsEnabled(type)) LogTyped(type, typeid(target), message);
  }
  static void Warning(KRYDebug type, std::string_view message);
  static void Error(KRYDebug type, std::string_view message);
  static void Exception(KRYDebug type, std::string_view message, const std::exception& e);

  static bool IsEnabled(KRYDebug type);
  // Overrides the channel's default until the program ends.
  static void SetEnabled(KRYDebug type, bool debugLogMode);
  // Switches every channel at once (the diagnostics menu's entry).
  static void SetAllEnabled(bool enabled);
  static std::string GetTag(KRYDebug type);
  static std::string GetColoredTag(std::string_view tag, std::string_view color);

 private:
  static void LogTyped(KRYDebug type, const std::type_info& target, std::string_view message);
};

}  // namespace framework
