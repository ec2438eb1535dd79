/*
 * Declares a component that reaches a finger object and its skeleton through two handles, both
 * listed in Fields(). Visibility and position act on the object, animation on the skeleton, so
 * either handle may be empty without affecting the other's calls.
 */
#pragma once

#include <string>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace platform {
class SkeletonAnimation;
}

namespace game {

// The animated pointing finger the hints of every screen share.
class FingerTip : public platform::Component {
  RC_COMPONENT(FingerTip)
 public:
  static FingerTip* Instance();

  platform::Handle<platform::GameObject> finger;  // hidden at start
  platform::Handle<platform::SkeletonAnimation> fingerSkeleton;

  platform::Vec3 Position() const;
  // World coordinates, not relative to the finger's parent.
  void Position(platform::Vec3 world);
  bool FingerActive() const;
  void FingerActive(bool active);
  void ChangeAniamtion(const std::string& name);

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
