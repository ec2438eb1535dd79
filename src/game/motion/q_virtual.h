#pragma once

#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/motion/tween.h"
#include "platform/motion/tween_path.h"

namespace platform {
class Transform;
}

namespace game {

// A registry of scheduled tweens, so they can be killed together.
class QVirtual {
 public:
  static platform::Tween DelayedCall(float delay, std::function<void()> callback,
                                     bool ignoreTimeScale = true);
  static platform::Tween DoPath(platform::Transform& target, std::vector<platform::Vec3> path,
                                float duration,
                                platform::PathType pathType = platform::PathType::Linear,
                                platform::PathMode pathMode = platform::PathMode::Full3D,
                                int resolution = 10);
  static platform::Tween DoMove(platform::Transform& target, platform::Vec3 endValue,
                                float duration, bool snapping = false);
  static platform::Tween DoLocalMoveX(platform::Transform& target, float endValue, float duration,
                                      bool snapping = false);
  static platform::Tween AddToQueue(platform::Tween tween);
  // Ignores tweens that are gone or no longer active.
  static void KillTween(platform::Tween tween, bool complete = false);
  static void KillAll();
  // The registered tweens that are still active.
  static int ActiveCount();
};

}  // namespace game
