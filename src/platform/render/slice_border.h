#pragma once

#include "platform/core/scene_file.h"

namespace platform {

// The frame of a nine-slice picture: how far in from each edge its corners reach, in the
// art's own pixels (an SVG's width/height units, a PNG's pixels). Corners keep their size,
// edges stretch along their length only, the centre both ways. In files:
// {"left": 64, "bottom": 64, "right": 64, "top": 64}.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
  friend bool operator==(const SliceBorder&, const SliceBorder&) = default;
  void Fields(FieldVisitor& f);
};

}  // namespace platform
