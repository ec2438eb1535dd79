#pragma once

namespace platform {

// Registers the motion component types (particles, animators, ...) for scene files.
void RegisterMotionComponents();

}  // namespace platform
