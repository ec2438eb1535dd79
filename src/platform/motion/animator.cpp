/*
 * Plays named states made of sprite frames and keyframes, and moves between them by parameters.
 * Each Update advances the state's time, applies the pose, announces a finished pass and then
 * tries the transitions in list order. Enter is the one way into a state, whether from Play, a
 * transition or the default, and it resets the time, pass count and shown frame that the other
 * steps share. Handlers run in the middle of this and may switch states themselves.
 */
#include "platform/motion/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace platform {

namespace {

constexpr EnumName kParameterTypes[] = {{0, "Bool"}, {1, "Trigger"}};
constexpr EnumName kUpdateModes[] = {{0, "Normal"}, {1, "UnscaledTime"}};

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}

}  // namespace

// The argument's value is unused; its type picks the table.
std::span<const EnumName> EnumNames(AnimatorParameter::Type) {
  return kParameterTypes;
}
std::span<const EnumName> EnumNames(Animator::UpdateMode) {
  return kUpdateModes;
}

void AnimatorKeyframe::Fields(FieldVisitor& f) {
  f.Field("time", time);
  f.Field("position", position);
  f.Field("scale", scale);
  f.Field("rotation", rotation);
  f.Field("alpha", alpha);
}

void AnimatorState::Fields(FieldVisitor& f) {
  f.Field("name", name);
  f.Field("loop", loop);
  f.Field("speed", speed);
  f.Field("frames", frames);
  f.Field("frameRate", frameRate);
  f.Field("keyframes", keyframes);
  f.Field("animatePosition", animatePosition);
  f.Field("animateScale", animateScale);
  f.Field("animateRotation", animateRotation);
  f.Field("animateAlpha", animateAlpha);
}

// The longer of the two tracks counts: 6 frames at 12 a second last 0.5, but keyframes ending at
// 0.8 make the state 0.8 long. Keyframes must be in time order, since the last one is taken as the
// end.
float AnimatorState::length() const {
  float len = keyframes.empty() ? 0.f : keyframes.back().time;
  if (!frames.empty() && frameRate > 0) len = std::max(len, frames.size() / frameRate);
  return len;
}

void AnimatorParameter::Fields(FieldVisitor& f) {
  f.Field("name", name);
  f.Field("type", type);
  f.Field("value", value);
}

void AnimatorCondition::Fields(FieldVisitor& f) {
  f.Field("parameter", parameter);
  f.Field("value", value);
}

void AnimatorTransition::Fields(FieldVisitor& f) {
  f.Field("from", from);
  f.Field("to", to);
  f.Field("onExit", onExit);
  f.Field("conditions", conditions);
}

void Animator::Fields(FieldVisitor& f) {
  f.Field("states", states);
  f.Field("transitions", transitions);
  f.Field("parameters", parameters);
  f.Field("defaultState", defaultState);
  f.Field("updateMode", updateMode);
  f.Field("speed", speed);
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
  for (const AnimatorParameter& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

// The setters look parameters up here, so a wrong name or type is logged and changes nothing. The
// getters use the other overload and quietly return false.
AnimatorParameter* Animator::FindParameter(std::string_view name, AnimatorParameter::Type type) {
  for (AnimatorParameter& p : parameters)
    if (p.name == name && p.type == type) return &p;
  Log::Warning("Animator on " + gameObject()->name() + " has no " +
               (type == AnimatorParameter::Type::Bool ? "bool" : "trigger") + " parameter \"" +
               std::string(name) + "\"");
  return nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (auto* p = FindParameter(name, AnimatorParameter::Type::Bool)) p->value = value;
}

bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p && p->type == AnimatorParameter::Type::Bool && p->value;
}

void Animator::SetTrigger(std::string_view name) {
  if (auto* p = FindParameter(name, AnimatorParameter::Type::Trigger)) p->value = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto* p = FindParameter(name, AnimatorParameter::Type::Trigger)) p->value = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const AnimatorParameter* p = FindParameter(name);
  return p && p->type == AnimatorParameter::Type::Trigger && p->value;
}

