#pragma once

#include <chrono>
#include <cstddef>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/runtime/catched_exception.h"
#include "platform/core/application.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene_file.h"

namespace framework {

// Small shared tools of the framework.
class Utils {
 public:
  // The standard way to report a caught exception and continue: an exception entry in the log
  // that reads prefix + " " + type name + " - " + message.
  static void LogException(const std::exception& e, std::string_view prefix = "");
  // For a caught value that is not a std::exception.
  static void LogUnknownException(std::string_view prefix = "");

  static bool isEditor();
  static platform::RuntimePlatform GetTargetPlatform();
  static std::string GetApplicationBundle(platform::RuntimePlatform platform);

  // Byte-wise, ASCII letters ignoring case.
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

  // ---- Enumerations (types that declare EnumNames next to them)

  // The member named `value`, ignoring case; `defaultValue` for anything else.
  template <class T>
  static T ToEnum(std::string_view value, T defaultValue) {
    static_assert(platform::HasEnumNames<T>, "ToEnum needs EnumNames for the type");
    if (value.empty()) return defaultValue;
    for (const platform::EnumName& n : EnumNames(T{}))
      if (EqualsIgnoreCase(n.name, value)) return static_cast<T>(n.value);
    return defaultValue;
  }
  // The member's name, or its number when it has none.
  template <class T>
  static std::string EnumName(T value) {
    static_assert(platform::HasEnumNames<T>, "EnumName needs EnumNames for the type");
    for (const platform::EnumName& n : EnumNames(value))
      if (n.value == static_cast<int>(value)) return n.name;
    return std::to_string(static_cast<long long>(value));
  }
  template <class Set, class T>
  static void Add(Set& set, T enumValue) {
    set.insert(EnumName(enumValue));
  }
  template <class T>
  static T GetRandomEnum() {
    static_assert(platform::HasEnumNames<T>, "GetRandomEnum needs EnumNames for the type");
    const auto names = EnumNames(T{});
    if (names.empty()) return T{};
    return static_cast<T>(names[platform::Random::Range(0, static_cast<int>(names.size()))].value);
  }

  // ---- Text of collections

  // "Length = " + count, then "index:\telement" per line.
  template <class List>
  static std::string ConvertToString(const List& list) {
    std::string out = "Length = " + std::to_string(list.size()) + "\n";
    if constexpr (requires { typename List::mapped_type; }) {
      for (const auto& [key, value] : list)
        out += ToText(key) + ":\t" + ToText(value) + "\n";
    } else {
      size_t i = 0;
      for (const auto& e : list)
        out += std::to_string(i++) + ":\t" + ToText(e) + "\n";
    }
    return out;
  }
  // "index:\telement" per line, without a header.
  template <class Collection>
  static std::string EnumerableToString(const Collection& collection) {
    std::string out;
    size_t i = 0;
    for (const auto& e : collection)
      out += std::to_string(i++) + ":\t" + ToText(e) + "\n";
    return out;
  }

  // ---- Time stamps in stored preferences (the .NET binary date-time form, local kind)

  // Stores now under `prefKey` and asks for a preference save on the next frame.
  static void SetCurrentTimeToPref(std::string_view prefKey);
  static bool HasTimePassed(std::string_view prefKey, double days, bool defVal = true);
  // `defVal` when nothing readable is stored; otherwise whether now is past stored + delay.
  static bool HasTimePassed(std::string_view prefKey, std::chrono::system_clock::duration delay,
                            bool defVal = true);
  // The stored form of a moment: UTC ticks of 100 ns since 0001-01-01, top bit set (local).
  static int64_t ToBinaryTime(std::chrono::system_clock::time_point moment);
  // False when `binary` is no valid moment.
  static bool FromBinaryTime(int64_t binary, std::chrono::system_clock::time_point* moment);

  // ---- Smooth values

  // Units per second to cover the distance in `duration`; 0 for a zero duration.
  static float CalcMultiplier(float current, float target, float duration);
  static float CalcMultiplier(platform::Vec3 current, platform::Vec3 target, float duration);

  // ---- Lists and random picks (integer ranges exclude the upper bound)

  // Shuffles a copy (default) or the collection itself; returns the shuffled collection.
  template <class C>
  static C Shuffle(C& collection, bool create_copy = true) {
    if (!create_copy) {
      ShuffleThis(collection);
      return collection;
    }
    C copy = collection;
    ShuffleThis(copy);
    return copy;
  }
  template <class C>
  static void ShuffleThis(C& list) {
    const int count = static_cast<int>(list.size());
    if (count < 2) return;
    for (int n = count; n >= 1; --n) {
      const int j = platform::Random::Range(0, n);
      using std::swap;
      swap(list[n - 1], list[j]);
    }
  }
  template <class T>
  static std::vector<T> CopyAndAddToEnd(const std::vector<T>& array, T element) {
    std::vector<T> out;
    out.reserve(array.size() + 1);
    out.insert(out.end(), array.begin(), array.end());
    out.push_back(std::move(element));
    return out;
  }
  // A plain copy when `index` is outside the array.
  template <class T>
  static std::vector<T> CopyAndRemoveAt(const std::vector<T>& array, int index) {
    std::vector<T> out = array;
    if (index >= 0 && index < static_cast<int>(out.size())) out.erase(out.begin() + index);
    return out;
  }
  template <class T>
  static std::vector<T> CopyList(const std::vector<T>& list) {
    return list;
  }
  template <class T>
  static std::vector<T> CopyArray(const std::vector<T>& array) {
    return array;
  }

  // Throw ArgumentException("Get Random Element from empty list") for an empty list.
  template <class T>
  static const T& GetRandomElement(const std::vector<T>& list) {
    CheckNotEmpty(list.size());
    return list[platform::Random::Range(0, static_cast<int>(list.size()))];
  }
  // Starts at a random index and scans forward cyclically for the first match; the start index
  // when nothing matches.
  template <class T, class Pred>
  static int GetRandomIndex(const std::vector<T>& list, Pred predicate) {
    CheckNotEmpty(list.size());
    const int count = static_cast<int>(list.size());
    const int start = platform::Random::Range(0, count);
    for (int k = 0; k < count; ++k) {
      const int i = (start + k) % count;
      if (predicate(list[i])) return i;
    }
    return start;
  }
  template <class T, class Pred>
  static const T& GetRandomElement(const std::vector<T>& list, Pred predicate) {
    return list[GetRandomIndex(list, std::move(predicate))];
  }
  // Over the children of `container`, from a random one cyclically: the first non-empty
  // result of `convert`, or an empty one.
  template <class Convert>
  static auto GetRandomElement(platform::GameObject* container, Convert convert)
      -> decltype(convert(container)) {
    if (!container) return {};
    const auto& children = container->children();
    const int count = static_cast<int>(children.size());
    if (count == 0) return {};
    const int start = platform::Random::Range(0, count);
    for (int k = 0; k < count; ++k)
      if (auto result = convert(children[(start + k) % count])) return result;
    return {};
  }

 private:
  static void CheckNotEmpty(size_t count);

  template <class V>
  static std::string ToText(const V& v) {
    if constexpr (std::is_convertible_v<const V&, std::string_view>) {
      return std::string(std::string_view(v));
    } else if constexpr (std::is_same_v<V, bool>) {
      return v ? "True" : "False";
    } else if constexpr (std::is_enum_v<V>) {
      if constexpr (platform::HasEnumNames<V>)
        return EnumName(v);
      else
        return std::to_string(static_cast<long long>(v));
    } else {
      std::ostringstream s;
      s << v;
      return s.str();
    }
  }
};

}  // namespace framework
