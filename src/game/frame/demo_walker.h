#pragma once

#include <vector>

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/motion/tween.h"

namespace game {

// The demo's moving parts until the real screens exist: a little animal that walks back and
// forth along a curved path (facing the way it goes) and a sign that bounces.
class DemoWalker : public platform::Component {
  RC_COMPONENT(DemoWalker)
 public:
  std::vector<platform::Vec3> path;  // world points after the start position
  float seconds = 6.f;               // one way
  platform::Handle<platform::GameObject> bouncer;
  float bounceHeight = 0.25f;

  void Fields(platform::FieldVisitor& f) override;

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  platform::Tween walk_;
  platform::Tween bounce_;
  float last_x_ = 0;
};

}  // namespace game
