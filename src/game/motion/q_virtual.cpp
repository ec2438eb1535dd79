/*
 * Starts tweens through the platform's builders and keeps a handle to each in one shared list, so
 * that those still running can be stopped together. The four wrappers build a tween and pass it
 * through AddToQueue, which drops finished entries, stores the new one and hands the same tween
 * back for the caller to chain settings on. KillTween leaves its entry in the list until a later
 * AddToQueue prunes it.
 */
#include "game/motion/q_virtual.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/motion/tween_builders.h"

namespace game {

namespace {
struct QueueState {
  std::vector<platform::Tween> TweenQueue;
};
std::vector<platform::Tween>& Queue() {
  return platform::Statics<QueueState>().TweenQueue;
}
}  // namespace

platform::Tween QVirtual::AddToQueue(platform::Tween tween) {
  auto& q = Queue();
  // Finished tweens are dropped here, so the registry stays as small as what is running.
  std::erase_if(q, [](const platform::Tween& t) { return !t.IsActive(); });
  // A tween handed in twice is stored once and a finished one is not stored, yet either is still
  // returned to the caller.
  if (tween.IsActive() && std::find(q.begin(), q.end(), tween) == q.end()) q.push_back(tween);
  return tween;
}

platform::Tween QVirtual::DelayedCall(float delay, std::function<void()> callback,
                                      bool ignoreTimeScale) {
  return AddToQueue(platform::Tweens::DelayedCall(delay, std::move(callback), ignoreTimeScale));
}

platform::Tween QVirtual::DoPath(platform::Transform& target, std::vector<platform::Vec3> path,
                                 float duration, platform::PathType pathType,
                                 platform::PathMode pathMode, int resolution) {
  return AddToQueue(
      platform::DoPath(target, std::move(path), duration, pathType, pathMode, resolution));
}

platform::Tween QVirtual::DoMove(platform::Transform& target, platform::Vec3 endValue,
                                 float duration, bool snapping) {
  return AddToQueue(platform::DoMove(target, endValue, duration, snapping));
}

platform::Tween QVirtual::DoLocalMoveX(platform::Transform& target, float endValue, float duration,
                                       bool snapping) {
  return AddToQueue(platform::DoLocalMoveX(target, endValue, duration, snapping));
}

void QVirtual::KillTween(platform::Tween tween, bool complete) {
  if (tween.IsActive()) tween.Kill(complete);
}

void QVirtual::KillAll() {
  auto& q = Queue();
  for (platform::Tween& t : q)
    if (t.IsActive()) t.Kill(false);
  q.clear();
}

int QVirtual::ActiveCount() {
  // Counts rather than taking the list's size, because finished tweens stay listed until the next
  // AddToQueue.
  return static_cast<int>(std::count_if(Queue().begin(), Queue().end(),
                                        [](const platform::Tween& t) { return t.IsActive(); }));
}

}  // namespace game
