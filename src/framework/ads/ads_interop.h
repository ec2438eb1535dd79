#pragma once

#include "framework/runtime/safe_event.h"

namespace framework {

// What the rest of the framework may ask of the advertising layer. While a full-screen ad is
// on screen the ad owns the pause, so application events must not touch it.
class AdsInterop {
 public:
  static bool isFullscreenAdVisible();
  // Always raises OnFullscreenAdVisibilityChanged, even without a change: a transition waiting
  // for an ad to close listens for the "not visible" report that follows every show request.
  static void SetFullscreenAdVisible(bool visible);
  static SafeEvent<void(bool)>& OnFullscreenAdVisibilityChanged();

  // Advertisements play without sound (the audio layer follows the master volume).
  static bool muteSounds();
  // Only a change is taken, then raised.
  static void SetMuteSounds(bool mute);
  static SafeEvent<void(bool)>& OnMuteSoundsChanged();
};

}  // namespace framework
