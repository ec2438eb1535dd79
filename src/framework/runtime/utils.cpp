#include "framework/runtime/utils.h"

#include "framework/runtime/catched_exception.h"
#include "platform/core/log.h"

namespace framework {

void Utils::LogException(const std::exception& e, std::string_view prefix) {
  const CatchedException wrapped(prefix, e);
  platform::Log::Exception(wrapped.message(), wrapped.stackTrace());
}

void Utils::LogUnknownException(std::string_view prefix) {
  const CatchedException wrapped(prefix);
  platform::Log::Exception(wrapped.message(), wrapped.stackTrace());
}

}  // namespace framework
