/*
 * Holds the list of diagnostics entries that the registering functions fill and a menu view reads.
 * Each of those functions builds an Entry of one kind and hands it to Add, which replaces or
 * appends it. An entry carries callbacks instead of values, so what is shown is fetched when the
 * callback runs. The framework's own entries go through the same functions, with callbacks that
 * reach into the settings, the debug channels and the platform.
 */
#include "framework/runtime/debug_menu.h"

#include <cstdio>
#include <variant>

#include "framework/runtime/kry_debug.h"
#include "framework/runtime/kry_settings.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/event_channel.h"
#include "platform/core/prefs.h"

namespace framework {

namespace {
struct MenuState {
  std::vector<DebugMenu::Entry> entries;
  // The last position given to the "All debug channels" toggle; it is not worked out from the
  // single channels.
  bool all_channels = false;
  int revision = 0;
};
MenuState& S() {
  return platform::Statics<MenuState>();
}

// The key is section plus name; the kind is not part of it, so an Info can take the place of a
// Toggle.
void Add(DebugMenu::Entry entry) {
  for (auto& e : S().entries)
    if (e.section == entry.section && e.name == entry.name) {
      // Assigned in place, so a replaced entry keeps its position in the listing.
      e = std::move(entry);
      return;
    }
  // Growing the vector may move the entries, so a pointer from Find() must not be kept across a
  // registration.
  S().entries.push_back(std::move(entry));
}

// Rounds to whole pixels: x 0, y 34, width 1170, height 2400 gives "0, 34  1170 x 2400".
std::string PixelRectText(const platform::PixelRect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.0f, %.0f  %.0f x %.0f", r.x, r.y, r.width, r.height);
  return buf;
}

// Text is quoted so that a stored "5" can be told from the number 5. Floats show six significant
// digits: 1234567 becomes 1.23457e+06.
std::string ValueText(const platform::PrefsStore::Value& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", *f);
    return buf;
  }
  return "\"" + std::get<std::string>(v) + "\"";
}
}  // namespace

// The event is built only when somebody listens. `event` stays a view, so a listener that keeps it
// must copy the text.
void EmitDebugMenuEvent(std::string_view event, std::string entry, std::string value) {
  if (auto& events = platform::Events(); events.Listening<DebugMenuEvent>())
    events.Emit(DebugMenuEvent{event, std::move(entry), std::move(value)});
}

void DebugMenu::RegisterToggle(std::string section, std::string name, std::function<bool()> get,
                               std::function<void(bool)> set) {
  Entry e;
  e.kind = Kind::Toggle;
  e.section = std::move(section);
  e.name = std::move(name);
  e.get = std::move(get);
  e.set = std::move(set);
  Add(std::move(e));
}

void DebugMenu::RegisterAction(std::string section, std::string name, std::function<void()> run,
                               bool confirm) {
  Entry e;
  e.kind = Kind::Action;
  e.section = std::move(section);
  e.name = std::move(name);
  e.run = std::move(run);
  e.confirm = confirm;
  Add(std::move(e));
}

void DebugMenu::RegisterNumber(std::string section, std::string name, int min, int max, int step,
                               std::function<int()> get, std::function<void(int)> set) {
  Entry e;
  e.kind = Kind::Number;
  e.section = std::move(section);
  e.name = std::move(name);
  e.min = min;
  e.max = max;
  // A zero or negative step becomes 1, so stepping the value cannot stand still or run backwards.
  e.step = step > 0 ? step : 1;
  e.get_number = std::move(get);
  e.set_number = std::move(set);
  Add(std::move(e));
}

// `min` and `max` keep their default 0 here; the valid range of the index comes from the size of
// `options`.
void DebugMenu::RegisterChoice(std::string section, std::string name,
                               std::vector<std::string> options, std::function<int()> get,
                               std::function<void(int)> set) {
  Entry e;
  e.kind = Kind::Choice;
  e.section = std::move(section);
  e.name = std::move(name);
  e.options = std::move(options);
  e.get_number = std::move(get);
  e.set_number = std::move(set);
  Add(std::move(e));
}

void DebugMenu::RegisterInfo(std::string section, std::string name,
                             std::function<std::string()> text) {
  Entry e;
  e.kind = Kind::Info;
  e.section = std::move(section);
  e.name = std::move(name);
  e.text = std::move(text);
  Add(std::move(e));
}

// This is the live list: registering an entry while iterating over it may invalidate the
// iteration.
const std::vector<DebugMenu::Entry>& DebugMenu::entries() {
  return S().entries;
}

const DebugMenu::Entry* DebugMenu::Find(std::string_view section, std::string_view name) {
  for (const auto& e : S().entries)
    if (e.section == section && e.name == name) return &e;
  return nullptr;
}

int DebugMenu::revision() {
  return S().revision;
}

// Registering does not count as a change; whoever alters a value through an entry calls this.
void DebugMenu::Touch() {
  ++S().revision;
}

std::string DebugMenu::AccessCode() {
  return KRYSettings::settings().debug_menu_code;
}

// Running this again replaces the entries where they stand instead of listing them twice.
void DebugMenu::RegisterFrameworkEntries() {
  RegisterToggle(
      "Debug channels", "All debug channels", [] { return S().all_channels; },
      [](bool on) {
        S().all_channels = on;
        KRYDebugExtensions::SetAllEnabled(on);
      });
  // `t` is captured by value because the callbacks outlive the loop. A new channel needs adding to
  // this list to get its own toggle.
  for (KRYDebug t : {KRYDebug::Game, KRYDebug::ADS, KRYDebug::Audio, KRYDebug::Analytics,
                     KRYDebug::AssetBundles, KRYDebug::SceneLoader, KRYDebug::Localization})
    RegisterToggle(
        "Debug channels", std::string(KRYDebugName(t)),
        [t] { return KRYDebugExtensions::IsEnabled(t); },
        [t](bool on) { KRYDebugExtensions::SetEnabled(t, on); });
  RegisterToggle(
      "Progress", "Unlock progress", [] { return KRYSettings::isUnlockedProgress(); },
      [](bool on) { KRYSettings::SetUnlockedProgress(on); });
  RegisterInfo("Device", "Version", [] {
    return platform::Application::version() + " (framework " + ConstSettings::version + ")";
  });
  RegisterInfo("Device", "Platform", [] {
    switch (platform::Application::platform()) {
      case platform::RuntimePlatform::Android:
        return "Android";
      case platform::RuntimePlatform::IPhonePlayer:
        return "iOS";
      case platform::RuntimePlatform::WindowsPlayer:
        return "Windows";
      case platform::RuntimePlatform::OSXPlayer:
        return "macOS";
      // Leaves the switch for the final return, which also answers for a platform not listed here.
      case platform::RuntimePlatform::LinuxPlayer:
        break;
    }
    return "Linux";
  });
  RegisterInfo("Device", "Screen", [] {
    return std::to_string(platform::Screen::width()) + " x " +
           std::to_string(platform::Screen::height());
  });
  RegisterInfo("Device", "Safe area", [] { return PixelRectText(platform::Screen::safeArea()); });
  // Rebuilt from the store at each call. The line break goes only between pairs, so the text has
  // no trailing empty line.
  RegisterInfo("Stored preferences", "Stored preferences", [] {
    std::string lines;
    for (const auto& [key, value] : platform::Engine::Current().prefs().values()) {
      if (!lines.empty()) lines += '\n';
      lines += key + " = " + ValueText(value);
    }
    return lines.empty() ? std::string("(none)") : lines;
  });
}

}  // namespace framework
