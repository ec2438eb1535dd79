/*
 * Keeps a UI panel's size delta in step with the screen's proportions: Start finds the panel and
 * its canvas, LateUpdate watches their sizes, and UpdatePanel resizes and records what it saw.
 */
#include "game/map_menu/rect_transform_aligner.h"

#include <algorithm>

#include "platform/core/scene_file.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace game {

void RectTransformAligner::Fields(platform::FieldVisitor& f) {
  f.Field("aspect", aspect);
}

void RectTransformAligner::Start() {
  rect_ = platform::RectTransform::Of(gameObject());
  // The search begins at this object and stops at the nearest canvas on the way up.
  for (platform::GameObject* go = gameObject(); go && !canvas_; go = go->parent())
    canvas_ = go->GetComponent<platform::Canvas>();
  UpdatePanel();
}

namespace {

platform::Vec2 SizeOf(const platform::Rect& r) {
  return {r.width, r.height};
}

}  // namespace

// Recomputed whenever the screen or the panel's own box changes size.
void RectTransformAligner::LateUpdate() {
  const platform::RectTransform* rect = rect_.Get();
  const platform::Canvas* canvas = canvas_.Get();
  if (rect && canvas &&
      (SizeOf(canvas->pixelRect()) != seen_screen_ || SizeOf(rect->rect()) != seen_size_))
    UpdatePanel();
}

void RectTransformAligner::UpdatePanel() {
  platform::RectTransform* rect = rect_.Get();
  platform::Canvas* canvas = canvas_.Get();
  if (!rect || !canvas) return;
  const platform::Rect screen = canvas->pixelRect();
  const float w = screen.width, h = screen.height;
  if (w <= 0 || h <= 0) return;
  // Long side over short side, so one `aspect` limit serves both orientations.
  const float current = std::max(w, h) / std::min(w, h);
  if (current <= aspect) {
    rect->SetSizeDelta({0, 0});
  } else {
    // On a 2400 by 1200 screen the ratio is 2; a box 900 high then gets 900 * (2 - 1.7778) / 2,
    // about 100 more width.
    const platform::Rect box = rect->rect();
    if (w > h)
      rect->SetSizeDelta({(box.height * current - box.height * aspect) * 0.5f, 0});
    else
      rect->SetSizeDelta({0, (box.width * current - box.width * aspect) * 0.5f});
  }
  seen_screen_ = {w, h};
  // Read again after the resize, so the next LateUpdate does not take this change for a new one.
  seen_size_ = SizeOf(rect->rect());
}

}  // namespace game
