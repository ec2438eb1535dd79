#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

// An argument of a static Java call.
using JavaArg = std::variant<int64_t, std::vector<int64_t>, std::string, bool, double>;

// A Java class reached through the Android bridge. Calls may throw when the method is missing
// or the Java side fails.
class JavaClass {
 public:
  virtual ~JavaClass() = default;
  virtual void CallStatic(std::string_view method, std::span<const JavaArg> args) = 0;
};

// Static calls on Java classes. The Android build installs a finder; everywhere else there is
// none and every class is missing.
class AndroidBridge {
 public:
  using Finder = std::function<std::shared_ptr<JavaClass>(std::string_view class_name)>;

  static void SetClassFinder(Finder finder) { State().finder = std::move(finder); }
  // Null when the class does not exist or there is no bridge. May throw like a Java lookup.
  static std::shared_ptr<JavaClass> FindClass(std::string_view class_name) {
    const Finder& f = State().finder;
    return f ? f(class_name) : nullptr;
  }

 private:
  struct BridgeState {
    Finder finder;
  };
  static BridgeState& State() { return Statics<BridgeState>(); }
};

}  // namespace platform
