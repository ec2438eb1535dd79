/*
 * Keeps a list of named switches, each a getter and setter pair, in one state object reached
 * through S(). The framework's own entries hold no values themselves: their callbacks read and
 * write KRYSettings, the menu state and KRYDebugExtensions when called.
 */
#include "framework/runtime/debug_menu.h"

#include "framework/runtime/kry_debug.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/engine.h"

namespace framework {

namespace {
struct MenuState {
  std::vector<DebugMenu::Toggle> toggles;
  bool all_channels = false;
};
MenuState& S() {
  return platform::Statics<MenuState>();
}
}  // namespace

void DebugMenu::RegisterToggle(std::string name, std::function<bool()> get,
                               std::function<void(bool)> set) {
  // The first registration of a name wins; a repeat is dropped and the stored callbacks stay.
  for (auto& t : S().toggles)
    if (t.name == name) return;
  S().toggles.push_back({std::move(name), std::move(get), std::move(set)});
}

const std::vector<DebugMenu::Toggle>& DebugMenu::toggles() {
  return S().toggles;
}

void DebugMenu::RegisterFrameworkEntries() {
  RegisterToggle(
      "Unlock progress", [] { return KRYSettings::isUnlockedProgress(); },
      [](bool on) { KRYSettings::SetUnlockedProgress(on); });
  RegisterToggle(
      "All debug channels", [] { return S().all_channels; },
      [](bool on) {
        // The getter reports only the last value given here; changing a single channel through
        // SetEnabled does not alter it.
        S().all_channels = on;
        KRYDebugExtensions::SetAllEnabled(on);
      });
}

}  // namespace framework
