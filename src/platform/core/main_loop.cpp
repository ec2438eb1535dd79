// The main loop on a desktop: a plain loop on this thread; threads are there for background work.
#include "platform/core/main_loop.h"

namespace platform {

bool ThreadsAvailable() {
  return true;
}

bool SystemPacesFrames() {
  return false;
}

void RunMainLoop(std::function<bool()> frame) {
  while (frame()) {
  }
}

// With threads, nothing runs as a frame step.
void AddFrameStep(const void*, std::function<void()>) {}
void RemoveFrameStep(const void*) {}

}  // namespace platform
