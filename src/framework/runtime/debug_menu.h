#pragma once

#include <functional>
#include <string>
#include <vector>

namespace framework {

// For tools that watch the menu (the headless trace): "tap" on the hidden object (`value`: the
// taps counted in the window), "prompt" when the code is asked, "wrong" and "closed" when the
// prompt goes without opening, "open" when the menu's scene is asked for, "change" with the
// entry's "section/name" and its new value, "leave".
struct DebugMenuEvent {
  std::string_view event;
  std::string entry;
  std::string value;
};
void EmitDebugMenuEvent(std::string_view event, std::string entry = {}, std::string value = {});

// Where subsystems register entries for the hidden diagnostics menu. Each subsystem registers
// its own, from its own folder; the menu (framework/panels) lists them by section in the order
// they came. An entry registered again under the same section and name replaces the old one.
class DebugMenu {
 public:
  enum class Kind { Toggle, Action, Number, Choice, Info };

  struct Entry {
    Kind kind = Kind::Info;
    std::string section;
    std::string name;
    // Toggle
    std::function<bool()> get;
    std::function<void(bool)> set;
    // Action; `confirm`: the first tap only asks, a second one carries it out
    std::function<void()> run;
    bool confirm = false;
    // Number, shown with buttons of one and ten steps; Choice: the option's index
    std::function<int()> get_number;
    std::function<void(int)> set_number;
    int min = 0, max = 0, step = 1;
    std::vector<std::string> options;
    // Info: the lines shown (may hold several, one a line)
    std::function<std::string()> text;
  };

  static void RegisterToggle(std::string section, std::string name, std::function<bool()> get,
                             std::function<void(bool)> set);
  static void RegisterAction(std::string section, std::string name, std::function<void()> run,
                             bool confirm = false);
  static void RegisterNumber(std::string section, std::string name, int min, int max, int step,
                             std::function<int()> get, std::function<void(int)> set);
  static void RegisterChoice(std::string section, std::string name,
                             std::vector<std::string> options, std::function<int()> get,
                             std::function<void(int)> set);
  static void RegisterInfo(std::string section, std::string name,
                           std::function<std::string()> text);

  static const std::vector<Entry>& entries();
  static const Entry* Find(std::string_view section, std::string_view name);
  // Counts every change made through the menu, so a view knows when to refresh.
  static int revision();
  static void Touch();

  // The code that opens the menu, from the settings record; empty: the menu stays shut.
  static std::string AccessCode();

  // The framework's own entries: progress unlock, the debug channels, the stored preferences
  // and the facts about the device.
  static void RegisterFrameworkEntries();
};

}  // namespace framework
