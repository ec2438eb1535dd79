/*
 * Keeps a per-engine list of enabled colliders and answers point queries by testing each one on a
 * wanted layer, then sorting the hits. Colliders add and remove themselves as they are enabled and
 * disabled. The single-hit query and the span overload both go through the overload that fills a
 * vector.
 */
#include "platform/input/physics2d.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/input/colliders.h"

namespace platform {

namespace {

struct ColliderRegistry {
  ColliderRegistry() {
    colliders.reserve(256);
    hits.reserve(64);
    results.reserve(64);
  }
  struct Hit {
    float z;
    uint64_t id;
    Collider2D* collider;
  };
  std::vector<Collider2D*> colliders;  // enabled on active objects
  std::vector<Hit> hits;               // scratch for sorting
  std::vector<Collider2D*> results;    // behind the span overload
};

ColliderRegistry& Registry() {
  return Statics<ColliderRegistry>();
}

}  // namespace

void Physics2D::Add(Collider2D* c) {
  if (c->registered_) return;
  auto& list = Registry().colliders;
  c->registered_ = true;
  c->registry_index_ = list.size();
  list.push_back(c);
}

void Physics2D::Remove(Collider2D* c) {
  if (!c->registered_) return;
  auto& list = Registry().colliders;
  c->registered_ = false;
  const size_t i = c->registry_index_;
  // An index that does not lead back to this collider must not remove somebody else's entry.
  if (i >= list.size() || list[i] != c) return;
  // The last collider fills the gap and learns its new index: removing 1 of 0..3 moves 3 to 1.
  // This avoids shifting the list but scrambles its order, so queries cannot rely on it.
  list[i] = list.back();
  list[i]->registry_index_ = i;
  list.pop_back();
}

size_t Physics2D::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results, int layer_mask) {
  ColliderRegistry& reg = Registry();
  results.clear();
  reg.hits.clear();
  for (Collider2D* c : reg.colliders) {
    GameObject* go = c->gameObject();
    // Destroyed this frame: gone as far as touches are concerned.
    if (c->IsDestroying() || go->IsDestroying() || !InLayerMask(go->layer(), layer_mask)) continue;
    const Affine world = go->transform().LocalToWorld();
    if (c->Contains(world, point)) reg.hits.push_back({world.t.z, c->instanceId(), c});
  }
  // Hits (z 1, id 5), (z 1, id 9) and (z 0, id 2) come out as ids 2, 9, 5.
  std::sort(reg.hits.begin(), reg.hits.end(),
            [](const auto& a, const auto& b) { return a.z != b.z ? a.z < b.z : a.id > b.id; });
  for (const auto& h : reg.hits)
    results.push_back(h.collider);
  return results.size();
}

std::span<Collider2D* const> Physics2D::OverlapPointAll(Vec2 point, int layer_mask) {
  auto& results = Registry().results;
  OverlapPointAll(point, results, layer_mask);
  return results;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layer_mask) {
  auto hits = OverlapPointAll(point, layer_mask);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace platform
