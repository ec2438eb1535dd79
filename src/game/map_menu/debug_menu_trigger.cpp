/*
 * Counts taps in a sliding window of unscaled time and asks for the diagnostics code once enough
 * of them are recent.
 */
#include "game/map_menu/debug_menu_trigger.h"

#include "framework/panels/debug_menu_view.h"
#include "framework/runtime/debug_menu.h"
#include "platform/core/time.h"

namespace game {

bool DebugMenuTrigger::OnTouchDown(platform::Vec2) {
  const float now = platform::Time::unscaledTime();
  taps_.push_back(now);
  // With the default 8 seconds, a tap at 9.5 drops one made at 1.2.
  while (!taps_.empty() && taps_.front() < now - window_seconds)
    taps_.pop_front();
  const int counted = static_cast<int>(taps_.size());
  framework::EmitDebugMenuEvent("tap", {}, std::to_string(counted));
  if (counted >= taps_to_open && !framework::DebugMenuCode::Current()) {
    // Emptied so that another prompt takes a full new series of taps.
    taps_.clear();
    framework::DebugMenuCode::AskAndOpen();
  }
  return true;
}

void DebugMenuTrigger::Fields(platform::FieldVisitor& f) {
  f.Field("taps_to_open", taps_to_open);
  f.Field("window_seconds", window_seconds);
}

}  // namespace game
