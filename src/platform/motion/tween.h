#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/motion/easing.h"

namespace platform {

class Object;
class Transform;
class TweenCore;

enum class LoopType { Restart, Yoyo, Incremental };

using TweenCallback = std::function<void()>;

// A handle to a tween. It stays safe to use after the tween has finished or been killed: every
// call on a dead tween does nothing. Setters chain:
// DoMove(...).SetEase(Ease::Linear).OnComplete(f).
class Tween {
 public:
  Tween() = default;
  explicit Tween(TweenCore* core);

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // `count` -1: endless (counted once inside a sequence).
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // true: runs on real frame time, so it goes on while the time scale is 0.
  Tween& SetUpdate(bool unscaled);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Values are rounded to whole units.
  Tween& SetSnapping(bool snapping = true);
  Tween& SetId(int id);
  Tween& SetId(std::string id);
  // The object the tween belongs to: it dies silently with it and answers Tweens::Kill(target).
  Tween& SetTarget(Object* target);
  Tween& OnComplete(TweenCallback fn);
  Tween& OnKill(TweenCallback fn);
  Tween& OnUpdate(TweenCallback fn);

  void Kill(bool complete = false);
  // Jumps to the end and finishes; no effect on endless loops.
  void Complete();
  void Pause();
  void Play();

  bool IsActive() const;
  bool IsPlaying() const;
  // Seconds played, without the delay.
  float Elapsed(bool include_loops = true) const;
  // Infinity for endless loops.
  float Duration(bool include_loops = true) const;

  TweenCore* core() const { return core_.Get(); }
  explicit operator bool() const { return IsActive(); }
  friend bool operator==(const Tween& a, const Tween& b) { return a.core() == b.core(); }

 protected:
  Handle<TweenCore> core_;
};

// A timeline of tweens and callbacks that plays as one tween. The tweens put into it belong to it
// from then on and are driven only by it.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(TweenCore* core) : Tween(core) {}

  Sequence& Append(Tween tween);
  // Starts together with the tween appended or inserted last.
  Sequence& Join(Tween tween);
  Sequence& Insert(float at, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(TweenCallback fn);
  Sequence& InsertCallback(float at, TweenCallback fn);
};

// The current engine's tweens.
class Tweens {
 public:
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                  float duration);
  static Sequence CreateSequence();
  static Tween DelayedCall(float delay, TweenCallback fn, bool ignoreTimeScale = true);

  // Each returns how many tweens it affected; only tweens not inside a sequence are searched.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(const Transform* target, bool complete = false);
  static int Kill(int id, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  static int Complete(const Object* target);
  static int Complete(const Transform* target);
  static int Pause(const Object* target);
  static int Pause(const Transform* target);
  static int Play(const Object* target);
  static int Play(const Transform* target);
  // The tweens that were playing and are now paused.
  static std::vector<Tween> PauseAll();
  static int PlayAll();
  static std::vector<Tween> PlayingTweens();
  static int TotalActive();

  // The ease of new tweens (sequences and delayed calls are linear).
  static void SetDefaultEase(Ease ease);
  static Ease defaultEase();
};

}  // namespace platform
