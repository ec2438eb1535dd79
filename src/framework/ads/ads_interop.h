#pragma once

#include "framework/runtime/safe_event.h"

namespace framework {

// What the rest of the framework may ask of the advertising layer. While a full-screen ad is
// on screen the ad owns the pause, so application events must not touch it.
class AdsInterop {
 public:
  static bool IsFullScreenVisible();
  static void SetFullScreenVisible(bool visible);
  // Raised when the full-screen visibility changes.
  static SafeEvent<void(bool)>& OnFullScreenVisible();
};

}  // namespace framework
