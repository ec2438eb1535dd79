#pragma once

#include <string>

#include "framework/runtime/agent_object.h"
#include "platform/core/routine.h"
#include "platform/core/scene_file.h"
#include "platform/ui/text.h"

namespace framework {

// One line of text on the service canvas, such as a download's progress.
class ServiceMessage : public AgentObject<ServiceMessage> {
  RC_COMPONENT(ServiceMessage)
 public:
  static constexpr const char* kTemplate = "ServiceMessage";

  platform::Handle<platform::Text> message;
  bool is_empty_prefab = false;

  void Fields(platform::FieldVisitor& f) override;

  static ServiceMessage* Show(const std::string& message, float duration = 0);
  static void Hide(float delay = 0);

  // Anchors 0 to 8, row by row from the upper left.
  ServiceMessage* SetPosition(int anchor);
  ServiceMessage* SetAlligment(int anchor);
  ServiceMessage* SetMessage(const std::string& text);

 private:
  void CancelTimedHide();
  platform::RoutineHandle hide_call_;
};

}  // namespace framework
