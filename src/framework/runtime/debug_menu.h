#pragma once

#include <functional>
#include <string>
#include <vector>

namespace framework {

// Where subsystems register entries for the hidden diagnostics menu. The menu itself is not
// built yet; the entries are kept so it can list them when it is.
class DebugMenu {
 public:
  struct Toggle {
    std::string name;
    std::function<bool()> get;
    std::function<void(bool)> set;
  };
  static void RegisterToggle(std::string name, std::function<bool()> get,
                             std::function<void(bool)> set);
  static const std::vector<Toggle>& toggles();
  // The framework's own entries: progress unlock and all debug channels.
  static void RegisterFrameworkEntries();
};

}  // namespace framework
