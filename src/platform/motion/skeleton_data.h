#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset_ref.h"
#include "platform/core/math.h"
#include "platform/render/sprite.h"

namespace platform {

// The setup pose of one bone, in its parent's space (the skeleton's for a root).
struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  // parents come before their children
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

// A picture fixed to a slot's bone: a sprite stretched over width x height skeleton units,
// placed by its centre's offset, rotation and scale in the bone's space.
struct RegionAttachment {
  std::string name;
  AssetRef<Sprite> sprite;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 1, height = 1;
  Color color;
  // The corners in the bone's space: top-left, top-right, bottom-right, bottom-left.
  Vec2 corners[4];
  void UpdateCorners();
};
using Attachment = RegionAttachment;

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty for none
  Color color;
};

// Attachments by slot and name. Lookups are linear within a slot: slots hold a handful.
class Skin {
 public:
  explicit Skin(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // Puts `attachment` under `name` in `slot`, replacing what was there (null removes it).
  void SetAttachment(int slot, std::string_view name, std::shared_ptr<Attachment> attachment);
  Attachment* GetAttachment(int slot, std::string_view name) const;
  std::shared_ptr<Attachment> SharedAttachment(int slot, std::string_view name) const;
  // Copies every entry of `other` over this skin's.
  void AddAll(const Skin& other);
  // Grows with each change, so skeletons know to look their attachments up again.
  int version() const { return version_; }
  // Loads every attachment's art now, so showing one later (a blink) never loads mid-frame.
  void LoadArt() const {
    for (const auto& entries : slots_)
      for (const Entry& e : entries)
        if (e.attachment) e.attachment->sprite.Get();
  }

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<Attachment> attachment;
  };
  std::string name_;
  std::vector<std::vector<Entry>> slots_;
  int version_ = 0;
};

enum class TimelineType { Rotate, Translate, Scale, Attachment, Color };

struct Keyframe {
  float time = 0;
  float v[4] = {0, 0, 0, 0};  // angle | x, y | r, g, b, a
  std::string name;           // attachment keys; empty hides the slot
  bool stepped = false;       // holds its value until the next key
};

// Keys of one property of one bone or slot, sorted by time.
struct Timeline {
  TimelineType type = TimelineType::Rotate;
  int target = 0;  // bone or slot index
  std::vector<Keyframe> keys;
  // The key in force at `time`: the last at or before it, or -1 before the first.
  int KeyAt(float time) const;
  // The interpolated values at `time` (first key's before it, last key's after the last).
  void Sample(float time, float (&out)[4]) const;
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<Timeline> timelines;
};

// Moves a bone toward a target (another bone or a fixed point in skeleton space): up to
// `reach` units of translation and `rotate` (0..1) of the turn that aims its x axis there.
struct ConstraintData {
  std::string name;
  int bone = 0;
  int target = -1;  // bone index, or -1 for `offset`
  Vec2 offset;
  float reach = 0;
  float rotate = 0;
  bool enabled = true;  // in the setup state
};

// An immutable skeleton description loaded from JSON (format: SKELETON_FORMAT.md).
class SkeletonData {
 public:
  // By resource path ("skeletons/walker"), cached per engine context; null (logged) when it is
  // missing or unreadable.
  static std::shared_ptr<SkeletonData> Load(std::string_view path);
  // From JSON text; `name` is used in log lines. Null (logged) when it is not a skeleton.
  static std::shared_ptr<SkeletonData> Parse(std::string_view json, std::string_view name);

  const std::string& name() const { return name_; }
  const std::vector<BoneData>& bones() const { return bones_; }
  const std::vector<SlotData>& slots() const { return slots_; }
  const std::vector<std::unique_ptr<Skin>>& skins() const { return skins_; }
  const std::vector<Animation>& animations() const { return animations_; }
  const std::vector<ConstraintData>& constraints() const { return constraints_; }
  // The skin names in file order, "default" first.
  std::vector<std::string> SkinNames() const;

  int FindBone(std::string_view name) const;  // -1 when absent
  int FindSlot(std::string_view name) const;
  int FindConstraint(std::string_view name) const;
  const Skin* FindSkin(std::string_view name) const;
  const Skin& defaultSkin() const { return *skins_.front(); }
  const Animation* FindAnimation(std::string_view name) const;

 private:
  friend class SkeletonReader;  // Parse, one section at a time
  std::string name_;
  std::vector<BoneData> bones_;
  std::vector<SlotData> slots_;
  std::vector<std::unique_ptr<Skin>> skins_;  // [0] is "default"
  std::vector<Animation> animations_;
  std::vector<ConstraintData> constraints_;
};

template <>
struct AssetLoader<SkeletonData> {
  static std::shared_ptr<SkeletonData> Load(std::string_view path) {
    return SkeletonData::Load(path);
  }
};

}  // namespace platform
