/*
 * Builds channel-tagged log entries and decides which information messages are written. An
 * override stored in Modes() wins; without one, the default comes from the settings record, a
 * fixed value or the build type. Warnings, errors and exceptions skip that decision and go
 * straight to the platform log.
 */
#include "framework/runtime/kry_debug.h"

#include <array>

#include "framework/runtime/catched_exception.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"

namespace framework {

namespace {
// 0 = not set (use the channel's default), 1 = on, 2 = off; indexed by channel value.
struct DebugModes {
  // Eight slots cover channel values 0 to 7; 5 has no channel. A channel valued 8 or more would
  // need a larger array and new bounds in IsEnabled and SetEnabled.
  std::array<uint8_t, 8> mode{};
};
DebugModes& Modes() {
  return platform::Statics<DebugModes>();
}
}  // namespace

std::string_view KRYDebugName(KRYDebug type) {
  switch (type) {
    case KRYDebug::Game:
      return "Game";
    case KRYDebug::ADS:
      return "ADS";
    case KRYDebug::Audio:
      return "Audio";
    case KRYDebug::Analytics:
      return "Analytics";
    case KRYDebug::AssetBundles:
      return "AssetBundles";
    case KRYDebug::SceneLoader:
      return "SceneLoader";
    case KRYDebug::Localization:
      return "Localization";
  }
  // Only a value outside the enum gets here. Having no default label lets a compiler warn when a
  // new channel lacks a name.
  return "Game";
}

bool KRYDebugExtensions::IsEnabled(KRYDebug type) {
  // A negative value turns into a huge size_t, so the single test against 8 rejects both ends of
  // the range.
  const auto index = static_cast<size_t>(type);
  const uint8_t mode = index < 8 ? Modes().mode[index] : 0;
  if (mode == 1) return true;
  if (mode == 2) return false;
  switch (type) {
    case KRYDebug::Audio:
      // settings() loads the record on first use, so asking about this channel can trigger the
      // load.
      return KRYSettings::settings().audio_controller_debug;
    case KRYDebug::SceneLoader:
      return KRYSettings::settings().scene_loader_debug;
    case KRYDebug::Analytics:
      return false;  // an editor preference; no editor here
    default:
      return platform::Application::isDebugBuild();
  }
}

void KRYDebugExtensions::SetEnabled(KRYDebug type, bool debugLogMode) {
  const auto index = static_cast<size_t>(type);
  // Off is stored as 2, not 0, because 0 would bring the channel's default back.
  if (index < 8) Modes().mode[index] = debugLogMode ? 1 : 2;
}

void KRYDebugExtensions::SetAllEnabled(bool enabled) {
  // The channels are listed by hand, so a new one must be added here too.
  for (KRYDebug t : {KRYDebug::Game, KRYDebug::ADS, KRYDebug::Audio, KRYDebug::Analytics,
                     KRYDebug::AssetBundles, KRYDebug::SceneLoader, KRYDebug::Localization})
    SetEnabled(t, enabled);
}

std::string KRYDebugExtensions::GetTag(KRYDebug type) {
  return "KRY " + std::string(KRYDebugName(type)) + " \u25BA ";
}

std::string KRYDebugExtensions::GetColoredTag(std::string_view tag, std::string_view color) {
  // The # is added here, so the color is passed without it, as in FF0000.
  return "<color=#" + std::string(color) + "><b>" + std::string(tag) + " \u25BA </b></color>";
}

void KRYDebugExtensions::Log(KRYDebug type, std::string_view message) {
  // The tag is built only for an enabled channel, but the caller has already built the message.
  if (IsEnabled(type)) platform::Log::Info(GetTag(type) + std::string(message));
}

void KRYDebugExtensions::LogTyped(KRYDebug type, const std::type_info& target,
                                  std::string_view message) {
  // No check here: the template Log has already asked IsEnabled before calling.
  platform::Log::Info(GetTag(type) + ShortTypeName(target) + std::string(message));
}

void KRYDebugExtensions::Warning(KRYDebug type, std::string_view message) {
  platform::Log::Warning(GetTag(type) + std::string(message));
}

void KRYDebugExtensions::Error(KRYDebug type, std::string_view message) {
  platform::Log::Error(GetTag(type) + std::string(message));
}

void KRYDebugExtensions::Exception(KRYDebug type, std::string_view message,
                                   const std::exception& e) {
  // The wrapper joins the tagged message with the caught exception and supplies both the text and
  // the stack trace for the entry.
  const CatchedException wrapped(GetTag(type) + std::string(message), e);
  platform::Log::Exception(wrapped.message(), wrapped.stackTrace());
}

}  // namespace framework
