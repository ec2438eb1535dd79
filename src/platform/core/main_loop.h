#pragma once

#include <functional>

namespace platform {

// Whether the program may start threads. A browser page without cross-origin isolation has
// no shared memory and so no threads: there, work that would run on a thread of its own runs
// as a frame step instead.
bool ThreadsAvailable();
// Whether the system calls the frames at the display's pace itself (a browser's animation
// frames), so the loop must not wait between them.
bool SystemPacesFrames();
// Calls `frame` until it returns false. On a desktop a plain loop; in a browser it hands the
// frames to the page's animation loop and does not return (the caller's stack stays in place).
void RunMainLoop(std::function<bool()> frame);
// Steps run before each frame of RunMainLoop where there are no threads, by owner.
void AddFrameStep(const void* owner, std::function<void()> step);
void RemoveFrameStep(const void* owner);

}  // namespace platform
