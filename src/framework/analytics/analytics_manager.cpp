/*
 * Checks analytics events and passes them to the trace and the subscribed back ends. The LogEvent
 * and Log overloads build a field set, or null for none, and end in one Log that tests the name,
 * the stored switch and the platform. Scene changes join the same path once StaticInit has run:
 * OnActiveSceneChanged builds a screen name, lets listeners rewrite it and logs the result.
 * Subscribers, game mode and the connection flag share one state object, while the switch lives in
 * PlayerPrefs.
 */
#include "framework/analytics/analytics_manager.h"

#include <charconv>
#include <exception>
#include <stdexcept>

#include "framework/analytics/remote_config.h"
#include "framework/runtime/debug_menu.h"
#include "framework/runtime/kry_debug.h"
#include "framework/runtime/safe_event.h"
#include "framework/scenes/scene_loader_base.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"

namespace framework {

namespace {

struct AnalyticsState {
  SafeEvent<void(const std::string&, const AnalyticsFields*)> on_log_event;
  SafeEvent<void(std::string&, platform::Scene)> on_screen_view_log;
  int game_mode = 0;
  bool scene_changes_connected = false;
};
AnalyticsState& S() {
  return platform::Statics<AnalyticsState>();
}

// Calls each listener of `event`; a failure is reported under `label` and the others still
// run. Unlike SafeEvent's own raise, a failing back end stays subscribed: one bad event must not
// switch analytics off for the rest of the run.
template <class Event, class... A>
void RaiseGuarded(const Event& event, const char* label, A&&... args) {
  for (const auto& listener : event.GetInvocationList()) {
    try {
      // The arguments are passed as lvalues, not forwarded, so one listener cannot move them away
      // from the next, and a rewritten screen name reaches the listeners that follow.
      listener(args...);
    } catch (const std::exception& e) {
      KRYDebugExtensions::Exception(KRYDebug::Analytics, label, e);
    } catch (...) {
      KRYDebugExtensions::Exception(KRYDebug::Analytics, label,
                                    std::runtime_error("unknown exception"));
    }
  }
}

// A simulated transition changes no scene; it reports its screen by name, as it is.
void LogSimulatedScreen(const std::string& name) {
  // Going straight to Log bypasses the game mode suffix and the screen-view listeners.
  AnalyticsManager::Log(AnalyticsEvents::LogScreen, name);
}

// Looks for a space, ':' or '.' and nothing else. An empty name passes, so Log tests the event
// name for that separately.
bool IsValidName(std::string_view name) {
  return name.find_first_of(" :.") == std::string_view::npos;
}

// Pieces between separators, empty ones dropped.
std::vector<std::string_view> SplitDroppingEmpty(std::string_view s, char separator) {
  // The pieces are views into s, whose text must outlive them. "a;;b" gives "a" and "b"; a
  // separator at the end adds nothing.
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= s.size()) {
    size_t cut = s.find(separator, start);
    if (cut == std::string_view::npos) cut = s.size();
    if (cut > start) parts.push_back(s.substr(start, cut - start));
    start = cut + 1;
  }
  return parts;
}

// Digits with at most one '.': a float with it, a 32-bit integer without; anything else (or a
// number that does not parse) stays text.
AnalyticsValue ParseValue(const std::string& text) {
  // "12" becomes an integer and "1.5" a float. "1.2.3" stays text, as does "-5", because a minus
  // sign is not a digit.
  int dots = 0;
  for (const char c : text) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return text;
    }
  }
  if (text.empty() || dots > 1) return text;
  const char* end = text.data() + text.size();
  if (dots == 1) {
    float f = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), end, f);
    if (ec == std::errc() && ptr == end) return f;
    return text;
  }
  int32_t i = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), end, i);
  // Digits beyond the 32-bit range, such as 3000000000, fail to parse here and are kept as text.
  if (ec == std::errc() && ptr == end) return i;
  return text;
}

}  // namespace

void AnalyticsManager::LogEvent(const std::string& event, const std::string& message) {
  if (message.empty()) {
    Log(event, static_cast<const AnalyticsFields*>(nullptr));
    return;
  }
  // "level:3;mode:hard" becomes the integer field level and the text field mode. The Log overload
  // that takes a value does not parse, so separators in its text stay as they are.
  const AnalyticsFields fields = ConvertStringToFieldss(message);
  Log(event, &fields);
}

void AnalyticsManager::Log(const std::string& eventName, const std::string& value) {
  if (value.empty()) {
    Log(eventName, static_cast<const AnalyticsFields*>(nullptr));
    return;
  }
  Log(eventName, default_field_name, AnalyticsValue(value));
}

void AnalyticsManager::Log(const std::string& eventName, const std::string& fieldName,
                           AnalyticsValue value) {
  AnalyticsFields fields;
  fields.Set(fieldName, std::move(value));
  // The set lives on this stack frame, so a handler that needs the fields after the call must copy
  // them.
  Log(eventName, &fields);
}

void AnalyticsManager::LogStartApplication() {
  LogEvent(AnalyticsEvents::StartApplication);
}

