/*
 * Holds a skeleton's pose and turns it into world transforms. Slots are first reset to their own
 * state, then ApplyAnimation writes local bone poses and applied slot values, and
 * UpdateWorldTransform computes the bone matrices and runs the constraints on top. Constraints
 * change the applied pose, not the local one, so their effect does not pile up from frame to
 * frame. Attachments are found by name and kept as pointers, which are looked up again when the
 * skin or its version changes.
 */
#include "platform/motion/skeleton.h"

#include <cmath>

#include "platform/core/log.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.f;

}  // namespace

void Bone::SetToSetupPose() {
  x = data->x, y = data->y, rotation = data->rotation;
  scaleX = data->scaleX, scaleY = data->scaleY;
}

float Bone::worldRotation() const {
  // The angle of the bone's x axis, (a, c), in skeleton space: a = 0 and c = 1 give 90 degrees.
  return std::atan2(c, a) / kDegToRad;
}

// Bones and slots point into the shared data, which data_ keeps alive. The skin starts out empty,
// so lookups fall through to the data's default skin.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data)
    : data_(std::move(data)), skin_(std::make_unique<Skin>("default")) {
  bones_.resize(data_->bones().size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    bones_[i].data = &data_->bones()[i];
    bones_[i].parent = data_->bones()[i].parent;
  }
  slots_.resize(data_->slots().size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].data = &data_->slots()[i];
    slots_[i].bone = data_->slots()[i].bone;
  }
  constraint_enabled_.resize(data_->constraints().size());
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[i];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots_[i];
}

bool Skeleton::SetSkin(std::string_view name) {
  const Skin* source = data_->FindSkin(name);
  if (!source) {
    Log::Error("Skeleton \"" + data_->name() + "\" has no skin \"" + std::string(name) + "\"");
    return false;
  }
  skin_ = std::make_unique<Skin>(std::string(name));
  // The default skin need not be copied, since GetAttachment falls back to it anyway.
  if (source != &data_->defaultSkin()) skin_->AddAll(*source);
  // The new skin has a version of its own, which could equal the last one seen; -1 keeps
  // ResolveAttachments from taking the two for the same.
  skin_version_ = -1;
  ResolveAttachments();
  return true;
}

const Attachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
  if (name.empty()) return nullptr;
  if (const Attachment* a = skin_->GetAttachment(slot, name)) return a;
  return data_->defaultSkin().GetAttachment(slot, name);
}

const Attachment* Skeleton::GetAttachment(std::string_view slot, std::string_view name) const {
  return GetAttachment(data_->FindSlot(slot), name);
}

bool Skeleton::SetAttachment(std::string_view slot_name, std::string_view name) {
  Slot* slot = FindSlot(slot_name);
  const Attachment* a = slot ? GetAttachment(slot->data->index, name) : nullptr;
  // An empty name finds no attachment yet is valid: it empties the slot. On failure the slot keeps
  // what it showed.
  if (!slot || (!a && !name.empty())) {
    Log::Error("Skeleton \"" + data_->name() + "\": no attachment \"" + std::string(name) +
               "\" for slot \"" + std::string(slot_name) + "\"");
    return false;
  }
  slot->attachmentName = std::string(name);
  slot->attachment = slot->appliedAttachment = a;
  return true;
}

// This overwrites the applied attachments as well, so a changed skin has to be resolved before
// animation keys are applied, as ResetAppliedSlots does. If the skin has not changed since, the
// call in UpdateWorldTransform returns at once and leaves the animated attachments alone.
void Skeleton::ResolveAttachments() {
  if (skin_version_ == skin_->version()) return;
  skin_version_ = skin_->version();
  for (Slot& s : slots_) {
    s.attachment = GetAttachment(s.data->index, s.attachmentName);
    s.appliedAttachment = s.attachment;
  }
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& b : bones_)
    b.SetToSetupPose();
  // Constraint switches count as part of the bones' setup pose, so this undoes earlier
  // SetConstraintEnabled calls.
  for (size_t i = 0; i < constraint_enabled_.size(); ++i)
    constraint_enabled_[i] = data_->constraints()[i].enabled;
}

void Skeleton::SetSlotsToSetupPose() {
  // Every slot is looked up afresh below, so the skin's present version is already dealt with.
  skin_version_ = skin_->version();
  for (Slot& s : slots_) {
    s.color = s.appliedColor = s.data->color;
    s.attachmentName = s.data->attachment;
    s.attachment = s.appliedAttachment = GetAttachment(s.data->index, s.attachmentName);
  }
}

void Skeleton::ResetAppliedSlots() {
  ResolveAttachments();
  for (Slot& s : slots_) {
    s.appliedColor = s.color;
    s.appliedAttachment = s.attachment;
  }
}

bool Skeleton::SetConstraintEnabled(std::string_view name, bool enabled) {
  const int i = data_->FindConstraint(name);
  if (i < 0) {
    Log::Error("Skeleton \"" + data_->name() + "\" has no constraint \"" + std::string(name) +
               "\"");
    return false;
  }
  constraint_enabled_[i] = enabled;
  return true;
}

bool Skeleton::IsConstraintEnabled(std::string_view name) const {
  const int i = data_->FindConstraint(name);
  return i >= 0 && constraint_enabled_[i];
}

