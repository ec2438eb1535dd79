#include "framework/runtime/safe_event.h"

#include "framework/runtime/utils.h"
#include "platform/core/log.h"

namespace framework {

void LogSafeEventFailure(const std::exception* e, bool removing) {
  if (e) {
    Utils::LogException(*e, "SafeEvent");
    return;
  }
  // A throw of something that is not an exception carries no message of its own.
  platform::Log::Info(std::string(removing ? "SafeEvent remove with TargetInvocationException: "
                                           : "SafeEvent TargetInvocationException: ") +
                      "unknown exception");
}

}  // namespace framework
