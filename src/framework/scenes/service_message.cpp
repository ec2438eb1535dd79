/*
 * Shows one line of text in a single shared agent and hides it on request or after a time. At most
 * one timed hide is kept in hide_call_, and a new Show or Hide cancels it first.
 */
#include "framework/scenes/service_message.h"

#include "framework/runtime/delayed_call_handler.h"
#include "framework/runtime/service_container.h"
#include "platform/ui/rect_transform.h"

namespace framework {

void ServiceMessage::Fields(platform::FieldVisitor& f) {
  f.Field("message", message);
}

ServiceMessage* ServiceMessage::Show(const std::string& text, float duration) {
  // Without the template a bare component stands in, flagged is_empty_prefab, so callers still get
  // an agent to chain on and each setter returns without effect.
  if (!Instance() && !CheckUIAgent(kTemplate)) {
    ServiceContainer::AddComponent<ServiceMessage>()->is_empty_prefab = true;
  }
  ServiceMessage* agent = Instance();
  if (!agent || agent->is_empty_prefab) return agent;
  agent->gameObject()->SetActive(true);
  agent->SetMessage(text);
  // A timer left from an earlier message would otherwise hide this one early; with duration 0 the
  // text stays until Hide.
  agent->CancelTimedHide();
  if (duration > 0) {
    platform::Handle<ServiceMessage> self = agent;
    agent->hide_call_ = DelayedCallHandler::DelayedCallScaled(
        [self] {
          if (self) self->gameObject()->SetActive(false);
        },
        duration, true);
  }
  return agent;
}

void ServiceMessage::Hide(float delay) {
  ServiceMessage* agent = Instance();
  if (!agent || agent->is_empty_prefab) return;
  agent->CancelTimedHide();
  if (delay > 0) {
    platform::Handle<ServiceMessage> self = agent;
    agent->hide_call_ = DelayedCallHandler::DelayedCallScaled(
        [self] {
          if (self) self->gameObject()->SetActive(false);
        },
        delay, true);
  } else {
    agent->gameObject()->SetActive(false);
  }
}

void ServiceMessage::CancelTimedHide() {
  if (hide_call_) DelayedCallHandler::StopDelayedCall(hide_call_);
  hide_call_ = {};
}

ServiceMessage* ServiceMessage::SetPosition(int anchor) {
  if (is_empty_prefab) return this;
  auto* box = gameObject()->GetComponent<platform::RectTransform>();
  if (!box) return this;
  // Column and row come from the anchor: 5 gives column 2, row 1 and so (1, 0.5), the middle of
  // the right edge.
  const platform::Vec2 p{(anchor % 3) * 0.5f, 1.f - (anchor / 3) * 0.5f};
  box->SetPivot(p);
  box->SetAnchorMin(p);
  box->SetAnchorMax(p);
  return this;
}

ServiceMessage* ServiceMessage::SetAlligment(int anchor) {
  if (is_empty_prefab || !message) return this;
  message->alignment = static_cast<platform::TextAnchor>(anchor);
  return this;
}

ServiceMessage* ServiceMessage::SetMessage(const std::string& text) {
  if (is_empty_prefab || !message) return this;
  message->text = text;
  return this;
}

}  // namespace framework