int Animator::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

// Playing the current state restarts it from time 0. Conditions are not consulted and triggers are
// not spent.
bool Animator::Play(std::string_view state) {
  const int i = FindState(state);
  if (i < 0) {
    Log::Warning("Animator on " + gameObject()->name() + " has no state \"" + std::string(state) +
                 "\"");
    return false;
  }
  Enter(i);
  return true;
}

std::string Animator::GetCurrentState() const {
  return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[current_].name
                                                                     : std::string();
}

bool Animator::IsInState(std::string_view state) const {
  return current_ >= 0 && current_ < static_cast<int>(states.size()) &&
         states[current_].name == state;
}

float Animator::normalizedTime() const {
  if (current_ < 0 || current_ >= static_cast<int>(states.size())) return 0;
  const float len = states[current_].length();
  // Not wrapped for loops: time 3 in a state of length 2 gives 1.5, halfway through the second
  // pass. A state without length counts as finished.
  return len > 0 ? state_time_ / len : 1.f;
}

void Animator::OnEnable() {
  // A state that is already current is kept, so enabling again does not restart it, and a Play
  // made before enabling wins over the default.
  if (current_ >= 0 || states.empty()) return;
  int first = defaultState.empty() ? 0 : FindState(defaultState);
  if (first < 0) {
    Log::Warning("Animator on " + gameObject()->name() + " has no default state \"" + defaultState +
                 "\"; starting in the first");
    first = 0;
  }
  Enter(first);
}

