#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "framework/analytics/analytics_events.h"
#include "framework/analytics/analytics_fields.h"
#include "framework/runtime/delegate.h"
#include "framework/runtime/utils.h"
#include "platform/core/scene.h"

namespace framework {

// Every analytics event that passes the checks, on any platform (the headless trace).
struct AnalyticsEvent {
  const std::string& name;
  const AnalyticsFields* fields;  // null: none
};

// The one place every analytics event goes through: it checks the event's name, prints it on
// a desktop, and forwards it to the subscribed back ends on a phone. Our desktop counts as the
// editor: it validates and prints; a phone (real, or --platform) forwards without the editor's
// name check.
class AnalyticsManager {
 public:
  static constexpr char field_separator = ';';
  static constexpr char value_separator = ':';
  static constexpr int event_name_limit = 40;
  static constexpr const char* default_field_name = "message";
  static constexpr const char* debug_mode_editor_prefs = "analyticsdebugmodeeditro";

  // Fields may be null: the event has none.
  using LogEventHandler = Delegate<void(const std::string&, const AnalyticsFields*)>;
  // A listener may rewrite the screen name; an empty name sends no screen view.
  using ScreenViewHandler = Delegate<void(std::string&, platform::Scene)>;

  // An empty message sends no fields; otherwise the message is parsed into fields.
  static void LogEvent(const std::string& event, const std::string& message = "");
  template <class E>
  requires std::is_enum_v<E>
  static void LogEvent(E event, const std::string& message = "") {
    LogEvent(Utils::EnumName(event), message);
  }
  // An empty value sends no fields; otherwise one field "message" with the value as it is.
  static void Log(const std::string& eventName, const std::string& value);
  template <class E>
  requires std::is_enum_v<E>
  static void Log(E eventName, const std::string& value) { Log(Utils::EnumName(eventName), value); }
  // Exactly one field.
  static void Log(const std::string& eventName, const std::string& fieldName, AnalyticsValue value);
  template <class E>
  requires std::is_enum_v<E>
  static void Log(E eventName, const std::string& fieldName, AnalyticsValue value) {
    Log(Utils::EnumName(eventName), fieldName, std::move(value));
  }
  // The core operation; every other one ends here.
  static void Log(const std::string& eventName, const AnalyticsFields* fields);
  static void Log(const std::string& eventName, const AnalyticsFields& fields) {
    Log(eventName, &fields);
  }
  static void LogStartApplication();

  static std::string ConvertFieldsToString(const AnalyticsFields* fields);
  static AnalyticsFields ConvertStringToFieldss(const std::string& message);

  static void SubscribeOnLogEvent(LogEventHandler handler);
  static void UnsubscribeOnLogEvent(const LogEventHandler& handler);
  static int LogEventSubscriberCount();
  static void SubscribeOnScreenViewLog(ScreenViewHandler handler);
  static void UnsubscribeOnScreenViewLog(const ScreenViewHandler& handler);

  // Appended to every screen name as "_" + the number while above 0.
  static int& game_mode();

  // Turns every change of the active scene, and every simulated transition's screen, into a
  // screen view from now on (once per run).
  static void StaticInit();
  // The diagnostics menu's switch, stored: off, no event reaches the back ends or the trace.
  static constexpr const char* kEnabledPref = "debug_analytics_enabled";
  static bool enabled();
  static void SetEnabled(bool on);
  // The menu's entries of this folder: the switch above and a remote configuration fetch.
  static void RegisterDebugEntries();
  static void OnActiveSceneChanged(platform::Scene previous, platform::Scene next);
};

}  // namespace framework
