#pragma once

#include "platform/core/handle.h"
#include "platform/core/object.h"
#include "platform/motion/tween.h"

namespace platform {
class RectTransform;
}

namespace game {

// Makes a UI element pulse (shrink, back, grow, back) at random intervals, for as long as the
// component lives.
class TransformPulsationEffect : public platform::Component {
  RC_COMPONENT(TransformPulsationEffect)
 public:
  static constexpr float PulsationDuration = 0.2f;

  platform::Handle<platform::RectTransform> targetRectTransform;
  float delayRangeMin = 1.f;
  float delayRangeMax = 3.f;
  int pulsationLoops = 1;  // -1: endlessly

  void Fields(platform::FieldVisitor& f) override;
  const platform::Sequence& pulsationSequence() const { return _pulsationSequence; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ScheduleNext();
  void Pulse();

  platform::Vec3 _pulsationValue{0.06f, 0.06f, 0};
  platform::Vec3 _startScale{1, 1, 1};
  platform::Sequence _pulsationSequence;
  platform::Tween next_;
};

}  // namespace game
