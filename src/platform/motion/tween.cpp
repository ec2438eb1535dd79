/*
 * Runs tweens and sequences once a frame and provides the handles that build and control them. The
 * TweenManager owns the top-level cores in one list: Update advances those that are active and
 * playing, then sweeps out the dead ones. A tween placed in a sequence leaves that list and is
 * moved by position through GotoNested instead of by time through Advance. User callbacks run in
 * the middle of these steps and may kill or create tweens, so `active` is checked again after them
 * and the list is walked by index. Sequences take new parts only until they start.
 */
#include "platform/motion/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/motion/tween_core.h"

namespace platform {

// ---- callbacks -------------------------------------------------------------------------------

void CallSafely(const TweenCallback& fn) {
  // Calling an empty std::function would throw, and an unset callback is normal.
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    // The exception stops here, so the tween that made the call carries on with its step.
    Log::Exception(std::string("Tween callback: ") + e.what());
  } catch (...) {
    Log::Exception("Tween callback: unknown exception");
  }
}

// ---- TweenCore -------------------------------------------------------------------------------

float TweenCore::Span() const {
  // An endless tween counts as one loop, which keeps the length of a sequence finite. A delay of
  // 0.5 and 3 loops of 2 seconds give 6.5.
  return delay + duration * static_cast<float>(std::max(loops, 1));
}

// Moves a top-level tween by time: `dt` is spent first on the delay, then on loop after loop until
// it runs out.
void TweenCore::Advance(float dt) {
  if (!started) {
    if (delay_elapsed + dt < delay) {
      delay_elapsed += dt;
      return;
    }
    // What is left of the frame after the delay goes to the first loop: with a delay of 0.1, 0.09
    // already waited and a step of 0.03, 0.02 is played.
    dt -= delay - delay_elapsed;
    delay_elapsed = delay;
    started = true;
    Startup();
    if (!active) return;
  }
  // Each pass either spends the rest of `dt` inside a loop or finishes one and goes on. With a
  // duration of 1, loop_pos 0.9 and a step of 0.3, it renders the end, restarts at 0 and renders
  // 0.2.
  for (;;) {
    const float left = duration - loop_pos;
    if (dt < left) {
      loop_pos += dt;
      Render(loop_pos, completed_loops, true);
      if (active) CallSafely(on_update);
      return;
    }
    dt -= left;
    loop_pos = duration;
    // Rendered at exactly `duration`, so the end value is reached however the frames fall.
    Render(duration, completed_loops, true);
    if (!active) return;
    ++completed_loops;
    if (loops >= 0 && completed_loops >= loops) {
      CallSafely(on_update);
      // The update callback may have killed the tween, and then on_complete must not fire.
      if (active) Finish();
      return;
    }
    CallSafely(on_update);
    if (!active) return;
    loop_pos = 0;
    // A rewind and not playback, so callbacks inside a sequence are not fired by it.
    Render(0, completed_loops, false);
    // An endless loop of no length would never use up the time: one loop per frame.
    if (duration <= 0) return;
  }
}

// Moves a tween inside a sequence to `local`, a position that includes its own delay, forwards or
// backwards. An unchanged position is skipped, so a tween resting at its start or end does not
// render or call back each frame.
void TweenCore::GotoNested(float local) {
  if (local == nested_pos || TargetGone()) return;
  const float prev = nested_pos;
  nested_pos = local;
  if (local <= delay) {
    // Before its start: untouched until it has started once, then shown at its start.
    if (started) {
      completed_loops = 0;
      loop_pos = 0;
      Render(0, 0, false);
    }
    return;
  }
  if (!started) {
    started = true;
    Startup();
  }
  // An endless tween plays a single loop here, in line with Span.
  const int count = std::max(loops, 1);
  const float played = local - delay;
  // With no delay and 3 loops of 2 seconds, 5 gives loop 2 at 1 second. At 6 the division gives 3;
  // the cap keeps it at loop 2 with position 2, the end of the last loop and not the start of a
  // fourth.
  int index = duration > 0 ? std::min(static_cast<int>(played / duration), count - 1) : count - 1;
  const float pos = duration > 0 ? std::min(played - index * duration, duration) : 0.f;
  if (local > prev) {
    // Whole loops passed over are finished first, so restarts and callbacks happen in order.
    while (completed_loops < index) {
      Render(duration, completed_loops, true);
      ++completed_loops;
      Render(0, completed_loops, false);
    }
  }
  // Going backwards, the loop count is set directly, without rendering the loops in between.
  completed_loops = index;
  loop_pos = pos;
  Render(pos, index, true);
  CallSafely(on_update);
  const float span = Span();
  // Fires each time the end is reached from before it, so a looping parent triggers it again on
  // every pass. The tween is not killed, because the parent may still move it back.
  if (prev < span && local >= span) CallSafely(on_complete);
}