void AnalyticsManager::Log(const std::string& eventName, const AnalyticsFields* fields) {
  // Applies on every platform. A name of 41 characters is refused here, not shortened.
  if (eventName.empty() || CharacterCount(eventName) > static_cast<size_t>(event_name_limit)) {
    KRYDebugExtensions::Error(KRYDebug::Analytics,
                              "Invalid parameter name: Param names can be 1.." +
                                  std::to_string(event_name_limit) + " characters long!");
    return;
  }
  if (!platform::Application::isMobilePlatform()) {
    // Printed before the name checks and the switch, so rejected events and those logged while
    // analytics is off still show up in the log.
    KRYDebugExtensions::Log(KRYDebug::Analytics, eventName + " " + ConvertFieldsToString(fields));
    auto reject = [](const std::string& name) {
      KRYDebugExtensions::Error(
          KRYDebug::Analytics,
          "Invalid parameter name: Param names may only contain alphanumeric characters and "
          "underscores '_', and must start with an alphabetic character.\nName: " +
              name);
    };
    if (!IsValidName(eventName)) return reject(eventName);
    if (fields)
      for (const auto& [key, value] : *fields)
        if (!IsValidName(key)) return reject(key);
  }
  if (!enabled()) return;
  // The trace comes before the platform test, so it also sees desktop events. The event refers to
  // the caller's name and fields instead of owning them.
  if (auto& events = platform::Events(); events.Listening<AnalyticsEvent>())
    events.Emit(AnalyticsEvent{eventName, fields});
  if (!platform::Application::isMobilePlatform()) return;
  RaiseGuarded(S().on_log_event, "Log Event", eventName, fields);
}

std::string AnalyticsManager::ConvertFieldsToString(const AnalyticsFields* fields) {
  std::string out;
  if (!fields) return out;
  for (const auto& [key, value] : *fields) {
    if (!out.empty()) out += field_separator;
    out += key;
    out += value_separator;
    out += AnalyticsValueText(value);
  }
  return out;
}

AnalyticsFields AnalyticsManager::ConvertStringToFieldss(const std::string& message) {
  AnalyticsFields fields;
  for (const std::string_view piece : SplitDroppingEmpty(message, field_separator)) {
    // A piece made up of nothing but ':' has no parts and is skipped. A piece with one part, such
    // as "boss", goes into the default field, where a later one replaces an earlier one.
    const auto parts = SplitDroppingEmpty(piece, value_separator);
    if (parts.empty()) continue;
    if (parts.size() == 1) {
      fields.Set(default_field_name, std::string(parts[0]));
      continue;
    }
    // The value is trimmed before parsing, so "level: 3" still yields the integer 3; the key is
    // taken as written.
    fields.Set(std::string(parts[0]), ParseValue(TrimWhitespace(parts[1])));
  }
  return fields;
}

void AnalyticsManager::SubscribeOnLogEvent(LogEventHandler handler) {
  S().on_log_event.Add(std::move(handler));
}
void AnalyticsManager::UnsubscribeOnLogEvent(const LogEventHandler& handler) {
  S().on_log_event.Remove(handler);
}
int AnalyticsManager::LogEventSubscriberCount() {
  return S().on_log_event.Count();
}
void AnalyticsManager::SubscribeOnScreenViewLog(ScreenViewHandler handler) {
  S().on_screen_view_log.Add(std::move(handler));
}
void AnalyticsManager::UnsubscribeOnScreenViewLog(const ScreenViewHandler& handler) {
  S().on_screen_view_log.Remove(handler);
}

int& AnalyticsManager::game_mode() {
  return S().game_mode;
}

bool AnalyticsManager::enabled() {
  // Without a stored setting analytics is on. Log asks for every event that passes its checks, so
  // a change counts from the next one.
  return platform::PlayerPrefs::GetInt(kEnabledPref, 1) != 0;
}

void AnalyticsManager::SetEnabled(bool on) {
  platform::PlayerPrefs::SetInt(kEnabledPref, on ? 1 : 0);
}

void AnalyticsManager::RegisterDebugEntries() {
  DebugMenu::RegisterToggle("Platform", "Analytics", &enabled, &SetEnabled);
  DebugMenu::RegisterAction("Platform", "Fetch remote configuration now",
                            [] { RemoteConfig::FetchNow(); });
}

void AnalyticsManager::StaticInit() {
  // A second connection would log every scene change twice.
  if (S().scene_changes_connected) return;
  S().scene_changes_connected = true;
  platform::SceneManager::activeSceneChanged().Connect(&AnalyticsManager::OnActiveSceneChanged);
  SceneLoaderBase::OnSimulatedScreenShown().Add(&LogSimulatedScreen);
}

void AnalyticsManager::OnActiveSceneChanged(platform::Scene, platform::Scene next) {
  std::string name = next.name();
  if (name == "None") return;
  // The suffix goes on before the listeners run, so they see "Level_2" for scene "Level" in mode 2
  // and may still change it.
  if (const int mode = S().game_mode; mode > 0) name += "_" + std::to_string(mode);
  RaiseGuarded(S().on_screen_view_log, "OnScreenViewLog", name, next);
  if (!name.empty()) Log(AnalyticsEvents::LogScreen, name);
}

}  // namespace framework
