// The main loop in a browser: the page's animation frames call the frame, and the browser
// paces them to the display, so nothing here sleeps. Without shared memory there are no
// threads, and the work that would run on one runs as a step before each frame.
#include <emscripten.h>
#include <emscripten/stack.h>

#include <deque>
#include <utility>

#include "platform/core/main_loop.h"

namespace platform {

namespace {

// A deque: a step that adds another does not move the one running. Removed steps are only
// marked (no owner) while the steps run, and dropped after them.
struct Steps {
  std::deque<std::pair<const void*, std::function<void()>>> list;
  bool running = false;
};
Steps& TheSteps() {
  static Steps steps;
  return steps;
}

std::function<bool()>& TheFrame() {
  static std::function<bool()> frame;
  return frame;
}

void OnAnimationFrame() {
  Steps& steps = TheSteps();
  steps.running = true;
  for (size_t i = 0; i < steps.list.size(); ++i)
    if (steps.list[i].first) steps.list[i].second();
  steps.running = false;
  std::erase_if(steps.list, [](const auto& s) { return s.first == nullptr; });
  if (!TheFrame()()) {
    emscripten_cancel_main_loop();
    TheFrame() = nullptr;
  }
  // The page ends its loading screen at the first frame drawn (page/page.js).
  EM_ASM({
    if (Module.rcFrame) Module.rcFrame();
  });
}

}  // namespace

bool ThreadsAvailable() {
  return false;
}

bool SystemPacesFrames() {
  return true;
}

void RunMainLoop(std::function<bool()> frame) {
  TheFrame() = std::move(frame);
  // The frame uses what the callers hold on the stack, and leaving main() to the browser
  // unwinds it: every exception-handling frame on the way resets the stack pointer to where it
  // was. main_loop.js moves it back here as soon as main() is left, before anything else
  // runs, so what lies above stays untouched for as long as the page lives.
  EM_ASM({ Module.rcLoopStack = $0; }, emscripten_stack_get_current());
  // 0: at the browser's animation frames.
  emscripten_set_main_loop(&OnAnimationFrame, 0, /*simulate_infinite_loop=*/1);
}

void AddFrameStep(const void* owner, std::function<void()> step) {
  TheSteps().list.emplace_back(owner, std::move(step));
}

void RemoveFrameStep(const void* owner) {
  Steps& steps = TheSteps();
  for (auto& s : steps.list)
    if (s.first == owner) s.first = nullptr;
  if (!steps.running) std::erase_if(steps.list, [](const auto& s) { return s.first == nullptr; });
}

}  // namespace platform
