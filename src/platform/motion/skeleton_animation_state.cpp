/*
 * Plays animations on numbered tracks and writes the blended result into a skeleton's bones and
 * slots. Setting or adding an animation takes an entry from a pool and links it to its track:
 * `next` leads to what is queued, `mixingFrom` to what is still fading out. Update moves the
 * clocks, ends fades and promotes queued entries; Apply then only reads those clocks, so it comes
 * after Update in a frame. Changes queue events, and Drain delivers them once the tracks are
 * consistent, then returns ended entries to the pool.
 */
#include "platform/motion/skeleton_animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace platform {
namespace {

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// Turns the short way round.
float LerpAngle(float a, float b, float t) {
  // The remainder lies between -180 and 180, so from 350 to 10 the step is +20, not -340: halfway
  // gives 360. The result isn't wrapped back into one turn.
  return a + std::remainder(b - a, 360.f) * t;
}

Color Lerp(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

float TrackEntry::AnimationTime() const {
  const float d = animation->duration;
  // A zero duration would make fmod return NaN. With duration 2 and trackTime 5, a looping entry
  // shows 1 and a non-looping one holds at 2.
  if (d <= 0) return 0;
  return loop ? std::fmod(trackTime, d) : std::min(trackTime, d);
}

bool TrackEntry::IsEmptyAnimation() const {
  return empty_;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  empty_.name = "<empty>";
  // A track usually holds a current entry, the one it mixes from and one queued: made now, so
  // switching animations later never touches the heap.
  constexpr int kPooledEntries = 4;
  // Entries live on the heap behind unique_ptr, so growing `owned_` past this reserve never moves
  // an entry that a track or event points to.
  owned_.reserve(kPooledEntries * 2);
  free_.reserve(kPooledEntries * 2);
  ended_.reserve(kPooledEntries * 2);
  events_.reserve(kPooledEntries * 4);
  for (int i = 0; i < kPooledEntries; ++i)
    free_.push_back(owned_.emplace_back(std::make_unique<TrackEntry>()).get());
  // Poses for mixing two deep on two tracks, sized for this skeleton.
  for (size_t i = 0; i < 4; ++i) {
    Pose& pose = PoseAt(i);
    pose.bones.reserve(data_->bones().size());
    pose.slots.reserve(data_->slots().size());
  }
}

AnimationState::~AnimationState() = default;

// The pair is directed: a mix from walk to run says nothing about run to walk. Setting the same
// pair again overwrites its duration.
void AnimationState::SetMix(std::string_view from, std::string_view to, float duration) {
  const Animation* a = data_->FindAnimation(from);
  const Animation* b = data_->FindAnimation(to);
  if (!a || !b) {
    Log::Error("Skeleton \"" + data_->name() + "\": no animation \"" + std::string(a ? to : from) +
               "\" to set a mix for");
    return;
  }
  for (MixPair& m : mixes_)
    if (m.from == a && m.to == b) {
      m.duration = duration;
      return;
    }
  mixes_.push_back({a, b, duration});
}

// Pairs are matched by address. SetMix only finds animations in `data_`, so a change to or from
// `empty_` gets defaultMix here.
float AnimationState::GetMix(const Animation* from, const Animation* to) const {
  for (const MixPair& m : mixes_)
    if (m.from == from && m.to == to) return m.duration;
  return defaultMix;
}

TrackEntry* AnimationState::NewEntry(int track, const Animation* animation, bool loop) {
  TrackEntry* e;
  // A recycled entry is reset as a whole, which drops the callbacks, links and `ended_` flag of
  // its previous use.
  if (!free_.empty()) {
    e = free_.back();
    free_.pop_back();
    *e = TrackEntry();
  } else {
    e = owned_.emplace_back(std::make_unique<TrackEntry>()).get();
  }
  e->animation = animation;
  e->trackIndex = track;
  e->loop = loop;
  e->empty_ = animation == &empty_;
  return e;
}

// `track` must not be negative; the callers check that first. The track list only grows, and new
// places are null.
TrackEntry* AnimationState::ExpandTo(int track) {
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1, nullptr);
  return tracks_[track];
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  return track >= 0 && static_cast<size_t>(track) < tracks_.size() ? tracks_[track] : nullptr;
}

void AnimationState::Queue(EventType type, TrackEntry* entry) {
  events_.push_back({type, entry});
  // Being in `ended_` is what sends an entry back to the pool at the end of Drain.
  if (type == EventType::End) ended_.push_back(entry);
}

// Walks down the whole fade chain. The `ended_` flag lets an entry queue End just once; twice
// would put it in `free_` twice, and two tracks could then be handed the same entry.
void AnimationState::EndEntry(TrackEntry* entry) {
  for (TrackEntry* e = entry; e; e = e->mixingFrom) {
    if (e->ended_) continue;
    e->ended_ = true;
    Queue(EventType::End, e);
  }
}

// Queued entries that never became current still get End, though they had no Start, so they too
// return to the pool.
void AnimationState::EndQueue(TrackEntry* entry) {
  TrackEntry* n = entry->next;
  entry->next = nullptr;
  while (n) {
    TrackEntry* after = n->next;
    n->next = nullptr;
    EndEntry(n);
    n = after;
  }
}

// The track must exist and `mixDuration` must already be set, because it decides here whether the
// old entry stays for a fade. If the old entry was itself fading in, it keeps its own
// `mixingFrom`, so fades can chain. Without a mix the event order is Interrupt, End, Start.
void AnimationState::SetCurrent(int track, TrackEntry* entry) {
  TrackEntry* cur = tracks_[track];
  tracks_[track] = entry;
  if (cur) {
    Queue(EventType::Interrupt, cur);
    entry->mixingFrom = cur;
    entry->mixTime = 0;
    if (entry->mixDuration <= 0) {
      EndEntry(cur);
      entry->mixingFrom = nullptr;
    }
  }
  Queue(EventType::Start, entry);
}

void AnimationState::Drain() {
  if (draining_) return;  // the outer delivery picks up what a callback queued
  draining_ = true;
  // Goes by index and copies the event, since a callback may queue more and make the vector
  // reallocate.
  for (size_t i = 0; i < events_.size(); ++i) {
    const Event ev = events_[i];
    TrackEntry& e = *ev.entry;
    // Copies: a callback may replace itself.
    TrackEntry::Callback global, own;
    switch (ev.type) {
      case EventType::Start:
        global = onStart, own = e.onStart;
        break;
      case EventType::Interrupt:
        global = onInterrupt, own = e.onInterrupt;
        break;
      case EventType::Complete:
        global = onComplete, own = e.onComplete;
        break;
      case EventType::End:
        global = onEnd, own = e.onEnd;
        break;
    }
    if (global) global(e);
    if (own) own(e);
  }
  // Entries are recycled only after the last event is delivered, so no callback sees an entry
  // already reused for something else.
  events_.clear();
  for (TrackEntry* e : ended_)
    free_.push_back(e);
  ended_.clear();
  draining_ = false;
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const Animation* a = data_->FindAnimation(name);
  if (!a) {
    Log::Error("Skeleton \"" + data_->name() + "\" has no animation \"" + std::string(name) + "\"");
    return nullptr;
  }
  return SetAnimation(track, a, loop);
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
  if (!animation || track < 0) {
    Log::Error("AnimationState: no animation or a negative track");
    return nullptr;
  }
  TrackEntry* cur = ExpandTo(track);
  // Whatever was queued was timed against the old entry, so it is dropped before the switch.
  if (cur) EndQueue(cur);
  TrackEntry* e = NewEntry(track, animation, loop);
  e->mixDuration = cur ? GetMix(cur->animation, animation) : 0;
  SetCurrent(track, e);
  Drain();
  return e;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const Animation* a = data_->FindAnimation(name);
  if (!a) {
    Log::Error("Skeleton \"" + data_->name() + "\" has no animation \"" + std::string(name) + "\"");
    return nullptr;
  }
  return AddAnimation(track, a, loop, delay);
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation* animation, bool loop,
                                         float delay) {
  if (!animation || track < 0) {
    Log::Error("AnimationState: no animation or a negative track");
    return nullptr;
  }
  TrackEntry* last = ExpandTo(track);
  // New entries go after the last queued one, so the mix and the start time are worked out against
  // that one, not against the current entry.
  while (last && last->next)
    last = last->next;
  TrackEntry* e = NewEntry(track, animation, loop);
  if (!last) {
    // With nothing to follow, `delay` means seconds to wait. The entry becomes current and its
    // Start is delivered right away, but Update holds its clock until the wait is over.
    e->delay = std::max(0.f, delay);
    SetCurrent(track, e);
    Drain();
    return e;
  }
  e->mixDuration = GetMix(last->animation, animation);
  const float d = last->animation->duration;
  // The start is counted in the previous entry's track time. A loop of 2 seconds at trackTime 5
  // ends its current round at 2 * (1 + 2) = 6; with delay 0.5 and mix 0.2 the new entry starts at
  // 6.3.
  float end = last->trackTime;
  if (d > 0)
    end = last->loop ? d * (1 + std::floor(last->trackTime / d)) : std::max(d, last->trackTime);
  e->delay = end + delay - e->mixDuration;
  last->next = e;
  return e;
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mix) {
  TrackEntry* cur = GetCurrent(track);
  if (!cur) return nullptr;  // nothing to fade out
  EndQueue(cur);
  TrackEntry* e = NewEntry(track, &empty_, false);
  // Replaces the zero mix of a new entry before SetCurrent reads it. Zero or less ends the old
  // entry at once.
  e->mixDuration = mix;
  SetCurrent(track, e);
  Drain();
  return e;
}

TrackEntry* AnimationState::AddEmptyAnimation(int track, float mix, float delay) {
  // A current entry guarantees that AddAnimation queues instead of starting, so the delay
  // corrected below is a track time. With an end at 2, a pair mix of 0.2 and `mix` 0.5, the start
  // moves from 1.8 to 1.5.
  if (!GetCurrent(track)) return nullptr;
  TrackEntry* e = AddAnimation(track, &empty_, false, delay);
  // The mix is the caller's, not the pair's: move the start so the fade still ends on time.
  e->delay += e->mixDuration - mix;
  e->mixDuration = mix;
  return e;
}

void AnimationState::SetEmptyAnimations(float mix) {
  for (size_t t = 0; t < tracks_.size(); ++t)
    SetEmptyAnimation(static_cast<int>(t), mix);
}

void AnimationState::ClearTrack(int track) {
  TrackEntry* cur = GetCurrent(track);
  if (!cur) return;
  EndQueue(cur);
  EndEntry(cur);
  // Emptied before Drain, so callbacks already find the track free. There is no fade: the next
  // Apply simply leaves the track out.
  tracks_[track] = nullptr;
  Drain();
}

void AnimationState::ClearTracks() {
  for (size_t t = 0; t < tracks_.size(); ++t)
    ClearTrack(static_cast<int>(t));
}

void AnimationState::UpdateMixingFrom(TrackEntry* to, float delta) {
  TrackEntry* from = to->mixingFrom;
  if (!from) return;
  // The older fades advance first. The outgoing animation keeps playing while it fades, at its own
  // timeScale, whereas mixTime runs on the state's time alone.
  UpdateMixingFrom(from, delta);
  from->trackTime += delta * from->timeScale;
  to->mixTime += delta;
  if (to->mixTime >= to->mixDuration) {
    // Also ends whatever `from` was still mixing from, even if that fade was not finished.
    EndEntry(from);
    to->mixingFrom = nullptr;
  }
}

void AnimationState::Update(float delta) {
  delta *= timeScale;
  for (size_t t = 0; t < tracks_.size(); ++t) {
    TrackEntry* cur = tracks_[t];
    if (!cur) continue;
    float d = delta;
    // Only the time left after the wait is played: delay 0.3 with a step of 0.5 leaves d = 0.2.
    if (cur->delay > 0) {
      cur->delay -= d;
      if (cur->delay > 0) continue;
      d = -cur->delay;
      cur->delay = 0;
    }
    UpdateMixingFrom(cur, d);
    const float before = cur->trackTime;
    cur->trackTime += d * cur->timeScale;
    const float dur = cur->animation->duration;
    // A loop completes when its round number rises, once per step however many rounds went by:
    // with duration 2, going from 1.9 to 4.1 gives one event. A non-looping entry completes only
    // in the step that reaches its end.
    if (cur->loop ? dur > 0 && std::floor(cur->trackTime / dur) > std::floor(before / dur)
                  : before < dur && cur->trackTime >= dur)
      Queue(EventType::Complete, cur);
    bool moved = false;
    // A long step can pass several short entries, hence the loop. Each new one receives the
    // overshoot, so the timing doesn't drift: at trackTime 2.1 with a start at 1.8 it begins 0.3
    // in.
    while (cur->next && cur->trackTime >= cur->next->delay) {
      TrackEntry* n = cur->next;
      cur->next = nullptr;
      n->trackTime += (cur->trackTime - n->delay) * n->timeScale;
      // On a current entry a positive delay would mean waiting, and Apply would skip it.
      n->delay = 0;
      SetCurrent(static_cast<int>(t), n);
      cur = n;
      moved = true;
    }
    if (!moved && cur->empty_ && !cur->mixingFrom && !cur->next) {
      tracks_[t] = nullptr;  // faded out
      EndEntry(cur);
    }
  }
  Drain();
}

AnimationState::Pose& AnimationState::PoseAt(size_t index) {
  // Each pose is its own heap object, so the reference ApplyEntry holds stays valid when a deeper
  // fade adds more.
  while (poses_.size() <= index)
    poses_.push_back(std::make_unique<Pose>());
  return *poses_[index];
}

// Keeps local transforms and applied slot values only. Restore expects a pose saved from a
// skeleton with as many bones and slots.
void AnimationState::Save(const Skeleton& skeleton, Pose& pose) const {
  const auto& bones = skeleton.bones();
  const auto& slots = skeleton.slots();
  pose.bones.resize(bones.size());
  pose.slots.resize(slots.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    const Bone& b = bones[i];
    pose.bones[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
  for (size_t i = 0; i < slots.size(); ++i)
    pose.slots[i] = {slots[i].appliedColor, slots[i].appliedAttachment};
}

void AnimationState::Restore(const Pose& pose, Skeleton& skeleton) const {
  auto& bones = skeleton.bones();
  auto& slots = skeleton.slots();
  for (size_t i = 0; i < bones.size(); ++i) {
    const BonePose& p = pose.bones[i];
    Bone& b = bones[i];
    b.x = p.x, b.y = p.y, b.rotation = p.rotation, b.scaleX = p.scaleX, b.scaleY = p.scaleY;
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i].appliedColor = pose.slots[i].color;
    slots[i].appliedAttachment = pose.slots[i].attachment;
  }
}

namespace {

// Moves the skeleton's pose from `from` toward what it holds now by `t`; attachments switch
// halfway.
template <class PoseT>
void BlendFrom(const PoseT& from, Skeleton& skeleton, float t) {
  auto& bones = skeleton.bones();
  auto& slots = skeleton.slots();
  for (size_t i = 0; i < bones.size(); ++i) {
    const auto& p = from.bones[i];
    Bone& b = bones[i];
    b.x = Lerp(p.x, b.x, t), b.y = Lerp(p.y, b.y, t);
    b.rotation = LerpAngle(p.rotation, b.rotation, t);
    b.scaleX = Lerp(p.scaleX, b.scaleX, t), b.scaleY = Lerp(p.scaleY, b.scaleY, t);
  }
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i].appliedColor = Lerp(from.slots[i].color, slots[i].appliedColor, t);
    // At exactly 0.5 the new attachment already shows.
    if (t < 0.5f) slots[i].appliedAttachment = from.slots[i].attachment;
  }
}

}  // namespace

