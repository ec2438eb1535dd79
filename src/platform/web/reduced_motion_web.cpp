// In a browser the user's wish for less motion is the page's prefers-reduced-motion.
#include <emscripten.h>

#include "platform/core/reduced_motion.h"

// 1: reduce, 0: no preference, -1: the page cannot tell.
EM_JS(int, rc_page_prefers_reduced_motion, (), {
  if (typeof matchMedia != 'function') return -1;
  if (matchMedia('(prefers-reduced-motion: reduce)').matches) return 1;
  return matchMedia('(prefers-reduced-motion: no-preference)').matches ? 0 : -1;
});

namespace platform {

std::optional<bool> SystemPrefersReducedMotion() {
  const int answer = rc_page_prefers_reduced_motion();
  if (answer < 0) return std::nullopt;
  return answer == 1;
}

// A media query answers at once: nothing to ask ahead.
std::function<std::optional<bool>()> AskReducedMotionAhead() {
  return SystemPrefersReducedMotion;
}

}  // namespace platform
