/*
 * Relays pause, focus and quit from the engine to listeners through three shared events. Each
 * subscription calls CheckAgent before adding its listener, and the component's callbacks then
 * invoke the matching event. The events live in the platform's statics and not in the component,
 * so the listeners do not belong to one agent instance.
 */
#include "framework/panels/application_event_agent.h"

#include "framework/runtime/safe_event.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"

namespace framework {

namespace {
struct ApplicationEvents {
  SafeEvent<void(bool)> applicationPause;
  SafeEvent<void(bool)> applicationFocus;
  SafeEvent<void()> applicationQuit;
};
ApplicationEvents& S() {
  return platform::Statics<ApplicationEvents>();
}
}  // namespace

void ApplicationEventAgent::SubscribeOnPause(BoolListener listener) {
  CheckAgent();
  S().applicationPause += std::move(listener);
}
// Removing a listener needs no agent, so CheckAgent is left out here. The delegate has to equal
// the one subscribed, so the caller must keep it.
void ApplicationEventAgent::UnsubscribeOnPause(const BoolListener& listener) {
  S().applicationPause -= listener;
}
void ApplicationEventAgent::SubscribeOnFocus(BoolListener listener) {
  CheckAgent();
  S().applicationFocus += std::move(listener);
}
void ApplicationEventAgent::UnsubscribeOnFocus(const BoolListener& listener) {
  S().applicationFocus -= listener;
}
void ApplicationEventAgent::SubscribeOnQuit(QuitListener listener) {
  CheckAgent();
  S().applicationQuit += std::move(listener);
}
void ApplicationEventAgent::UnsubscribeOnQuit(const QuitListener& listener) {
  S().applicationQuit -= listener;
}

void ApplicationEventAgent::OnApplicationPause(bool paused) {
  S().applicationPause.Invoke(paused);
}
void ApplicationEventAgent::OnApplicationFocus(bool focused) {
  S().applicationFocus.Invoke(focused);
}
void ApplicationEventAgent::OnApplicationQuit() {
  S().applicationQuit.Invoke();
  // After the listeners, so what they write on the way out is kept too.
  platform::PlayerPrefs::Save();
}

}  // namespace framework
