#pragma once

#include "platform/core/object.h"

namespace platform {

// An axis-aligned rectangle: (x, y) is the lower left corner, y up.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The layout box of a UI element. Its rectangle follows the parent's: the anchors are fractions
// of the parent's rectangle, the pivot a fraction of its own, anchoredPosition the pivot's offset
// from the anchor point and sizeDelta what the size adds to the anchors' span. The object's
// Transform carries the resulting local position (kept in sync both ways), plus scale and z
// rotation, both around the pivot. Under an overlay canvas, world space is screen pixels with
// the origin at the bottom left.
class RectTransform : public Component {
  RC_COMPONENT(RectTransform)
 public:
  enum class Axis { Horizontal, Vertical };

  // The object's RectTransform, added when missing.
  static RectTransform* Of(GameObject* go);

  Vec2 anchorMin() const { return anchor_min_; }
  Vec2 anchorMax() const { return anchor_max_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchored_position_; }
  Vec2 sizeDelta() const { return size_delta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);

  // The lower left and upper right corners relative to the anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Sets sizeDelta so the size along `axis` becomes `size` for the parent's current rectangle.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // In local space: the pivot is the origin.
  Rect rect() const;
  float width() const { return rect().width; }
  float height() const { return rect().height; }
  // Corners in world space: lower left, upper left, upper right, lower right.
  void GetWorldCorners(Vec3 (&corners)[4]) const;
  // The box's axis-aligned bounds in world space (screen pixels under an overlay canvas).
  Rect WorldRect() const;
  Affine LocalToWorld() const;
  Vec3 ScreenToLocalPoint(Vec2 screen) const;
  // Whether a screen point falls inside the box (any rotation or scale).
  bool ContainsScreenPoint(Vec2 screen) const;

  void Fields(FieldVisitor& f) override;

  // Layout of this box inside `parent` (the parent's rect): writes the local position into the
  // Transform and returns this box's own rect. Used by the canvas pass.
  Rect Layout(const Rect& parent);
  // Resolves any object under a canvas: its world matrix and rect, from the canvas down.
  static void Resolve(const GameObject* go, Affine& world, Rect& rect);

 protected:
  void Awake() override;

 private:
  friend struct CanvasPass;
  void Resync();

  Vec2 anchor_min_{0.5f, 0.5f};
  Vec2 anchor_max_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchored_position_;
  Vec2 size_delta_{100, 100};
  // The local position last written to the Transform. A Transform moved by someone else since
  // (a tween, SetPosition) moves anchoredPosition by the same amount at the next layout.
  Vec2 written_;
  bool has_written_ = false;
};

}  // namespace platform