void TweenCore::Finish() {
  // Runs before Kill, so on_complete comes ahead of on_kill. If the callback kills the tween
  // itself, the Kill below returns at once and on_kill still runs a single time.
  CallSafely(on_complete);
  Kill();
}

void TweenCore::Kill() {
  if (!active) return;
  // Cleared before the callback, so a Kill from inside on_kill does nothing. The core itself stays
  // in the manager's list until Sweep.
  active = false;
  CallSafely(on_kill);
}

void TweenCore::Complete() {
  // An endless tween has no end to jump to, and a nested one is moved by its parent.
  if (!active || nested() || loops < 0) return;
  // Ended without callbacks or a last render, as in Update.
  if (TargetGone()) {
    active = false;
    return;
  }
  // Unlimited time passes the delay and runs the remaining loops through the normal path,
  // callbacks included. Endless loops were turned away above because they would never use it up.
  Advance(std::numeric_limits<float>::infinity());
}

// ---- SequenceCore ----------------------------------------------------------------------------

void SequenceCore::Add(float at, std::unique_ptr<TweenCore> tween) {
  tween->parent = this;
  // The child's length is read now and not again, so its delay, duration and loops should be set
  // before it is placed.
  duration = std::max(duration, at + tween->Span());
  last_insert_at = at;
  items.push_back({at, std::move(tween), {}});
}

void SequenceCore::AddCallback(float at, TweenCallback fn) {
  // `last_insert_at` is left alone, so a Join after a callback still lines up with the last tween.
  duration = std::max(duration, at);
  items.push_back({at, nullptr, std::move(fn)});
}

void SequenceCore::Render(float loop_pos, int loop_index, bool fire) {
  // Without a length there is nothing to divide by; t = 1 stands for finished.
  const float t = duration > 0 ? loop_pos / duration : 1.f;
  // Odd loops of a yoyo run backwards: with a duration of 4 and a linear ease, 1 second into loop
  // 1 gives t = 0.25, turned to 0.75, so position 3.
  const bool back = loop_type == LoopType::Yoyo && loop_index % 2 == 1;
  MoveTo(EaseValue(ease, back ? 1 - t : t) * duration, fire);
}

void SequenceCore::MoveTo(float pos, bool fire) {
  const float last = last_;
  // Stored before the items run, while the old value stays in `last` for the tests below.
  last_ = pos;
  // Going forwards, a callback fires if it lies after `last` and up to `pos`: from 1 to 2, one at
  // 2 fires and one at 1, already passed, does not. Going backwards the same rule is mirrored. So
  // a callback on the border of two steps fires once and not twice.
  if (pos >= last) {
    for (size_t i = 0; i < items.size() && active; ++i) {
      Item& item = items[i];
      if (item.tween) {
        // Each child is told its position on each move. The clamp holds one whose turn has not
        // come at 0 and a finished one at its end, which also makes a big step land exactly on the
        // end.
        item.tween->GotoNested(std::clamp(pos - item.at, 0.f, item.tween->Span()));
      } else if (fire && last < item.at && item.at <= pos) {
        CallSafely(item.callback);
      }
    }
  } else {
    // Backwards in reverse order, so earlier tweens on the same property have the last word.
    for (size_t i = items.size(); i-- > 0 && active;) {
      Item& item = items[i];
      if (item.tween) {
        item.tween->GotoNested(std::clamp(pos - item.at, 0.f, item.tween->Span()));
      } else if (fire && pos <= item.at && item.at < last) {
        CallSafely(item.callback);
      }
    }
  }
  // A jump back to the start re-arms the callbacks at time 0.
  if (!fire && pos <= 0) last_ = -1;
}

// ---- TweenManager ----------------------------------------------------------------------------

TweenManager::TweenManager() {
  tweens.reserve(64);
}
TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() {
  return Statics<TweenManager>();
}

void TweenManager::FrameUpdate() {
  Current().Update(Time::deltaTime(), Time::unscaledDeltaTime());
}

