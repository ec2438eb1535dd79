#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace framework {

// A global key/value buffer for handing values between unrelated parts of the program. The
// table exists only while it holds entries.
class BufferManager {
 public:
  using Table = std::unordered_map<std::string, std::any>;

  static void SetVar(std::string_view key, std::any value);
  // Text literals are kept as std::string, so GetVar<std::string> finds them.
  static void SetVar(std::string_view key, const char* value) {
    SetVar(key, std::any(std::string(value ? value : "")));
  }
  // `defVar` when there is no such key or its value is not a T.
  template <class T>
  static T GetVar(std::string_view key, T defVar = T{}) {
    const std::any* value = Find(key);
    if (!value) return defVar;
    if (const T* held = std::any_cast<T>(value)) return *held;
    return defVar;
  }
  static void RemoveVar(std::string_view key);
  // Whether the table exists at the moment.
  static bool HasBuffer();

 private:
  static const std::any* Find(std::string_view key);
};

}  // namespace framework