void Animator::Update() {
  Advance(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::Enter(int state) {
  current_ = state;
  state_time_ = 0;
  passes_ = 0;
  // No frame has index -1, so the first sprite is written even if the previous state showed the
  // same index.
  shown_frame_ = -1;
  ApplyPose();
  // Handlers may edit the state list, so they get a copy of the name. The pose is applied before
  // they run, and a handler that calls Play nests a whole Enter inside this one.
  const std::string name = states[state].name;
  onStateEnter.Emit(name);
}

void Animator::Advance(float dt) {
  if (current_ >= static_cast<int>(states.size())) current_ = -1;  // states edited away
  if (current_ < 0) {
    // Picks up states that were added after the component was enabled.
    OnEnable();
    if (current_ < 0) return;
  }
  const int state = current_;
  const AnimatorState& s = states[state];
  state_time_ += std::max(0.f, dt) * speed * s.speed;
  const float len = s.length();
  int passes = passes_;
  // Without length, a loop never finishes a pass, while a one-shot state finishes on its first
  // Advance. Otherwise a loop of length 0.5 at time 1.2 has made 2 passes, and a one-shot stays at
  // 1 after its end.
  if (len <= 0)
    passes = s.loop ? 0 : 1;
  else if (s.loop)
    passes = static_cast<int>(state_time_ / len);
  else
    passes = state_time_ >= len ? 1 : 0;
  ApplyPose();
  // Emits once per Advance even if a long step completed several loops. A one-shot state emits
  // once per entry, as its count does not rise again.
  if (passes > passes_) {
    passes_ = passes;
    const std::string name = s.name;
    onStateEnd.Emit(name);
    if (current_ != state) return;  // a handler moved on itself
  }
  TryTransition();
}

bool Animator::Holds(const AnimatorTransition& t) const {
  // Stays satisfied after the first pass, so a looping state may leave in the middle of a later
  // one once the conditions hold.
  if (t.onExit && passes_ < 1) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const AnimatorParameter* p = FindParameter(c.parameter);
    if (!p) return false;
    // A trigger only has to be set, whatever value the condition carries; a bool must equal it.
    if (p->type == AnimatorParameter::Type::Trigger ? !p->value : p->value != c.value) return false;
  }
  return true;
}

bool Animator::TryTransition() {
  const std::string& from = states[current_].name;
  for (const AnimatorTransition& t : transitions) {
    const bool any = t.from == AnimatorTransition::kAnyState;
    // An any-state transition skips the state it leads to, or it would restart that state every
    // frame while its conditions held. One that names its source may lead back to itself.
    if (!(any ? t.to != from : t.from == from)) continue;
    if (!Holds(t)) continue;
    const int to = FindState(t.to);
    // Skipped before any trigger is spent, so a later transition can still use it.
    if (to < 0) continue;
    // Triggers are spent by the transition that takes them.
    for (const AnimatorCondition& c : t.conditions)
      for (AnimatorParameter& p : parameters)
        if (p.name == c.parameter && p.type == AnimatorParameter::Type::Trigger) p.value = false;
    // Triggers are cleared first, so one that an enter handler sets survives for the next Advance.
    Enter(to);
    return true;
  }
  return false;
}

void Animator::ApplyPose() {
  const AnimatorState& s = states[current_];
  GameObject* go = gameObject();
  if (!s.frames.empty() && s.frameRate > 0) {
    const int n = static_cast<int>(s.frames.size());
    int frame = static_cast<int>(std::floor(state_time_ * s.frameRate));
    // With 4 frames at 8 a second, time 0.6 gives index 4: a loop shows frame 0, a one-shot holds
    // frame 3.
    frame = s.loop ? frame % n : std::min(frame, n - 1);
    if (frame != shown_frame_) {
      shown_frame_ = frame;
      if (auto* r = go->GetComponent<SpriteRenderer>())
        r->sprite = s.frames[frame];
      else if (auto* image = go->GetComponent<Image>())
        image->sprite = s.frames[frame];
    }
  }
  if (s.keyframes.empty()) return;
  const float len = s.keyframes.back().time;
  float t = state_time_;
  // Wraps on the last key's time and not on length(), so short keyframes repeat under a longer run
  // of sprites. At exactly the end the last key still shows.
  if (s.loop && len > 0 && t > len) t = std::fmod(t, len);
  // The pair of keyframes around t.
  const auto& keys = s.keyframes;
  size_t hi = 0;
  // Stops at the first key at or after t. With keys at 0, 1 and 3, t = 2 stops at the last, and
  // the blend below is halfway from 1 to 3. Times outside the keys hold the nearest end.
  while (hi < keys.size() && keys[hi].time < t)
    ++hi;
  AnimatorKeyframe k;
  if (hi == 0) {
    k = keys.front();
  } else if (hi == keys.size()) {
    k = keys.back();
  } else {
    const AnimatorKeyframe &a = keys[hi - 1], &b = keys[hi];
    const float span = b.time - a.time;
    const float u = span > 0 ? (t - a.time) / span : 1.f;
    k.position = Lerp(a.position, b.position, u);
    k.scale = Lerp(a.scale, b.scale, u);
    // Angles blend as plain numbers: 350 to 10 passes through 180, not through 360.
    k.rotation = Lerp(a.rotation, b.rotation, u);
    k.alpha = Lerp(a.alpha, b.alpha, u);
  }
  Transform& tr = go->transform();
  if (s.animatePosition) tr.SetLocalPosition(k.position);
  if (s.animateScale) tr.SetLocalScale(k.scale);
  if (s.animateRotation) {
    // Only z is animated; x and y keep what the transform has.
    Vec3 e = tr.localEulerAngles();
    e.z = k.rotation;
    tr.SetLocalEulerAngles(e);
  }
  if (s.animateAlpha) {
    // Only the first component found is faded, so with a CanvasGroup present the object's own
    // colour is left alone.
    if (auto* group = go->GetComponent<CanvasGroup>())
      group->alpha = k.alpha;
    else if (auto* graphic = go->GetComponent<Graphic>())
      graphic->color.a = k.alpha;
    else if (auto* r = go->GetComponent<SpriteRenderer>())
      r->color.a = k.alpha;
  }
}

}  // namespace platform
