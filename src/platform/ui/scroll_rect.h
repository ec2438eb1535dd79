#pragma once

#include <span>

#include "platform/core/handle.h"
#include "platform/core/scene_file.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_event.h"

namespace platform {

// A scroll view: dragging moves `content` inside `viewport` (its own rectangle when none) along
// the enabled axes; Clamped keeps the content covering the viewport, and with inertia a flick
// glides on and slows down. normalizedPosition is (0, 0) with the content's lower left corner at
// the viewport's, (1, 1) with its upper right corner there.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
  RC_COMPONENT(ScrollRect)
 public:
  enum class MovementType { Unrestricted, Clamped };

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;  // of the speed kept after one second
  UIEvent<Vec2> onValueChanged;

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  Vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void Fields(FieldVisitor& f) override;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  RectTransform* Viewport() const;
  // Content and viewport bounds in the viewport's local space.
  bool Bounds(Rect& view, Rect& content_bounds) const;
  // Moves the content by `delta` (viewport space), clamped when asked.
  void MoveContent(Vec2 delta, bool clamp);
  Vec2 ClampDelta(Vec2 delta) const;
  Vec2 ViewportLocal(Vec2 screen) const;

  void NotifyIfMoved();

  bool dragging_ = false;
  Vec2 last_local_;  // the pointer in viewport space at the last drag event
  Vec2 frame_move_;  // dragged since the last LateUpdate
  Vec2 velocity_;    // viewport units per second
  Vec2 last_value_{-1, -1};
};

std::span<const EnumName> EnumNames(ScrollRect::MovementType);

}  // namespace platform
