#pragma once

#include <memory>
#include <string>

#include "platform/motion/skeleton_data.h"

namespace platform::test {

// Three bones in a chain and one slot, with animations whose values are easy to work out:
// "lin"/"step" turn the child 0 -> 90 over 1 s, "A" holds it at 40, "B" at 80, "once" at 10
// (1 s long), "blink" swaps the slot's attachment at 0.5 s.
inline constexpr const char* kChainJson = R"({
  "bones": [
    {"name": "root"},
    {"name": "parent", "parent": "root", "x": 1, "rotation": 90, "scaleX": 2, "scaleY": 2},
    {"name": "child", "parent": "parent", "x": 1}
  ],
  "slots": [{"name": "s", "bone": "child", "attachment": "a", "color": "ff0000ff"}],
  "skins": [{"name": "default", "attachments": {"s": {
    "a": {"path": "art/a", "width": 2, "height": 1},
    "b": {"path": "art/b"}
  }}}],
  "animations": {
    "lin": {"bones": {"child": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "step": {"bones": {"child": {"rotate": [
      {"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}]}}},
    "move": {"bones": {"child": {"translate": [{"time": 0, "x": 0, "y": 0},
                                               {"time": 2, "x": 2, "y": 4}]}}},
    "A": {"bones": {"child": {"rotate": [{"time": 0, "angle": 40}, {"time": 1, "angle": 40}]}}},
    "B": {"bones": {"child": {"rotate": [{"time": 0, "angle": 80}, {"time": 1, "angle": 80}]}}},
    "once": {"bones": {"child": {"rotate": [{"time": 0, "angle": 10}, {"time": 1, "angle": 10}]}}},
    "blink": {"slots": {"s": {
      "attachment": [{"time": 0, "name": "a"}, {"time": 0.5, "name": "b"}],
      "color": [{"time": 0, "color": "ff0000ff"}, {"time": 1, "color": "0000ffff"}]}}}
  }
})";

inline std::shared_ptr<SkeletonData> ChainData() {
  return SkeletonData::Parse(kChainJson, "chain");
}

}  // namespace platform::test
