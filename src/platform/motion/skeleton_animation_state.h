#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/motion/skeleton.h"

namespace platform {

class AnimationState;

// One animation played on a track. Owned by the AnimationState; a pointer stays valid until
// the entry's end event has been delivered.
struct TrackEntry {
  using Callback = std::function<void(TrackEntry&)>;

  const Animation* animation = nullptr;
  int trackIndex = 0;
  bool loop = false;
  // Seconds played (scaled by timeScale); set it right after SetAnimation to start elsewhere.
  float trackTime = 0;
  float timeScale = 1;
  float alpha = 1;  // how much of this track covers the tracks below it
  // Queued entries: the previous entry's track time at which this one starts. The current
  // entry of a track that was empty: seconds to wait before it plays.
  float delay = 0;
  float mixDuration = 0, mixTime = 0;
  TrackEntry* mixingFrom = nullptr;
  TrackEntry* next = nullptr;

  // Start: it became current. Interrupt: another replaced it (it mixes out). Complete: it
  // reached its end (each loop, when looping). End: it will never be applied again.
  Callback onStart, onInterrupt, onComplete, onEnd;

  const std::string& animationName() const { return animation->name; }
  // The animation time it is showing.
  float AnimationTime() const;
  bool IsEmptyAnimation() const;

 private:
  friend class AnimationState;
  bool ended_ = false;
  bool empty_ = false;
};

// Plays animations of one skeleton on numbered tracks; higher tracks are applied over lower
// ones. A change of animation on a track cross-fades over the mix duration (the per-pair one
// if set, else defaultMix); the empty animation fades a track out.
class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  float defaultMix = 0;
  float timeScale = 1;
  // Called for every entry, before the entry's own callbacks.
  TrackEntry::Callback onStart, onInterrupt, onComplete, onEnd;

  void SetMix(std::string_view from, std::string_view to, float duration);
  float GetMix(const Animation* from, const Animation* to) const;

  // Plays `name` now, mixing from what the track showed. Null (logged) for an unknown name.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry* SetAnimation(int track, const Animation* animation, bool loop);
  // Queues `name` after the track's last entry: it starts `delay` seconds after that one ends
  // (a looping one: the end of the loop in progress), less the mix duration, so the cross-fade
  // finishes as it ends. On an empty track it is played after `delay` seconds.
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntry* AddAnimation(int track, const Animation* animation, bool loop, float delay);
  // Fades the track out to what lies below it (the setup pose for track 0) over `mix` seconds;
  // the track is then cleared.
  TrackEntry* SetEmptyAnimation(int track, float mix);
  TrackEntry* AddEmptyAnimation(int track, float mix, float delay);
  void SetEmptyAnimations(float mix);
  void ClearTrack(int track);
  void ClearTracks();

  TrackEntry* GetCurrent(int track) const;
  int trackCount() const { return static_cast<int>(tracks_.size()); }

  // Advances every track by `delta` seconds; events are delivered before it returns.
  void Update(float delta);
  // Poses `skeleton` from its setup pose with every track (world transforms not updated).
  void Apply(Skeleton& skeleton);

 private:
  struct BonePose {
    float x, y, rotation, scaleX, scaleY;
  };
  struct SlotPose {
    Color color;
    const Attachment* attachment;
  };
  struct Pose {
    std::vector<BonePose> bones;
    std::vector<SlotPose> slots;
  };
  enum class EventType { Start, Interrupt, Complete, End };
  struct Event {
    EventType type;
    TrackEntry* entry;
  };

  TrackEntry* NewEntry(int track, const Animation* animation, bool loop);
  TrackEntry* ExpandTo(int track);
  void SetCurrent(int track, TrackEntry* entry);
  void EndEntry(TrackEntry* entry);  // it and what it mixes from
  void EndQueue(TrackEntry* entry);  // what is queued after it
  void Queue(EventType type, TrackEntry* entry);
  void Drain();
  void UpdateMixingFrom(TrackEntry* to, float delta);
  void ApplyEntry(TrackEntry* entry, Skeleton& skeleton, size_t depth);
  void Save(const Skeleton& skeleton, Pose& pose) const;
  void Restore(const Pose& pose, Skeleton& skeleton) const;
  Pose& PoseAt(size_t index);

  std::shared_ptr<const SkeletonData> data_;
  Animation empty_;
  std::vector<TrackEntry*> tracks_;
  struct MixPair {
    const Animation* from;
    const Animation* to;
    float duration;
  };
  std::vector<MixPair> mixes_;
  std::vector<std::unique_ptr<TrackEntry>> owned_;
  std::vector<TrackEntry*> free_;
  std::vector<Event> events_;
  std::vector<TrackEntry*> ended_;
  bool draining_ = false;
  std::vector<std::unique_ptr<Pose>> poses_;  // scratch, reused frame to frame
};

}  // namespace platform
