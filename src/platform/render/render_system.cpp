/*
 * Draws a frame from the context's cameras, drawables and overlay passes. Render first brings
 * renderer and screen to one size and finishes background art, then clears, draws each camera's
 * world, the debug shapes and the overlays. For each camera the drawables are filtered and sorted
 * into a shared scratch list, their art is prepared in one batch, and only then are they drawn.
 * PrepareArtInBackground walks the same lists without drawing. While overlays draw, a flag makes
 * changes to the pass list wait.
 */
#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/render/camera.h"
#include "platform/render/debug_draw.h"
#include "platform/render/drawable.h"
#include "platform/render/render_context.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"

namespace platform {

namespace {

// Scratch lists reused every frame, so drawing allocates nothing once warm.
struct RenderScratch {
  // The sort keys of one drawable, copied out once so that comparisons need no calls into it.
  struct Item {
    int layer;
    int order;
    float z;
    uint64_t sequence;
    Drawable* drawable;
  };
  std::vector<Item> items;
  std::vector<Camera*> cameras;
  std::vector<Sprite::Need> needs;
  int drawn = 0;
};

void InsertPass(RenderContext& ctx, RenderContext::OverlayPass pass) {
  auto& passes = ctx.overlay_passes;
  // The search finds the place after all passes of equal order: a new 5 among 0, 5, 5, 9 goes in
  // just before the 9.
  const auto at =
      std::upper_bound(passes.begin(), passes.end(), pass.order,
                       [](int o, const RenderContext::OverlayPass& p) { return o < p.order; });
  passes.insert(at, std::move(pass));
}

bool Gone(const Component* c) {
  return c->IsDestroying() || c->gameObject()->IsDestroying();
}

// The camera's drawables in drawing order, and the art they need for `view`, appended to
// scratch.needs.
void ListCamera(Engine& engine, Camera& camera, RenderScratch& scratch, const CameraView& view) {
  auto& ctx = Statics<RenderContext>();
  auto& items = scratch.items;
  items.clear();
  for (Drawable* d : ctx.drawables) {
    if (Gone(d) || !camera.Draws(d->gameObject()->layer())) continue;
    items.push_back(
        {d->sortingLayerIndex(), d->sortingOrder, d->transform().position().z, d->sequence(), d});
  }
  // std::sort does not keep the order of equals, but sequence numbers differ between drawables, so
  // no two items tie.
  std::sort(items.begin(), items.end(),
            [](const RenderScratch::Item& a, const RenderScratch::Item& b) {
              if (a.layer != b.layer) return a.layer < b.layer;
              if (a.order != b.order) return a.order < b.order;
              if (a.z != b.z) return a.z > b.z;  // farther first
              return a.sequence < b.sequence;
            });
  for (const auto& item : items)
    engine.Guard(item.drawable, "NeedsArt", [&] { item.drawable->NeedsArt(view, scratch.needs); });
}

void DrawCamera(Engine& engine, Renderer& renderer, Camera& camera, RenderScratch& scratch,
                const CameraView& view) {
  // New art of this view is rasterized together, not one picture per draw.
  scratch.needs.clear();
  ListCamera(engine, camera, scratch, view);
  // Must come after the listing, which fills the needs, and before the first Draw, which uses the
  // art.
  Sprite::Prepare(scratch.needs);
  // The loop runs over copied items, so a Draw may enable or disable drawables without disturbing
  // it. One enabled here is not drawn until a later listing.
  for (const auto& item : scratch.items) {
    // A drawable disabled by an earlier one's drawing is skipped.
    if (!item.drawable->isActiveAndEnabled()) continue;
    engine.Guard(item.drawable, "Draw", [&] { item.drawable->Draw(renderer, view); });
    ++scratch.drawn;
  }
}

// The live cameras by depth, keeping the enabling order among equals; an insertion sort, as
// stable_sort would allocate a buffer every frame.
void ListCameras(RenderScratch& scratch) {
  scratch.cameras.clear();
  for (Camera* c : Statics<RenderContext>().cameras)
    if (!Gone(c)) scratch.cameras.push_back(c);
  auto& cams = scratch.cameras;
  // The strict comparison stops at equal depths: for 1, 0, 1 only the 0 moves, and the two cameras
  // of depth 1 keep their order.
  for (size_t i = 1; i < cams.size(); ++i)
    for (size_t j = i; j > 0 && cams[j]->depth < cams[j - 1]->depth; --j)
      std::swap(cams[j], cams[j - 1]);
}

}  // namespace

void RenderSystem::PrepareArtInBackground(int width, int height) {
  Engine& engine = Engine::Current();
  auto& scratch = Statics<RenderScratch>();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Cleared once, before the loop: ListCamera refills the items for each camera but appends to the
  // needs, so all cameras and passes end up in one batch.
  scratch.needs.clear();
  ListCameras(scratch);
  for (Camera* c : scratch.cameras)
    ListCamera(engine, *c, scratch, c->View(w, h));
  for (auto& pass : Statics<RenderContext>().overlay_passes)
    if (pass.needs && !pass.removed) pass.needs(width, height, scratch.needs);
  Sprite::PrepareInBackground(scratch.needs);
}

void RenderSystem::Render(Renderer& renderer) {
  Engine& engine = Engine::Current();
  auto& ctx = Statics<RenderContext>();
  auto& scratch = Statics<RenderScratch>();
  // The size flows in opposite directions: the screen decides for an offscreen renderer, a
  // window's renderer decides for the screen. Both happen before the views below are built from
  // the renderer's size.
  if (renderer.offscreen())
    renderer.Resize(Screen::width(), Screen::height());
  else if (renderer.width() != Screen::width() || renderer.height() != Screen::height())
    Screen::SetSize(renderer.width(), renderer.height());
  const float w = static_cast<float>(renderer.width()), h = static_cast<float>(renderer.height());

  Sprite::FinishBackground();
  Sprite::ReleaseStaleRasters();
  renderer.ClearClip();
  Camera* main = Camera::main();
  // Without a main camera the frame starts opaque black; other live cameras still draw.
  renderer.Clear(main ? main->backgroundColor : Color{0, 0, 0, 1});

  // Reset once per frame, so a drawable seen by two cameras counts twice.
  scratch.drawn = 0;
  ListCameras(scratch);
  for (Camera* c : scratch.cameras)
    DrawCamera(engine, renderer, *c, scratch, c->View(w, h));
  if (main) DebugDraw::Render(renderer, main->View(w, h));

  // From here AddOverlayPass queues and RemoveOverlayPass only marks. The vector then does not
  // move during the loop, and a pass that removes itself does not destroy the function it is
  // running in.
  ctx.drawing_overlays = true;
  for (auto& pass : ctx.overlay_passes) {
    if (pass.removed) continue;
    renderer.ClearClip();
    // A throwing pass must not stop the others, nor skip the lines below that lower the flag and
    // apply the waiting changes.
    try {
      pass.draw(renderer);
    } catch (const std::exception& e) {
      Log::Exception(std::string("An overlay pass failed: ") + e.what());
    } catch (...) {
      Log::Exception("An overlay pass failed");
    }
  }
  ctx.drawing_overlays = false;
  std::erase_if(ctx.overlay_passes, [](const RenderContext::OverlayPass& p) { return p.removed; });
  // Inserted in the order they were added, which keeps that order among passes of equal order.
  for (auto& p : ctx.added_while_drawing)
    InsertPass(ctx, std::move(p));
  ctx.added_while_drawing.clear();
  renderer.ClearClip();
}

void RenderSystem::RenderAndPresent() {
  if (Renderer* r = Renderer::current()) {
    Render(*r);
    r->Present();
  }
}

void RenderSystem::Install(Engine& engine) {
  engine.on_render = [] { RenderAndPresent(); };
}

int RenderSystem::AddOverlayPass(int order, OverlayPass draw, OverlayArt art) {
  auto& ctx = Statics<RenderContext>();
  // The id is given out even when the pass is only queued, so it can be removed before it has ever
  // drawn.
  const int id = ctx.next_overlay_id++;
  RenderContext::OverlayPass pass{id, order, std::move(draw), std::move(art)};
  if (ctx.drawing_overlays)
    ctx.added_while_drawing.push_back(std::move(pass));
  else
    InsertPass(ctx, std::move(pass));
  return id;
}

void RenderSystem::RemoveOverlayPass(int id) {
  auto& ctx = Statics<RenderContext>();
  // Nothing iterates over the queue while passes draw, so its entries can go at once; those in the
  // main list are marked first.
  std::erase_if(ctx.added_while_drawing,
                [id](const RenderContext::OverlayPass& p) { return p.id == id; });
  for (auto& p : ctx.overlay_passes)
    if (p.id == id) p.removed = true;
  if (!ctx.drawing_overlays)
    std::erase_if(ctx.overlay_passes,
                  [](const RenderContext::OverlayPass& p) { return p.removed; });
}

int RenderSystem::drawnLastFrame() {
  return Statics<RenderScratch>().drawn;
}

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>();
  ComponentRegistry::Register<SpriteRenderer>();
  ComponentRegistry::Register<TextMesh>();
}

}  // namespace platform