// Rebuilds one bone from its applied pose; the parent's world transform must be up to date. With a
// parent at (10, 0) turned by 90 degrees (a = 0, b = -1, c = 1, d = 0), a child at (2, 0) lands at
// (10, 2).
void Skeleton::UpdateBoneWorld(Bone& bone) {
  const float r = bone.appliedRotation * kDegToRad;
  const float cs = std::cos(r), sn = std::sin(r);
  const float la = cs * bone.scaleX, lb = -sn * bone.scaleY;
  const float lc = sn * bone.scaleX, ld = cs * bone.scaleY;
  if (bone.parent < 0) {
    bone.a = la, bone.b = lb, bone.c = lc, bone.d = ld;
    bone.worldX = bone.appliedX, bone.worldY = bone.appliedY;
    return;
  }
  const Bone& p = bones_[bone.parent];
  bone.a = p.a * la + p.b * lc, bone.b = p.a * lb + p.b * ld;
  bone.c = p.c * la + p.d * lc, bone.d = p.c * lb + p.d * ld;
  bone.worldX = p.a * bone.appliedX + p.b * bone.appliedY + p.worldX;
  bone.worldY = p.c * bone.appliedX + p.d * bone.appliedY + p.worldY;
}

void Skeleton::UpdateWorldTransform() {
  ResolveAttachments();
  for (Bone& b : bones_) {
    b.appliedX = b.x, b.appliedY = b.y, b.appliedRotation = b.rotation;
    UpdateBoneWorld(b);
  }
  // Constraints run in list order, and each sees the bones as the earlier ones left them.
  for (size_t i = 0; i < constraint_enabled_.size(); ++i)
    if (constraint_enabled_[i]) ApplyConstraint(data_->constraints()[i]);
}

void Skeleton::ApplyConstraint(const ConstraintData& con) {
  Bone& bone = bones_[con.bone];
  const Vec2 target =
      con.target >= 0 ? Vec2{bones_[con.target].worldX, bones_[con.target].worldY} : con.offset;
  float dx = target.x - bone.worldX, dy = target.y - bone.worldY;
  const float dist = std::hypot(dx, dy);
  // On its target already, the bone has no way to go and no direction to turn to; dividing by dist
  // would fail too.
  if (dist <= 1e-6f) return;
  if (con.reach > 0) {
    // The shift, capped at `reach`, in the parent's space (where the local pose lives).
    const float k = std::min(dist, con.reach) / dist;
    // With a distance of (6, 8), so dist 10, and a reach of 4, k is 0.4 and the shift (2.4, 3.2),
    // which is 4 long.
    float sx = dx * k, sy = dy * k;
    if (bone.parent >= 0) {
      const Bone& p = bones_[bone.parent];
      const float det = p.a * p.d - p.b * p.c;
      // A parent flattened to no area has no inverse; the shift is then added unconverted.
      if (std::abs(det) > 1e-9f) {
        const float lx = (p.d * sx - p.b * sy) / det, ly = (-p.c * sx + p.a * sy) / det;
        sx = lx, sy = ly;
      }
    }
    bone.appliedX += sx, bone.appliedY += sy;
  }
  if (con.rotate > 0) {
    float turn = std::atan2(dy, dx) / kDegToRad - bone.worldRotation();
    // Takes the shorter way round: a target at 170 degrees and a bone at -170 give 340, which
    // becomes -20. A rotate of 0.5 then turns the bone by -10.
    turn = std::remainder(turn, 360.f);
    bone.appliedRotation += turn * con.rotate;
  }
  // Bones come parents first, so everything after this one may hang from it.
  UpdateBoneWorld(bone);
  // They are rebuilt from their applied poses, not from the local ones, so what earlier
  // constraints did to them is kept.
  for (size_t i = static_cast<size_t>(con.bone) + 1; i < bones_.size(); ++i)
    UpdateBoneWorld(bones_[i]);
}

void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time, bool loop) {
  // The check keeps fmod from dividing by zero, which would give NaN. With a duration of 2, time 5
  // becomes 1 when looping and 2 when not.
  if (animation.duration > 0) {
    if (loop)
      time = std::fmod(time, animation.duration);
    else if (time > animation.duration)
      time = animation.duration;
  }
  auto& bones = skeleton.bones();
  auto& slots = skeleton.slots();
  // Only channels that have a timeline are written. A bone value without one keeps whatever it
  // held before, not its setup value.
  for (const Timeline& tl : animation.timelines) {
    float v[4] = {0, 0, 0, 0};
    switch (tl.type) {
      case TimelineType::Rotate: {
        Bone& b = bones[tl.target];
        tl.Sample(time, v);
        b.rotation = b.data->rotation + v[0];
        break;
      }
      case TimelineType::Translate: {
        Bone& b = bones[tl.target];
        tl.Sample(time, v);
        b.x = b.data->x + v[0], b.y = b.data->y + v[1];
        break;
      }
      case TimelineType::Scale: {
        Bone& b = bones[tl.target];
        tl.Sample(time, v);
        b.scaleX = b.data->scaleX * v[0], b.scaleY = b.data->scaleY * v[1];
        break;
      }
      case TimelineType::Attachment: {
        const int k = tl.KeyAt(time);
        // Before the first key the slot keeps the attachment it already had applied.
        if (k < 0) break;
        slots[tl.target].appliedAttachment = skeleton.GetAttachment(tl.target, tl.keys[k].name);
        break;
      }
      case TimelineType::Color: {
        tl.Sample(time, v);
        slots[tl.target].appliedColor = {v[0], v[1], v[2], v[3]};
        break;
      }
    }
  }
}

}  // namespace platform
