/*
 * Registers three component types, the particle emitter, the animator and the skeleton animation,
 * with the component registry, by an explicit call.
 */
#include "platform/motion/motion_components.h"

#include "platform/core/scene_file.h"
#include "platform/motion/animator.h"
#include "platform/motion/particles.h"
#include "platform/motion/skeleton_animation.h"

namespace platform {

void RegisterMotionComponents() {
  ComponentRegistry::Register<ParticleEmitter>();
  ComponentRegistry::Register<Animator>();
  ComponentRegistry::Register<SkeletonAnimation>();
}

}  // namespace platform
