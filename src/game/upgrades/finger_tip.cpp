/*
 * Shows, moves and animates a pointing finger that callers reach through Instance(). Each call
 * resolves its handle first, so without the object a setter does nothing and a getter answers with
 * the zero vector or false.
 */
#include "game/upgrades/finger_tip.h"

#include "game/frame/scene_instance.h"
#include "platform/motion/skeleton_animation.h"
#include "platform/motion/skeleton_animation_state.h"

namespace game {

FingerTip* FingerTip::Instance() {
  return LiveInstance<FingerTip>();
}

void FingerTip::Fields(platform::FieldVisitor& f) {
  f.Field("finger", finger);
  f.Field("fingerSkeleton", fingerSkeleton);
}

void FingerTip::Awake() {
  RegisterInstanceUnlessLive(this);
  // Runs whether or not this component became the registered instance, so its finger starts hidden
  // either way.
  if (auto* go = finger.Get()) go->SetActive(false);
}

void FingerTip::OnDestroy() {
  UnregisterInstance(this);
}

platform::Vec3 FingerTip::Position() const {
  const auto* go = finger.Get();
  return go ? go->transform().position() : platform::Vec3{};
}

void FingerTip::Position(platform::Vec3 world) {
  if (auto* go = finger.Get()) go->transform().SetPosition(world);
}

bool FingerTip::FingerActive() const {
  const auto* go = finger.Get();
  return go && go->activeSelf();
}

void FingerTip::FingerActive(bool active) {
  if (auto* go = finger.Get()) go->SetActive(active);
}

// Goes on track 0 and loops, so the gesture repeats until another animation is set.
void FingerTip::ChangeAniamtion(const std::string& name) {
  if (auto* skeleton = fingerSkeleton.Get())
    if (auto* state = skeleton->state()) state->SetAnimation(0, name, true);
}

}  // namespace game
