/*
 * Keeps the context's list of enabled drawables and turns sorting layer names into the indices
 * that drawing sorts by. OnEnable appends a drawable and remembers its slot, which lets OnDisable
 * remove it without a search. Each drawable caches its layer index, and SortingLayers::Set makes
 * those caches stale by raising a version number.
 */
#include "platform/render/drawable.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/render/render_context.h"

namespace platform {

Bounds Bounds::Around(const Vec3* points, int count) {
  if (count <= 0) return {};
  Vec3 lo = points[0], hi = points[0];
  for (int i = 1; i < count; ++i) {
    lo = {std::min(lo.x, points[i].x), std::min(lo.y, points[i].y), std::min(lo.z, points[i].z)};
    hi = {std::max(hi.x, points[i].x), std::max(hi.y, points[i].y), std::max(hi.z, points[i].z)};
  }
  // Corners (0,0,0) and (4,2,0) give the center (2,1,0) and the size (4,2,0).
  return {(lo + hi) * 0.5f, hi - lo};
}

void SortingLayers::Set(std::vector<std::string> names) {
  auto& ctx = Statics<RenderContext>();
  if (names.empty()) names.push_back("Default");
  ctx.sorting_layers = std::move(names);
  ++ctx.sorting_layers_version;
}

const std::vector<std::string>& SortingLayers::names() {
  return Statics<RenderContext>().sorting_layers;
}

int SortingLayers::IndexOf(std::string_view name) {
  const auto& list = Statics<RenderContext>().sorting_layers;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return static_cast<int>(i);
  return -1;
}

Drawable::~Drawable() {
  if (listed_ && Engine::CurrentOrNull()) Drawable::OnDisable();
}

void Drawable::Fields(FieldVisitor& f) {
  f.Field("sortingLayerName", sortingLayerName);
  f.Field("sortingOrder", sortingOrder);
}

Bounds Drawable::bounds() const {
  return {transform().position(), {}};
}

int Drawable::sortingLayerIndex() {
  const auto& ctx = Statics<RenderContext>();
  // The name is compared too, because sortingLayerName is a public field that can change without
  // notice.
  if (resolved_version_ == ctx.sorting_layers_version && resolved_name_ == sortingLayerName)
    return resolved_index_;
  resolved_version_ = ctx.sorting_layers_version;
  resolved_name_ = sortingLayerName;
  int index = SortingLayers::IndexOf(sortingLayerName);
  if (index < 0) {
    if (!warned_) {
      warned_ = true;
      Log::Warning("Unknown sorting layer \"" + sortingLayerName + "\" on " + gameObject()->name() +
                   "; drawing it in Default");
    }
    // A list without "Default" gives -1 here, which becomes 0, the first layer.
    index = std::max(0, SortingLayers::IndexOf("Default"));
  }
  resolved_index_ = index;
  return index;
}

void Drawable::OnEnable() {
  if (listed_) return;
  auto& ctx = Statics<RenderContext>();
  list_index_ = ctx.drawables.size();
  ctx.drawables.push_back(this);
  // A new number on each enabling: a drawable switched off and on again draws after its equals.
  sequence_ = ctx.next_sequence++;
  listed_ = true;
}

void Drawable::OnDisable() {
  if (!listed_) return;
  auto& list = Statics<RenderContext>().drawables;
  // Order in the list does not matter (drawing sorts), so removal is a swap.
  if (list_index_ < list.size() && list[list_index_] == this) {
    Drawable* last = list.back();
    list[list_index_] = last;
    // The moved drawable must learn its new slot, or its own OnDisable would not find it. When
    // this one is last, it swaps with itself.
    last->list_index_ = list_index_;
    list.pop_back();
  }
  listed_ = false;
}

}  // namespace platform
