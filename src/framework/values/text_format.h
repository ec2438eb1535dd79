/*
 * Numbers the text formats and names each number; a new value needs a row in the name table too.
 */
#pragma once

#include <cstdint>
#include <span>

#include "platform/core/scene_file.h"

namespace framework {

enum class TextFormat : uint8_t {
  none = 0,
  JsonSingleRoot = 1,
  XmlSingleRoot = 2,
  Obsolete = 3,
  JsonSeveralRoot = 4,
  XmlSeveralRoot = 5,
};

inline std::span<const platform::EnumName> EnumNames(TextFormat) {
  // Static, so the returned span stays valid.
  static constexpr platform::EnumName kNames[] = {
      {0, "none"},     {1, "JsonSingleRoot"},  {2, "XmlSingleRoot"},
      {3, "Obsolete"}, {4, "JsonSeveralRoot"}, {5, "XmlSeveralRoot"}};
  return kNames;
}

}  // namespace framework
