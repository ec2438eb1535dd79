/*
 * Plays animations on a skeleton and draws its slots as textured quads. The skeleton and its
 * animation state are built on first use and again when the data asset's path changes. Update
 * moves the animation time on; LateUpdate applies it and computes the bone transforms that bounds,
 * NeedsArt and Draw read. NeedsArt and Draw share ForEachPart, so for the same view and pose they
 * agree on which parts show and at what density.
 */
#include "platform/motion/skeleton_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_file.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace platform {

void SkeletonAnimation::Fields(FieldVisitor& f) {
  Drawable::Fields(f);
  f.Field("skeletonData", skeletonData);
  f.Field("initialSkinName", initialSkinName);
  f.Field("animationName", animationName);
  f.Field("loop", loop);
  f.Field("timeScale", timeScale);
  f.Field("unscaledTime", unscaledTime);
  f.Field("defaultMix", defaultMix);
  f.Field("color", color);
}

void SkeletonAnimation::Initialize() {
  // Set before the check for missing data, so that a failed load is not tried again on each call,
  // only when the path changes.
  initialized_ = true;
  initialized_path_ = skeletonData.path();
  skeleton_.reset();
  state_.reset();
  std::shared_ptr<SkeletonData> data = skeletonData.shared();
  if (!data) return;
  skeleton_ = std::make_unique<Skeleton>(data);
  state_ = std::make_unique<AnimationState>(data);
  state_->defaultMix = defaultMix;
  if (!initialSkinName.empty() && skeleton_->SetSkin(initialSkinName))
    skeleton_->SetSlotsToSetupPose();
  if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
  // Posing at once gives bounds and drawing valid transforms before the first LateUpdate.
  Pose();
}

void SkeletonAnimation::EnsureInitialized() {
  // Only the path is compared. The initial skin, animationName, loop and defaultMix are read while
  // building, so changing them later does nothing until a rebuild; timeScale, unscaledTime and
  // color are read as they are used.
  if (!initialized_ || initialized_path_ != skeletonData.path()) Initialize();
}

// Null when there is no data. The component owns the skeleton, and a rebuild destroys it, so
// callers should not hold the pointer across a change of skeletonData.
Skeleton* SkeletonAnimation::skeleton() {
  EnsureInitialized();
  return skeleton_.get();
}

AnimationState* SkeletonAnimation::state() {
  EnsureInitialized();
  return state_.get();
}

// Not in Awake: code that adds the component sets its fields afterwards.
void SkeletonAnimation::Start() {
  EnsureInitialized();
}

void SkeletonAnimation::Update() {
  EnsureInitialized();
  if (!state_) return;
  const float dt = unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  state_->Update(dt * timeScale);
}

void SkeletonAnimation::LateUpdate() {
  Pose();
}

void SkeletonAnimation::Pose() {
  if (!skeleton_) return;
  // Apply writes the local pose that the next call turns into matrices; in the other order the
  // bones would lag a pose behind.
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

Bounds SkeletonAnimation::bounds() const {
  const Affine m = transform().LocalToWorld();
  if (!skeleton_) return {m.t, {}};
  bool any = false;
  Vec3 lo, hi;
  for (const Slot& s : skeleton_->slots()) {
    if (!s.appliedAttachment) continue;
    const Bone& bone = skeleton_->bones()[s.bone];
    for (const Vec2& c : s.appliedAttachment->corners) {
      const Vec2 p = bone.LocalToWorld(c);
      const Vec3 w = m.Apply({p.x, p.y, 0});
      // The first corner sets both ends. Starting from the zero vectors would stretch the box to
      // the world origin.
      if (!any) {
        lo = hi = w;
        any = true;
      }
      lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
      hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
  }
  if (!any) return {m.t, {}};
  return {(lo + hi) * 0.5f, hi - lo};
}

// Calls `part` for the visible slots in slot order, so later slots are drawn over earlier ones.
// The quad is reused for the next slot, so `part` must be done with it when it returns.
template <class Part>
void SkeletonAnimation::ForEachPart(const CameraView& view, Part&& part) const {
  if (!skeleton_ || color.a <= 0.f) return;
  const Affine m = transform().LocalToWorld();
  // The longer of the object's two axes: scaled by 2 across and 3 up, it gives 3, enough density
  // for both.
  const float object_stretch =
      std::max(std::hypot(m.m[0][0], m.m[1][0]), std::hypot(m.m[0][1], m.m[1][1]));
  static constexpr Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  Vertex quad[4];
  for (const Slot& s : skeleton_->slots()) {
    const Attachment* a = s.appliedAttachment;
    if (!a) continue;
    const Color c{color.r * s.appliedColor.r * a->color.r, color.g * s.appliedColor.g * a->color.g,
                  color.b * s.appliedColor.b * a->color.b, color.a * s.appliedColor.a * a->color.a};
    if (c.a <= 0.f) continue;
    Sprite* sprite = a->sprite.Get();
    if (!sprite) continue;
    const Bone& bone = skeleton_->bones()[s.bone];
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
      const Vec2 p = bone.LocalToWorld(a->corners[i]);
      const Vec2 px = view.ToPixels(m.Apply({p.x, p.y, 0}));
      quad[i] = {px, c, kUv[i]};
      if (i == 0) {
        x0 = x1 = px.x, y0 = y1 = px.y;
      } else {
        // A turned bone can put any corner outermost, so the screen test needs the box around all
        // four.
        x0 = std::min(x0, px.x), x1 = std::max(x1, px.x);
        y0 = std::min(y0, px.y), y1 = std::max(y1, px.y);
      }
    }
    if (x1 < 0 || y1 < 0 || x0 > view.width || y0 > view.height) continue;  // off screen
    // Vector art is rasterized for the density at which this part covers the screen. Bone scale
    // is left out: an animated squash would otherwise rasterize again whenever it crosses a step.
    const Vec2 size = sprite->size();
    // A sprite 2 wide shown 3 wide needs 1.5 times the density; the more stretched side decides,
    // and a side without size counts as 1.
    const float part_stretch =
        std::max(size.x > 0 ? a->width * std::abs(a->scaleX) / size.x : 1.f,
                 size.y > 0 ? a->height * std::abs(a->scaleY) / size.y : 1.f);
    part(*sprite, quad, view.ppu * object_stretch * part_stretch);
  }
}

void SkeletonAnimation::NeedsArt(const CameraView& view, std::vector<Sprite::Need>& out) {
  ForEachPart(view, [&](Sprite& sprite, const Vertex(&)[4], float density) {
    if (sprite.isVector()) out.push_back({&sprite, density});
  });
}

void SkeletonAnimation::Draw(Renderer& renderer, const CameraView& view) {
  // Two triangles that share the diagonal from corner 0 to corner 2.
  static constexpr int kIndices[6] = {0, 1, 2, 2, 3, 0};
  ForEachPart(view, [&](Sprite& sprite, const Vertex(&quad)[4], float density) {
    // A part whose texture is not available is left out of this draw.
    if (const Texture* texture = sprite.TextureFor(density))
      renderer.DrawGeometry(texture, quad, kIndices);
  });
}

}  // namespace platform
