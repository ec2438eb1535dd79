/*
 * Sets two endless back-and-forth tweens going, one along the path and one on the bouncer, and
 * turns the walker to match its motion. Start launches them and records the x position that
 * LateUpdate compares with each frame.
 */
#include "game/frame/demo_walker.h"

#include <cmath>

#include "platform/core/scene_file.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/motion/skeleton_animation_state.h"
#include "platform/motion/tween_builders.h"

namespace game {

void DemoWalker::Fields(platform::FieldVisitor& f) {
  f.Field("path", path);
  f.Field("seconds", seconds);
  f.Field("bouncer", bouncer);
  f.Field("bounceHeight", bounceHeight);
}

void DemoWalker::Start() {
  if (auto* skeleton = gameObject()->GetComponent<platform::SkeletonAnimation>())
    if (platform::AnimationState* state = skeleton->state()) state->SetAnimation(0, "walk", true);
  last_x_ = transform().position().x;
  if (!path.empty()) {
    walk_ = platform::DoPath(transform(), path, seconds, platform::PathType::CatmullRom,
                             platform::PathMode::Sidescroller2D, 10)
                .SetEase(platform::Ease::InOutSine)
                .SetLoops(-1, platform::LoopType::Yoyo);
  }
  if (platform::GameObject* b = bouncer.Get()) {
    // The bounce runs between the bouncer's local height at start and bounceHeight above it.
    const float y = b->transform().localPosition().y;
    bounce_ = platform::DoLocalMoveY(b->transform(), y + bounceHeight, 0.45f)
                  .SetEase(platform::Ease::OutQuad)
                  .SetLoops(-1, platform::LoopType::Yoyo);
  }
}

void DemoWalker::LateUpdate() {
  // Face the way it is going: mirror by the sign of the x scale.
  const float x = transform().position().x;
  const float dx = x - last_x_;
  last_x_ = x;
  // Tiny or purely vertical steps keep the current facing, so the sprite does not flicker at the
  // turning points.
  if (std::fabs(dx) < 1e-4f) return;
  platform::Vec3 s = transform().localScale();
  const float facing = dx > 0 ? 1.f : -1.f;
  // A negative product means scale and direction disagree: scale -2 while moving right gives -2,
  // so x becomes 2 and the size is kept.
  if (s.x * facing < 0) {
    s.x = -s.x;
    transform().SetLocalScale(s);
  }
}

}  // namespace game
