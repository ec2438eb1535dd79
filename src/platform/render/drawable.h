#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/sprite.h"

namespace platform {

class Renderer;
struct CameraView;

// A world-space box, axis-aligned.
struct Bounds {
  Vec3 center;
  Vec3 size;
  Vec3 extents() const { return size * 0.5f; }
  Vec3 min() const { return center - extents(); }
  Vec3 max() const { return center + extents(); }
  // The box around `count` points.
  static Bounds Around(const Vec3* points, int count);
};

// The ordered sorting layers of the engine context; the first is drawn first. Starts as
// {"Default"}. Names that are not in the list draw in "Default".
class SortingLayers {
 public:
  static void Set(std::vector<std::string> names);
  static const std::vector<std::string>& names();
  // The position of `name` in the list, or -1.
  static int IndexOf(std::string_view name);
};

// Something drawn in the world by the cameras: sprites, text meshes, skeletons, particles.
// While enabled it is in the engine context's list of drawables; each camera draws the ones on
// layers it sees, back to front: by sorting layer, order in layer, then z (larger z first),
// then in the order they were enabled.
class Drawable : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  ~Drawable() override;
  // Draws itself through `view` (the mapping of the camera drawing it).
  virtual void Draw(Renderer& renderer, const CameraView& view) = 0;
  // Where it is in the world.
  virtual Bounds bounds() const;
  // Adds the vector art the next Draw through `view` will ask for, so new rasters can be made
  // together before drawing (Sprite::Prepare).
  virtual void NeedsArt(const CameraView& /*view*/, std::vector<Sprite::Need>& /*out*/) {}

  // The index of its sorting layer in SortingLayers (resolving "Default" for unknown names).
  int sortingLayerIndex();
  uint64_t sequence() const { return sequence_; }
  void Fields(FieldVisitor& f) override;

 protected:
  // Subclasses that override these must call them.
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool listed_ = false;
  size_t list_index_ = 0;
  uint64_t sequence_ = 0;
  std::string resolved_name_;
  int resolved_version_ = 0;
  int resolved_index_ = 0;
  bool warned_ = false;
};

}  // namespace platform
