#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/scene_file.h"
#include "platform/core/signal.h"
#include "platform/render/sprite.h"

namespace platform {

// One pose of a transform animation, at `time` seconds from the state's start.
struct AnimatorKeyframe {
  float time = 0;
  Vec3 position;
  Vec3 scale{1, 1, 1};
  float rotation = 0;  // degrees about z
  float alpha = 1;
  void Fields(FieldVisitor& f);
};

// A state plays a frame animation (sprites swapped at a frame rate on the object's
// SpriteRenderer or Image), a transform animation (keyframes, interpolated linearly), both,
// or nothing. Only the channels it names are touched, so a "Hide" that only fades leaves the
// position to whatever else moves it.
struct AnimatorState {
  std::string name;
  bool loop = false;
  float speed = 1;
  std::vector<AssetRef<Sprite>> frames;
  float frameRate = 12;  // frames per second
  std::vector<AnimatorKeyframe> keyframes;
  bool animatePosition = false;
  bool animateScale = false;
  bool animateRotation = false;
  // Alpha goes to the object's CanvasGroup, else its UI graphic, else its SpriteRenderer.
  bool animateAlpha = false;

  // Seconds for one pass: the last keyframe's time or the frames' duration, whichever is longer.
  float length() const;
  void Fields(FieldVisitor& f);
};

struct AnimatorParameter {
  enum class Type { Bool, Trigger };
  std::string name;
  Type type = Type::Bool;
  bool value = false;  // a bool's value, or whether a trigger is set
  void Fields(FieldVisitor& f);
};
std::span<const EnumName> EnumNames(AnimatorParameter::Type);

// Holds when the named bool equals `value`, or when the named trigger is set.
struct AnimatorCondition {
  std::string parameter;
  bool value = true;
  void Fields(FieldVisitor& f);
};

// From state `from` ("*": any other state) to `to`, when every condition holds and, with
// `onExit`, once `from` has played through (for a looping state, the end of any pass).
// Transitions are instant; the first that applies, in list order, is taken.
struct AnimatorTransition {
  static constexpr const char* kAnyState = "*";
  std::string from;
  std::string to;
  bool onExit = false;
  std::vector<AnimatorCondition> conditions;
  void Fields(FieldVisitor& f);
};

// A state machine of animations on its object, declared entirely in fields so scene files can
// hold one. It checks its transitions once a frame, after advancing the current state.
class Animator : public Component {
  RC_COMPONENT(Animator)
 public:
  enum class UpdateMode { Normal, UnscaledTime };

  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<AnimatorParameter> parameters;
  std::string defaultState;  // empty: the first state
  UpdateMode updateMode = UpdateMode::Normal;
  float speed = 1;

  // A state reached its end (a looping one: each pass); with the state's name.
  Signal<const std::string&> onStateEnd;
  // A state was entered, by a transition or Play.
  Signal<const std::string&> onStateEnter;

  // Unknown parameter names are logged and ignored.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Enters `state` from its start at once; false (logged) when there is no such state.
  bool Play(std::string_view state);
  // The current state's name (empty before any).
  std::string GetCurrentState() const;
  bool IsInState(std::string_view state) const;
  // Always false: transitions are instant.
  bool IsInTransition() const { return false; }
  // Seconds into the current state, and that over its length (past 1 once it has ended).
  float stateTime() const { return state_time_; }
  float normalizedTime() const;

  // Moves the machine on by `dt` seconds; Update calls it with the frame time of updateMode.
  void Advance(float dt);

  void Fields(FieldVisitor& f) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  AnimatorParameter* FindParameter(std::string_view name, AnimatorParameter::Type type);
  const AnimatorParameter* FindParameter(std::string_view name) const;
  int FindState(std::string_view name) const;
  void Enter(int state);
  void ApplyPose();
  bool TryTransition();
  bool Holds(const AnimatorTransition& t) const;

  int current_ = -1;
  float state_time_ = 0;
  int passes_ = 0;        // completed passes of the current state
  int shown_frame_ = -1;  // sprite frame last applied
};

std::span<const EnumName> EnumNames(Animator::UpdateMode);

}  // namespace platform
