#include "framework/runtime/editor_bridge.h"

namespace framework {

platform::RuntimePlatform EditorBridge::GetTargetPlatform() {
  return platform::Application::platform();
}

// One identifier serves every platform.
std::string EditorBridge::GetApplicationBundle(platform::RuntimePlatform /*platform*/) {
  return platform::Application::identifier();
}

}  // namespace framework
