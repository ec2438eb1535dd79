/*
 * Compares the screen's orientation with the last known one each frame and tells subscribers when
 * it switches between landscape and portrait. The listeners are shared static state; the agent
 * holds the last known value and is enabled by subscribing and disabled when the last listener
 * leaves.
 */
#include "framework/panels/orientation_monitor.h"

#include "framework/runtime/safe_event.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"

namespace framework {

using platform::Screen;
using platform::ScreenOrientation;

namespace {
struct OrientationState {
  SafeEvent<void()> changed;
};
OrientationState& S() {
  return platform::Statics<OrientationState>();
}

bool CanTurnBothWays() {
  const bool landscape =
      Screen::autorotateToLandscapeLeft() || Screen::autorotateToLandscapeRight();
  const bool portrait = Screen::autorotateToPortrait() || Screen::autorotateToPortraitUpsideDown();
  // One direction of each kind is needed: landscape left plus landscape right alone does not
  // count.
  return landscape && portrait;
}
}  // namespace

void OrientationMonitor::SubscribeOnOrientationChanged(Listener listener) {
  if (!CanTurnBothWays()) return;
  CheckAgent();
  if (OrientationMonitor* agent = Instance()) agent->SetEnabled(true);
  S().changed += std::move(listener);
}

void OrientationMonitor::UnsubscribeOnOrientationChanged(const Listener& listener) {
  auto& s = S();
  s.changed -= listener;
  if (!s.changed)
    if (OrientationMonitor* agent = Instance()) agent->SetEnabled(false);
}

bool OrientationMonitor::IsLandscape() {
  CheckAgent();
  const OrientationMonitor* agent = Instance();
  return agent ? agent->landscape : CheckLandscapeOrientation();
}

bool OrientationMonitor::CheckLandscapeOrientation() {
  const ScreenOrientation o = Screen::orientation();
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

void OrientationMonitor::OnAgentAwake() {
  // Takes the starting value, so the first Update does not report a switch that did not happen.
  landscape = CheckLandscapeOrientation();
}

void OrientationMonitor::Update() {
  auto& s = S();
  if (!s.changed) return;
  const bool now = CheckLandscapeOrientation();
  // A turn from landscape left to landscape right gives the same value and raises no event.
  if (now == landscape) return;
  // Stored before the event, so a listener that calls IsLandscape gets the new value.
  landscape = now;
  s.changed.Invoke();
}

}  // namespace framework
