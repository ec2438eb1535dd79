#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/motion/skeleton_data.h"

namespace platform {

// One bone of a posed skeleton: its local pose (animated) and its transform in skeleton space,
// worldX/Y plus the linear part [a b; c d] (columns: the bone's x and y axes).
struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
  // The local pose after constraints, from which the world transform was made.
  float appliedX = 0, appliedY = 0, appliedRotation = 0;

  void SetToSetupPose();
  float worldRotation() const;  // degrees
  Vec2 LocalToWorld(Vec2 p) const {
    return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY};
  }
};

// A slot's own colour and attachment (SetToSetupPose resets them), and what the animations made
// of them this frame (what is drawn).
struct Slot {
  const SlotData* data = nullptr;
  int bone = 0;
  Color color;
  std::string attachmentName;  // empty: nothing shown
  const Attachment* attachment = nullptr;
  Color appliedColor;
  const Attachment* appliedAttachment = nullptr;
};

// A posed instance of a SkeletonData. Its skin is its own copy, so putting an attachment into
// it changes this skeleton only; lookups fall back to the data's default skin.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }

  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);
  int FindSlotIndex(std::string_view name) const { return data_->FindSlot(name); }

  // Shows the named skin (its attachments replace the default skin's); false (logged) when the
  // data has no such skin. Slots keep their attachment names and show the new skin's pictures.
  bool SetSkin(std::string_view name);
  Skin* skin() { return skin_.get(); }
  // In the current skin, else the data's default skin; null when neither has it.
  const Attachment* GetAttachment(int slot, std::string_view name) const;
  const Attachment* GetAttachment(std::string_view slot, std::string_view name) const;
  // Shows `name` (empty: nothing) in the slot; false (logged) when it is not found.
  bool SetAttachment(std::string_view slot, std::string_view name);

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  // The animated slot state starts from the slots' own (AnimationState::Apply does this).
  void ResetAppliedSlots();

  bool SetConstraintEnabled(std::string_view name, bool enabled);  // false: no such constraint
  bool IsConstraintEnabled(std::string_view name) const;

  // Bones' world transforms from their local poses, then the enabled constraints.
  void UpdateWorldTransform();

 private:
  void ResolveAttachments();  // after a skin change
  void UpdateBoneWorld(Bone& bone);
  void ApplyConstraint(const ConstraintData& c);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::unique_ptr<Skin> skin_;
  int skin_version_ = -1;
  std::vector<bool> constraint_enabled_;
};

// Poses `skeleton` with `animation` at `time` (wrapped when looping, else held at its end):
// rotation and translation are added to the setup pose, scale multiplies it; slot keys set the
// applied attachment and colour. World transforms are not updated.
void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time, bool loop);

}  // namespace platform
