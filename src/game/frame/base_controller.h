#pragma once

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/core/scene_file.h"

namespace game {

// Base of every screen controller: Init before the first frame, Process every frame, Release for
// the screen's clean-up. Which of them a controller's Start and Update call is the controller's.
class BaseController : public platform::Component {
 public:
  platform::Handle<platform::GameObject> self;  // the screen's root object

  virtual void Init() {}
  virtual void Process() {}
  virtual void Release() {}
  void Fields(platform::FieldVisitor& f) override { f.Field("self", self); }
};

}  // namespace game
