#pragma once

#include <stdexcept>

namespace framework {

// Thrown by AwakeStatic::Done when static start-up hooks are switched off in the settings.
class SkipAwakeStatic : public std::runtime_error {
 public:
  SkipAwakeStatic() : std::runtime_error("by KRY Settings.") {}
};

// The gate of the framework's static start-up hooks; each hook begins with Done(its type).
class AwakeStatic {
 public:
  static bool enabled();
  static void SetEnabled(bool enabled);
  // Returns when hooks are enabled; otherwise throws SkipAwakeStatic, abandoning the hook.
  template <class Target>
  static void Done(const Target*) {
    Done();
  }
  static void Done();
};

}  // namespace framework
