#pragma once

// The inside of the tween facility: tween bodies and the per-engine manager. Callers use
// tween.h and tween_builders.h.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/motion/tween.h"

namespace platform {

class TweenCore : public Trackable {
 public:
  ~TweenCore() override = default;

  // Top-level advance by `dt` seconds; time left over at the end of a loop goes on to the next.
  void Advance(float dt);
  // Placement by the owning sequence at `local` seconds of this tween's span.
  void GotoNested(float local);
  void Complete();
  void Kill();
  // Delay plus every loop (an endless tween counts one loop here).
  float Span() const;
  bool TargetGone() const { return has_target && !target; }
  bool nested() const { return parent != nullptr; }

  // Called when the delay is over, just before the first change.
  virtual void Startup() {}
  // Shows loop `loop_index` at `loop_pos` seconds into it; `fire` false for jumps (loop restarts).
  virtual void Render(float loop_pos, int loop_index, bool fire) = 0;
  virtual bool isSequence() const { return false; }

  Ease ease = Ease::OutQuad;
  float delay = 0;
  float duration = 0;
  int loops = 1;
  LoopType loop_type = LoopType::Restart;
  bool unscaled = false;
  bool relative = false;
  bool snapping = false;
  bool has_int_id = false;
  int int_id = 0;
  std::string string_id;
  Handle<Object> target;
  bool has_target = false;
  TweenCallback on_complete, on_kill, on_update;

  bool active = true;
  bool playing = true;
  bool started = false;
  float delay_elapsed = 0;
  float loop_pos = 0;
  int completed_loops = 0;
  TweenCore* parent = nullptr;  // the owning sequence
  float nested_pos = -1;        // where the owning sequence last put this tween

 protected:
  void Finish();
};

// Runs a callback; an exception is logged and goes no further.
void CallSafely(const TweenCallback& fn);

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }
  struct Item {
    float at = 0;
    std::unique_ptr<TweenCore> tween;  // or
    TweenCallback callback;
  };
  void Render(float loop_pos, int loop_index, bool fire) override;
  bool isSequence() const override { return true; }
  void Add(float at, std::unique_ptr<TweenCore> tween);
  void AddCallback(float at, TweenCallback fn);

  std::vector<Item> items;
  float last_insert_at = 0;

 private:
  void MoveTo(float pos, bool fire);
  float last_ = -1;  // sequence time last shown; -1 before the start
};

inline float TweenSum(float start, float change, float f) {
  return start + change * f;
}
inline Vec3 TweenSum(Vec3 start, Vec3 change, float f) {
  return start + change * f;
}
inline Color TweenSum(Color s, Color c, float f) {
  return {s.r + c.r * f, s.g + c.g * f, s.b + c.b * f, s.a + c.a * f};
}
inline float TweenDiff(float a, float b) {
  return a - b;
}
inline Vec3 TweenDiff(Vec3 a, Vec3 b) {
  return a - b;
}
inline Color TweenDiff(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline float TweenRound(float v) {
  return std::round(v);
}
inline Vec3 TweenRound(Vec3 v) {
  return {std::round(v.x), std::round(v.y), std::round(v.z)};
}
inline Color TweenRound(Color v) {
  return v;
}

// A value read once when the tween starts and written on every change.
template <class T>
class ValueTweener : public TweenCore {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  T end{}, start{}, change{};

  void Startup() override {
    start = getter();
    change = relative ? end : TweenDiff(end, start);
  }
  void Render(float pos, int index, bool) override {
    const float t = duration > 0 ? pos / duration : 1.f;
    const bool back = loop_type == LoopType::Yoyo && index % 2 == 1;
    const float k = loop_type == LoopType::Incremental ? static_cast<float>(index) : 0.f;
    T v = TweenSum(start, change, EaseValue(ease, back ? 1 - t : t) + k);
    if (snapping) v = TweenRound(v);
    setter(v);
  }
};

// Every tween of one engine; stepped once per frame after Update.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  static TweenManager& Current();
  // The engine's per-frame step.
  static void FrameUpdate();

  TweenCore* Add(std::unique_ptr<TweenCore> tween);
  // Hands a top-level tween over to a sequence.
  std::unique_ptr<TweenCore> Detach(TweenCore* tween);
  void Update(float dt, float unscaled_dt);

  std::vector<std::unique_ptr<TweenCore>> tweens;
  Ease default_ease = Ease::OutQuad;

 private:
  void Sweep();
};

}  // namespace platform
