#pragma once

#include <memory>
#include <string>

#include "platform/core/asset_ref.h"
#include "platform/motion/skeleton.h"
#include "platform/motion/skeleton_animation_state.h"
#include "platform/render/drawable.h"

namespace platform {

// A skeleton drawn at its object and animated every frame: time advances in Update (scaled
// time unless `unscaledTime`), the pose is applied in LateUpdate so animations set during
// Update show in the same frame. One skeleton unit is one unit of the object's space.
class SkeletonAnimation : public Drawable {
  RC_COMPONENT(SkeletonAnimation)
 public:
  AssetRef<SkeletonData> skeletonData;
  std::string initialSkinName;  // empty: the default skin
  std::string animationName;    // played on track 0 at start; empty: none
  bool loop = true;
  float timeScale = 1;
  bool unscaledTime = false;
  float defaultMix = 0;
  Color color;

  // Null while there is no (loadable) skeleton data. Built at Start or on first use, and again
  // when the data path changes.
  Skeleton* skeleton();
  AnimationState* state();
  // Rebuilds the skeleton and the state from `skeletonData` (after changing it).
  void Initialize();

  Bounds bounds() const override;
  void Draw(Renderer& renderer, const CameraView& view) override;
  void NeedsArt(const CameraView& view, std::vector<Sprite::Need>& out) override;
  void Fields(FieldVisitor& f) override;

 protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  // Calls `part(sprite, quad, density)` for each attachment that shows through `view`, back to
  // front, with its corners in screen pixels and the density its art is drawn at.
  template <class Part>
  void ForEachPart(const CameraView& view, Part&& part) const;
  void Pose();
  void EnsureInitialized();
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  bool initialized_ = false;
  std::string initialized_path_;
};

}  // namespace platform