// A cross-fade needs both poses over the same base, so the base is kept, the old entry applied
// and kept, the base restored, the new entry applied, and the two blended.
void AnimationState::ApplyEntry(TrackEntry* entry, Skeleton& skeleton, size_t depth) {
  const bool covers = entry->alpha >= 1;
  // The common case, with no fade and full alpha, needs no pose copies.
  if (!entry->mixingFrom && covers) {
    ApplyAnimation(*entry->animation, skeleton, entry->trackTime, entry->loop);
    return;
  }
  // Each depth has two poses of its own, 0 and 1 at the top, 2 and 3 one fade down, so the
  // recursion can't overwrite `base`. Tracks are applied one after another and reuse them.
  Pose& base = PoseAt(depth * 2);
  Save(skeleton, base);
  if (entry->mixingFrom) {
    ApplyEntry(entry->mixingFrom, skeleton, depth + 1);
    Pose& from = PoseAt(depth * 2 + 1);
    Save(skeleton, from);
    Restore(base, skeleton);
    ApplyAnimation(*entry->animation, skeleton, entry->trackTime, entry->loop);
    const float m =
        entry->mixDuration > 0 ? std::min(1.f, entry->mixTime / entry->mixDuration) : 1.f;
    BlendFrom(from, skeleton, m);
  } else {
    ApplyAnimation(*entry->animation, skeleton, entry->trackTime, entry->loop);
  }
  // Alpha weighs the finished cross-fade against what lower tracks left: base rotation 0, result
  // 40 and alpha 0.25 give 10.
  if (!covers) BlendFrom(base, skeleton, std::max(0.f, entry->alpha));
}

void AnimationState::Apply(Skeleton& skeleton) {
  // Starting from the setup pose keeps last frame's values out of anything no animation sets now.
  // Tracks then follow in rising order, each working on the result of those below.
  for (Bone& b : skeleton.bones())
    b.SetToSetupPose();
  skeleton.ResetAppliedSlots();
  for (TrackEntry* e : tracks_)
    if (e && e->delay <= 0) ApplyEntry(e, skeleton, 0);
}

}  // namespace platform
