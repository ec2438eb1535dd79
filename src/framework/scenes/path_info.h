#pragma once

#include <string>

#include "platform/core/scene_file.h"

namespace framework {

// Where a piece of downloadable content lives: a root plus a per-file postfix.
struct PathInfo {
  std::string prefix;
  std::string postfix;

  PathInfo() = default;
  PathInfo(std::string prefix_, std::string postfix_)
      : prefix(std::move(prefix_)), postfix(std::move(postfix_)) {}

  void Fields(platform::FieldVisitor& f) {
    f.Field("prefix", prefix);
    f.Field("postfix", postfix);
  }
  friend bool operator==(const PathInfo&, const PathInfo&) = default;
};

}  // namespace framework