namespace {
// After every Update, before the routines.
const FrameStepRegistrar kTweenStep(FrameStep::AfterUpdate, TweenManager::FrameUpdate);
}  // namespace

// The list owns the core. The returned pointer survives growth of the list, since only the owning
// pointers move, and is good until the core is swept.
TweenCore* TweenManager::Add(std::unique_ptr<TweenCore> tween) {
  TweenCore* raw = tween.get();
  tweens.push_back(std::move(tween));
  return raw;
}

// Hands ownership to the caller and leaves a null in the list, so positions do not shift under a
// running Update. That is why loops over the list test for null; Sweep drops it later.
std::unique_ptr<TweenCore> TweenManager::Detach(TweenCore* tween) {
  // Usually the newest, so search from the back.
  for (size_t i = tweens.size(); i-- > 0;)
    if (tweens[i].get() == tween) return std::move(tweens[i]);
  return nullptr;
}

void TweenManager::Update(float dt, float unscaled_dt) {
  // Tweens made during the step start next frame.
  const size_t n = tweens.size();
  for (size_t i = 0; i < n; ++i) {
    // Fetched from the list on each pass, because a callback in an earlier tween may have added
    // tweens and moved the list's storage.
    TweenCore* t = tweens[i].get();
    if (!t || !t->active || !t->playing) continue;
    if (t->TargetGone()) {
      t->active = false;  // silently: nothing may touch what is left of the target
      continue;
    }
    // CallSafely already stops what callbacks throw; this catches the rest of the step. The tween
    // is killed so it does not throw again each frame, and the others still get their step.
    try {
      t->Advance(t->unscaled ? unscaled_dt : dt);
    } catch (const std::exception& e) {
      Log::Exception(std::string("Tween: ") + e.what());
      t->Kill();
    } catch (...) {
      Log::Exception("Tween: unknown exception");
      t->Kill();
    }
  }
  // Done only after the loop: erasing earlier would shift the positions and could free a core
  // whose Advance is still running.
  Sweep();
}

void TweenManager::Sweep() {
  std::erase_if(tweens, [](const std::unique_ptr<TweenCore>& t) { return !t || !t->active; });
}

// ---- Tween handle ----------------------------------------------------------------------------

Tween::Tween(TweenCore* core) : core_(core) {}

