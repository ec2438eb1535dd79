#include "framework/runtime/awake_static.h"

#include "platform/core/engine.h"

namespace framework {

namespace {
struct AwakeState {
  bool enabled = true;  // until the settings record is loaded
};
}  // namespace

bool AwakeStatic::enabled() {
  return platform::Statics<AwakeState>().enabled;
}
void AwakeStatic::SetEnabled(bool enabled) {
  platform::Statics<AwakeState>().enabled = enabled;
}
void AwakeStatic::Done() {
  if (!enabled()) throw SkipAwakeStatic();
}

}  // namespace framework
