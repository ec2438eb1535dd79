// The readers log through the debug channels, which need a whole engine context. The fuzzers
// only care about what the readers return, so the log goes nowhere.
#include "framework/runtime/kry_debug.h"

namespace framework {

void KRYDebugExtensions::Log(KRYDebug, std::string_view) {}
void KRYDebugExtensions::Warning(KRYDebug, std::string_view) {}
void KRYDebugExtensions::Error(KRYDebug, std::string_view) {}
void KRYDebugExtensions::Exception(KRYDebug, std::string_view, const std::exception&) {}
bool KRYDebugExtensions::IsEnabled(KRYDebug) {
  return false;
}
void KRYDebugExtensions::LogTyped(KRYDebug, const std::type_info&, std::string_view) {}

}  // namespace framework