// When core() is null the setter does nothing and still returns the handle, so a chain of calls
// keeps working; the setters below do the same.
Tween& Tween::SetEase(Ease ease) {
  if (TweenCore* c = core()) c->ease = ease;
  return *this;
}
Tween& Tween::SetDelay(float seconds) {
  if (TweenCore* c = core()) c->delay = std::max(0.f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
  if (TweenCore* c = core()) {
    // Any negative count means endless and 0 becomes 1, so `loops` is -1 or at least 1.
    c->loops = count < 0 ? -1 : std::max(count, 1);
    c->loop_type = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool unscaled) {
  if (TweenCore* c = core()) c->unscaled = unscaled;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  if (TweenCore* c = core()) c->relative = relative;
  return *this;
}
Tween& Tween::SetSnapping(bool snapping) {
  if (TweenCore* c = core()) c->snapping = snapping;
  return *this;
}
Tween& Tween::SetId(int id) {
  if (TweenCore* c = core()) {
    // A separate flag, since any number, 0 included, may be an id. For string ids the empty string
    // means none.
    c->has_int_id = true;
    c->int_id = id;
  }
  return *this;
}
Tween& Tween::SetId(std::string id) {
  if (TweenCore* c = core()) c->string_id = std::move(id);
  return *this;
}
Tween& Tween::SetTarget(Object* target) {
  if (TweenCore* c = core()) {
    c->target = target;
    // Records that a target was given, apart from whether the object still exists. Null takes the
    // target away.
    c->has_target = target != nullptr;
  }
  return *this;
}
Tween& Tween::OnComplete(TweenCallback fn) {
  if (TweenCore* c = core()) c->on_complete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(TweenCallback fn) {
  if (TweenCore* c = core()) c->on_kill = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(TweenCallback fn) {
  if (TweenCore* c = core()) c->on_update = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  TweenCore* c = core();
  // A nested tween belongs to its sequence, so its own handle cannot kill, pause or resume it.
  if (!c || !c->active || c->nested()) return;
  if (complete) c->Complete();
  // Does nothing if Complete has already finished the tween, and still ends an endless one, which
  // Complete leaves alone.
  c->Kill();
}
void Tween::Complete() {
  if (TweenCore* c = core()) c->Complete();
}
void Tween::Pause() {
  if (TweenCore* c = core(); c && !c->nested()) c->playing = false;
}
void Tween::Play() {
  if (TweenCore* c = core(); c && !c->nested()) c->playing = true;
}
bool Tween::IsActive() const {
  TweenCore* c = core();
  return c && c->active;
}
bool Tween::IsPlaying() const {
  TweenCore* c = core();
  return c && c->active && c->playing;
}
float Tween::Elapsed(bool include_loops) const {
  TweenCore* c = core();
  if (!c) return 0;
  // The delay is not counted: with a duration of 2, one loop done and 0.5 into the next, the
  // result is 2.5 with loops and 0.5 without.
  return c->loop_pos + (include_loops ? c->duration * static_cast<float>(c->completed_loops) : 0);
}
float Tween::Duration(bool include_loops) const {
  TweenCore* c = core();
  if (!c) return 0;
  if (!include_loops) return c->duration;
  if (c->loops < 0) return std::numeric_limits<float>::infinity();
  return c->duration * static_cast<float>(c->loops);
}

// ---- Sequence handle -------------------------------------------------------------------------

namespace {

SequenceCore* OpenSequence(TweenCore* c) {
  // Only a sequence that has not started takes new parts.
  if (!c || !c->active || c->started || !c->isSequence()) return nullptr;
  return static_cast<SequenceCore*>(c);
}

void Put(TweenCore* seq_core, float at, const Tween& tween) {
  SequenceCore* seq = OpenSequence(seq_core);
  TweenCore* child = tween.core();
  // The child must be alive, not started and not yet placed, and a sequence cannot contain itself.
  // A tween turned away stays with the manager and plays on its own.
  if (!seq || !child || !child->active || child->nested() || child->started || child == seq) {
    // Logged only when the sequence itself was open; a call on a started or dead sequence is
    // ignored quietly.
    if (seq) Log::Warning("Sequence: a tween that has started or is already placed is ignored");
    return;
  }
  // Ownership moves from the manager to the sequence; left in the list, the child would also be
  // advanced by Update. A negative time becomes 0.
  if (std::unique_ptr<TweenCore> owned = TweenManager::Current().Detach(child))
    seq->Add(std::max(0.f, at), std::move(owned));
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
  // The current duration is the end so far. A 2 second tween followed by a 1 second one with a
  // delay of 0.5 is placed at 0 and 2, for a total of 3.5.
  if (TweenCore* c = core()) Put(c, c->duration, tween);
  return *this;
}
Sequence& Sequence::Join(Tween tween) {
  // Starts together with the tween placed last, whichever call placed it.
  if (SequenceCore* s = OpenSequence(core())) Put(s, s->last_insert_at, tween);
  return *this;
}
Sequence& Sequence::Insert(float at, Tween tween) {
  Put(core(), at, tween);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  // A pause is just extra length, so the next Append starts after it.
  if (SequenceCore* s = OpenSequence(core())) s->duration += std::max(0.f, seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (SequenceCore* s = OpenSequence(core())) {
    seconds = std::max(0.f, seconds);
    // Everything already placed moves later, and `last_insert_at` with it, so a following Join
    // still matches its tween.
    for (auto& item : s->items)
      item.at += seconds;
    s->last_insert_at += seconds;
    s->duration += seconds;
  }
  return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback fn) {
  if (SequenceCore* s = OpenSequence(core())) s->AddCallback(s->duration, std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float at, TweenCallback fn) {
  if (SequenceCore* s = OpenSequence(core())) s->AddCallback(std::max(0.f, at), std::move(fn));
  return *this;
}

// ---- Tweens ----------------------------------------------------------------------------------

namespace {

using FloatTweener = ValueTweener<float>;

const Object* TargetOf(const Transform* t) {
  return t ? t->gameObject() : nullptr;
}

template <class Fn>
int ForTarget(const Object* target, Fn&& fn) {
  if (!target) return 0;
  int count = 0;
  auto& list = TweenManager::Current().tweens;
  // Size and element are read anew on each pass, because `fn` can run callbacks that add tweens.
  // Only the manager's own list is searched: a tween inside a sequence is not found by its target.
  for (size_t i = 0; i < list.size(); ++i) {
    TweenCore* c = list[i].get();
    if (c && c->active && c->has_target && c->target.Get() == target) {
      fn(c);
      ++count;
    }
  }
  return count;
}

template <class Pred>
int KillWhere(Pred&& pred, bool complete) {
  int count = 0;
  auto& list = TweenManager::Current().tweens;
  // Killed tweens stay in the list until Sweep, so this may run from a callback in the middle of
  // Update. Tweens inside a sequence are not matched one by one; they go with the sequence.
  for (size_t i = 0; i < list.size(); ++i) {
    TweenCore* c = list[i].get();
    if (c && c->active && pred(*c)) {
      if (complete) c->Complete();
      c->Kill();
      ++count;
    }
  }
  return count;
}

}  // namespace

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
  auto t = std::make_unique<FloatTweener>();
  t->getter = std::move(getter);
  t->setter = std::move(setter);
  t->end = end;
  // With a duration of 0 and no delay, the tween reaches its end value on its first step.
  t->duration = std::max(0.f, duration);
  t->ease = defaultEase();
  return Tween(TweenManager::Current().Add(std::move(t)));
}

Sequence Tweens::CreateSequence() {
  return Sequence(TweenManager::Current().Add(std::make_unique<SequenceCore>()));
}

Tween Tweens::DelayedCall(float delay, TweenCallback fn, bool ignoreTimeScale) {
  Sequence s = CreateSequence();
  // The wait is the sequence's length and not its delay, so Duration() reports it, and the
  // callback sits at the very end.
  s.AppendInterval(delay).AppendCallback(std::move(fn));
  s.SetUpdate(ignoreTimeScale);
  return s;
}

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  return KillWhere([&](TweenCore& c) { return c.has_target && c.target.Get() == target; },
                   complete);
}
int Tweens::Kill(const Transform* target, bool complete) {
  return Kill(TargetOf(target), complete);
}
int Tweens::Kill(int id, bool complete) {
  return KillWhere([&](TweenCore& c) { return c.has_int_id && c.int_id == id; }, complete);
}
int Tweens::Kill(std::string_view id, bool complete) {
  // An empty id matches nothing, so tweens without a string id are not killed by it.
  return KillWhere([&](TweenCore& c) { return !c.string_id.empty() && c.string_id == id; },
                   complete);
}
int Tweens::KillAll(bool complete) {
  return KillWhere([](TweenCore&) { return true; }, complete);
}
int Tweens::Complete(const Object* target) {
  // The count includes endless tweens, although Complete leaves them running.
  return ForTarget(target, [](TweenCore* c) { c->Complete(); });
}
int Tweens::Complete(const Transform* target) {
  return Complete(TargetOf(target));
}
int Tweens::Pause(const Object* target) {
  return ForTarget(target, [](TweenCore* c) { c->playing = false; });
}
int Tweens::Pause(const Transform* target) {
  return Pause(TargetOf(target));
}
int Tweens::Play(const Object* target) {
  return ForTarget(target, [](TweenCore* c) { c->playing = true; });
}
int Tweens::Play(const Transform* target) {
  return Play(TargetOf(target));
}

std::vector<Tween> Tweens::PauseAll() {
  // Collected before pausing, so the result holds just the tweens this call stopped. Playing those
  // again leaves alone the ones that were paused earlier, whereas PlayAll resumes them too.
  std::vector<Tween> paused = PlayingTweens();
  for (Tween& t : paused)
    t.Pause();
  return paused;
}
int Tweens::PlayAll() {
  int count = 0;
  for (auto& c : TweenManager::Current().tweens)
    if (c && c->active && !c->playing) {
      c->playing = true;
      ++count;
    }
  return count;
}
std::vector<Tween> Tweens::PlayingTweens() {
  std::vector<Tween> out;
  for (auto& c : TweenManager::Current().tweens)
    if (c && c->active && c->playing) out.emplace_back(c.get());
  return out;
}
int Tweens::TotalActive() {
  int count = 0;
  // A sequence counts as one, whatever it contains.
  for (auto& c : TweenManager::Current().tweens)
    if (c && c->active) ++count;
  return count;
}

void Tweens::SetDefaultEase(Ease ease) {
  // Tweens::To copies the ease when it makes a tween, so tweens that already exist keep theirs.
  TweenManager::Current().default_ease = ease;
}
Ease Tweens::defaultEase() {
  return TweenManager::Current().default_ease;
}

}  // namespace platform
