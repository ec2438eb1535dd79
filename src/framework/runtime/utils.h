#pragma once

#include <exception>
#include <string_view>

namespace framework {

// Small shared tools of the framework.
class Utils {
 public:
  // The standard way to report a caught exception and continue: an exception entry in the log
  // that reads prefix + " " + type name + " - " + message.
  static void LogException(const std::exception& e, std::string_view prefix = "");
  // For a caught value that is not a std::exception.
  static void LogUnknownException(std::string_view prefix = "");
};

}  // namespace framework
