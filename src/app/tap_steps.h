#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace platform {
class GameObject;
}

namespace app {

// Runs one frame; false once the run has ended.
using FrameRunner = std::function<bool()>;

// The object at "Root/Child/Grandchild": the root is looked up in the active scene, then among
// the objects kept across loads. Inactive objects count. Null when there is none.
platform::GameObject* FindByPath(std::string_view path);

// Where a tap on `go` lands, in screen pixels: the centre of its 2D collider (through the
// camera GetScreen finds), else the centre of its UI rectangle. False with `error` set when it
// has neither, or the point cannot be worked out.
bool TapPoint(platform::GameObject& go, platform::Vec2& screen, std::string& error);

// A press and a release at `screen`, each followed by a frame, through the same input queue
// the window feeds.
void Tap(platform::Vec2 screen, const FrameRunner& frame);

// The script steps {"tap": "Object/Path"} and {"tap_at": [x, y], "space": "world"|"screen"}.
// An empty result means done; otherwise it says why the step could not be carried out.
std::string RunTapStep(const nlohmann::ordered_json& value, const FrameRunner& frame);
std::string RunTapAtStep(const nlohmann::ordered_json& value, const nlohmann::ordered_json& step,
                         const FrameRunner& frame);

}  // namespace app
