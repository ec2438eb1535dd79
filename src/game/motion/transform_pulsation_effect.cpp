#include "game/motion/transform_pulsation_effect.h"

#include "game/motion/calm_motion.h"
#include "game/motion/q_virtual.h"
#include "platform/core/random.h"
#include "platform/core/scene_file.h"
#include "platform/motion/tween_builders.h"
#include "platform/ui/rect_transform.h"

namespace game {

void TransformPulsationEffect::Fields(platform::FieldVisitor& f) {
  f.Field("targetRectTransform", targetRectTransform);
  f.Field("delayRangeMin", delayRangeMin);
  f.Field("delayRangeMax", delayRangeMax);
  f.Field("pulsationLoops", pulsationLoops);
  f.Field("_pulsationValue", _pulsationValue);
}

void TransformPulsationEffect::Awake() {
  platform::RectTransform* target = targetRectTransform.Get();
  if (target) _startScale = target->transform().localScale();
  ScheduleNext();
}

void TransformPulsationEffect::OnDestroy() {
  // The chain would otherwise go on scheduling itself after the component is gone.
  QVirtual::KillTween(next_);
  QVirtual::KillTween(_pulsationSequence);
}

void TransformPulsationEffect::ScheduleNext() {
  const float delay = platform::Random::Range(delayRangeMin, delayRangeMax);
  // The call may fire after the component has gone, so it holds a handle and checks it instead of
  // capturing this.
  platform::Handle<TransformPulsationEffect> self(this);
  // The next delay counts from the start of this pulsation, not its end.
  next_ = QVirtual::DelayedCall(
      delay,
      [self] {
        if (TransformPulsationEffect* effect = self.Get()) {
          effect->Pulse();
          effect->ScheduleNext();
        }
      },
      /*ignoreTimeScale=*/true);
}

void TransformPulsationEffect::Pulse() {
  platform::RectTransform* target = targetRectTransform.Get();
  // Calm motion: no pulse; the next is still scheduled, for when it is switched off.
  if (!target || CalmMotionOn()) return;
  platform::Transform& t = target->transform();
  auto step = [&t](platform::Vec3 to) {
    return platform::DoScale(t, to, PulsationDuration).SetEase(platform::Ease::Linear);
  };
  _pulsationSequence = platform::Tweens::CreateSequence();
  _pulsationSequence.Append(step(_startScale - _pulsationValue))
      .Append(step(_startScale))
      .Append(step(_startScale + _pulsationValue))
      .Append(step(_startScale));
  _pulsationSequence.SetLoops(pulsationLoops);
}

}  // namespace game
