/*
 * Lays out, draws and hit-tests the UI canvases. Drawing, art listing and raycasts each start with
 * CanvasPass, which sorts the enabled root canvases into the registry's order list and walks their
 * hierarchies, filling each canvas's entries and clips. Drawing reads those lists forwards, so
 * later graphics cover earlier ones, and raycasts read them backwards, so the topmost graphic is
 * tried first. Canvases join the shared UiRegistry when enabled, and the first to do so adds the
 * one overlay pass that draws them all. Entries hold raw graphic pointers, so they are good only
 * for the layout that made them.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_file.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_registry.h"

namespace platform {

namespace {

// The numbers must follow the declaration order of Canvas::RenderMode, whose enumerators have no
// explicit values.
constexpr EnumName kRenderModes[] = {
    {0, "ScreenSpaceOverlay"}, {1, "ScreenSpaceCamera"}, {2, "WorldSpace"}};
constexpr EnumName kScaleModes[] = {
    {0, "ConstantPixelSize"}, {1, "ScaleWithScreenSize"}, {2, "ConstantPhysicalSize"}};
constexpr EnumName kMatchModes[] = {{0, "MatchWidthOrHeight"}, {1, "Expand"}, {2, "Shrink"}};

UiRegistry& Registry() {
  return Statics<UiRegistry>();
}

// Rectangles that don't meet give a zero size, not a negative one: x spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Takes all four corners because a rotation can make any of them the outermost: a square of side 2
// turned by 45 degrees gets bounds about 2.83 wide.
Rect ScreenBounds(const Affine& world, const Rect& r) {
  const Vec3 c[4] = {world.Apply({r.xMin(), r.yMin(), 0}), world.Apply({r.xMin(), r.yMax(), 0}),
                     world.Apply({r.xMax(), r.yMax(), 0}), world.Apply({r.xMax(), r.yMin(), 0})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// The tolerance is absolute for small values and relative for large ones: 0.0001 while b is within
// 1 of zero, 0.1 at b = 1000.
bool Near(float a, float b) {
  return std::fabs(a - b) <= 1e-4f * std::max(1.f, std::fabs(b));
}

}  // namespace

std::span<const EnumName> EnumNames(Canvas::RenderMode) {
  return kRenderModes;
}
std::span<const EnumName> EnumNames(CanvasScaler::ScaleMode) {
  return kScaleModes;
}
std::span<const EnumName> EnumNames(CanvasScaler::ScreenMatchMode) {
  return kMatchModes;
}

// ---------------------------------------------------------------------------------------------
// Canvas

void Canvas::Fields(FieldVisitor& f) {
  f.Field("renderMode", renderMode);
  f.Field("sortingOrder", sortingOrder);
}

void Canvas::Awake() {
  RectTransform::Of(gameObject());
}

void Canvas::OnEnable() {
  auto& reg = Registry();
  // A fresh number on each enabling puts a canvas that was switched off and on again above others
  // of equal sortingOrder.
  enabled_seq_ = reg.next_seq++;
  reg.canvases.push_back(this);
  // Zero stands for not yet added, so later canvases share the first one's pass instead of drawing
  // everything again.
  if (reg.overlay_pass == 0)
    reg.overlay_pass = RenderSystem::AddOverlayPass(
        kOverlayOrder, [](Renderer& r) { DrawCanvases(r); }, CanvasArt);
}

void Canvas::OnDisable() {
  auto& reg = Registry();
  // Both lists hold raw pointers, so the canvas has to leave the sorted one too, not only the list
  // of enabled ones.
  std::erase(reg.canvases, this);
  std::erase(reg.order, this);
  entries_.clear();
  clips_.clear();
}

// The result is positive and finite, as ScaleFor sees to that and the fallback is 1;
// ScreenPlacement relies on it when it divides.
float Canvas::scaleFactor() const {
  if (auto* scaler = gameObject()->GetComponent<CanvasScaler>(); scaler && scaler->enabled())
    return scaler->ScaleFor(static_cast<float>(Screen::width()),
                            static_cast<float>(Screen::height()));
  return 1;
}

Canvas* Canvas::RootCanvasOn(GameObject* go) {
  if (!go) return nullptr;
  Canvas* c = go->GetComponent<Canvas>();
  if (!c) return nullptr;
  // The climb makes no enabled test of its own, so a canvas found above keeps this one from being
  // a root even while switched off.
  for (GameObject* p = go->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return nullptr;
  return c;
}

Canvas* Canvas::Above(GameObject* go) {
  for (GameObject* g = go; g; g = g->parent())
    if (Canvas* c = g->GetComponent<Canvas>()) return c;
  return nullptr;
}

bool Canvas::isRootCanvas() const {
  return RootCanvasOn(gameObject()) == this;
}

// Climbs to the very top and keeps the last canvas found, where Above stops at the first.
Canvas* Canvas::rootCanvas() {
  Canvas* top = this;
  for (GameObject* g = gameObject()->parent(); g; g = g->parent())
    if (Canvas* c = g->GetComponent<Canvas>()) top = c;
  return top;
}

Rect Canvas::pixelRect() const {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Canvas::ScreenPlacement(Affine& world, Rect& rect) const {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float s = scaleFactor();
  // The origin is the screen's centre, with the rectangle around it in canvas units. On a
  // 1920x1080 screen at scale 2 the translation is (960, 540) and the rectangle starts at (-480,
  // -270) with size 960x540, so its left edge lands on pixel 960 - 480 * 2 = 0.
  world = Affine::FromTRS({w * 0.5f, h * 0.5f, 0}, {}, {s, s, 1});
  rect = {-w * 0.5f / s, -h * 0.5f / s, w / s, h / s};
  PlaceTransform(world);
}

// Keeps the canvas's Transform where it is drawn, so world positions of UI objects are screen
// pixels whatever the canvas's parent is.
void Canvas::PlaceTransform(const Affine& world) const {
  Transform& t = gameObject()->transform();
  Vec3 pos = world.t, scale{world.m[0][0], world.m[1][1], 1}, euler;
  if (Transform* p = t.parent()) {
    // The wanted placement is turned into local values by undoing the parent's: under a parent
    // scaled by 2, a wanted scale of 3 becomes 1.5. A zero parent scale is not divided by, which
    // would give infinity.
    pos = p->InverseTransformPoint(pos);
    const Vec3 ps = p->lossyScale();
    scale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
             ps.z != 0 ? 1 / ps.z : 1};
    euler = p->eulerAngles() * -1.f;
  }
  const Vec3 lp = t.localPosition(), ls = t.localScale();
  // The pass may run several times a frame, so position and scale are written only when they
  // differ noticeably. Without the tolerance, rounding in the parent's inverse could cause a write
  // on each run.
  if (!Near(lp.x, pos.x) || !Near(lp.y, pos.y) || !Near(lp.z, pos.z)) t.SetLocalPosition(pos);
  if (!Near(ls.x, scale.x) || !Near(ls.y, scale.y) || !Near(ls.z, scale.z)) t.SetLocalScale(scale);
  if (!(t.localEulerAngles() == euler)) t.SetLocalEulerAngles(euler);
}

// ---------------------------------------------------------------------------------------------
// CanvasScaler

void CanvasScaler::Fields(FieldVisitor& f) {
  f.Field("uiScaleMode", uiScaleMode);
  f.Field("screenMatchMode", screenMatchMode);
  f.Field("referenceResolution", referenceResolution);
  f.Field("matchWidthOrHeight", matchWidthOrHeight);
  f.Field("scaleFactor", scaleFactor);
}

float CanvasScaler::ScaleFor(float sw, float sh) const {
  float s = 1;
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      s = scaleFactor;
      break;
    case ScaleMode::ConstantPhysicalSize:
      s = Screen::dpi() / 96.f;
      break;
    case ScaleMode::ScaleWithScreenSize: {
      // Leaves the outer switch with s still 1, as these sizes would divide by zero or reach log2
      // with no usable value.
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || sw <= 0 || sh <= 0) break;
      const float kx = sw / referenceResolution.x, ky = sh / referenceResolution.y;
      switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
          // The smaller ratio makes the canvas at least the reference size both ways. A 1920x1440
          // screen with a 1920x1080 reference has ratios 1 and 1.33, so the scale is 1 and the
          // canvas 1920x1440.
          s = std::min(kx, ky);
          break;
        case ScreenMatchMode::Shrink:
          // The larger ratio makes the canvas at most the reference size: the same screen gets a
          // scale of 1.33 and a canvas of 1440x1080.
          s = std::max(kx, ky);
          break;
        case ScreenMatchMode::MatchWidthOrHeight: {
          // Between the two in log space, so half way between 2x and 0.5x is 1x.
          const float t = std::clamp(matchWidthOrHeight, 0.f, 1.f);
          s = std::exp2(std::log2(kx) * (1 - t) + std::log2(ky) * t);
          break;
        }
      }
      break;
    }
  }
  // Covers a scaleFactor or dpi of zero or below too, and NaN, for which s > 0 is false.
  return s > 0 && std::isfinite(s) ? s : 1;
}

// ---------------------------------------------------------------------------------------------
// The layout pass: one walk per root canvas that lays out every box, then lists the graphics
// in hierarchy order with the groups' alpha and raycast switch and the masks' clips.

struct CanvasPass {
  static void Run() {
    auto& reg = Registry();
    reg.order.clear();
    // A nested canvas is left out because its root's walk already reaches its graphics; listing it
    // as well would draw them twice.
    for (Canvas* c : reg.canvases)
      if (c->isRootCanvas()) reg.order.push_back(c);
    // Insertion sort: stable and allocation free; the list is short.
    for (size_t i = 1; i < reg.order.size(); ++i) {
      Canvas* c = reg.order[i];
      size_t j = i;
      // Shifts the canvases that belong after c one slot right until c fits: sorting orders 5, 0,
      // 2 become 0, 5, 2 and then 0, 2, 5.
      while (j > 0 && Before(c, reg.order[j - 1])) {
        reg.order[j] = reg.order[j - 1];
        --j;
      }
      reg.order[j] = c;
    }
    for (Canvas* c : reg.order)
      Layout(*c);
  }

  // Sequence numbers differ between enabled canvases, so two of them never tie and the drawing
  // order stays the same from pass to pass.
  static bool Before(const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->enabled_seq_ < b->enabled_seq_;
  }

  static void Layout(Canvas& c) {
    // Both lists are emptied together, because the entries' clip numbers are indices into clips_.
    c.entries_.clear();
    c.clips_.clear();
    Affine world;
    Rect rect;
    c.ScreenPlacement(world, rect);
    GameObject* go = c.gameObject();
    if (auto* rt = go->GetComponent<RectTransform>()) {
      // The root's box is imposed, whatever the scene stored: with both anchors on one point the
      // size delta is the full size, and the centred pivot matches a rectangle laid around the
      // origin.
      rt->anchor_min_ = rt->anchor_max_ = {0, 0};
      rt->pivot_ = {0.5f, 0.5f};
      rt->size_delta_ = rect.size();
    }
    Visit(c, go, world, rect, Inherited{});
  }

  // What the canvas groups and masks above a node pass down to it.
  struct Inherited {
    float alpha = 1;
    bool raycast = true;
    bool interactable = true;
    int clip = -1;
  };

  // `in` is a copy, so what this object's groups and masks change reaches its own components and
  // its children but not its siblings.
  static void Visit(Canvas& c, GameObject* go, const Affine& world, const Rect& rect,
                    Inherited in) {
    const auto& comps = go->components();
    // Groups and masks first: they apply to the graphics and controls of their own object too.
    for (auto& comp : comps) {
      Component* k = comp.get();
      if (!k->isActiveAndEnabled()) continue;
      const Kind kind = KindOf(k);
      auto* group = kind == Kind::Group     ? static_cast<CanvasGroup*>(k)
                    : kind == Kind::Unknown ? dynamic_cast<CanvasGroup*>(k)
                                            : nullptr;
      if (group) {
        // Starting over replaces alpha and both switches but keeps the clip, so masks above still
        // apply. A group of alpha 0.5 under another of 0.5 gives 0.25, or 0.5 when it ignores its
        // parents.
        if (group->ignoreParentGroups) {
          in.alpha = group->alpha;
          in.raycast = group->blocksRaycasts;
          in.interactable = group->interactable;
        } else {
          in.alpha *= group->alpha;
          in.raycast = in.raycast && group->blocksRaycasts;
          in.interactable = in.interactable && group->interactable;
        }
      } else if (kind == Kind::Mask || (kind == Kind::Unknown && dynamic_cast<RectMask2D*>(k))) {
        Rect r = ScreenBounds(world, rect);
        // Nested masks can only narrow the visible area. The clip is kept as an index rather than
        // a pointer because clips_ may reallocate as the walk adds more.
        if (in.clip >= 0) r = Intersect(r, c.clips_[in.clip]);
        c.clips_.push_back(r);
        in.clip = static_cast<int>(c.clips_.size()) - 1;
      }
    }
    // Clamped once this object's groups are all multiplied in, so alphas of 2 and 0.5 on one
    // object give 1 rather than 0.5.
    in.alpha = std::clamp(in.alpha, 0.f, 1.f);
    for (auto& comp : comps) {
      Component* k = comp.get();
      if (!k->isActiveAndEnabled()) continue;
      switch (KindOf(k)) {
        case Kind::Graphic:
          c.entries_.push_back(
              {static_cast<Graphic*>(k), world, rect, in.alpha, in.raycast, in.clip});
          break;
        case Kind::Selectable:
          // The look is only seen when drawn, so the pass keeps it current.
          static_cast<Selectable*>(k)->UpdateLook(in.interactable);
          break;
        case Kind::Unknown:
          if (auto* g = dynamic_cast<Graphic*>(k))
            c.entries_.push_back({g, world, rect, in.alpha, in.raycast, in.clip});
          else if (auto* sel = dynamic_cast<Selectable*>(k))
            sel->UpdateLook(in.interactable);
          break;
        default:
          break;
      }
    }
    // Children come after the object's own graphics, and so draw over them and are hit before
    // them. Skipping an inactive child skips its whole subtree.
    for (GameObject* child : go->children()) {
      if (!child->activeInHierarchy() || child->IsDestroying()) continue;
      Rect child_rect;
      // Layout runs before the child's matrix is read below, so a position it sets counts in this
      // same pass. A child without a RectTransform passes a default rectangle down.
      if (RectTransform* rt = RectOf(child)) child_rect = rt->Layout(rect);
      Visit(c, child, world * child->transform().LocalMatrix(), child_rect, in);
    }
  }

  // The UI's own types are told apart by their type names' addresses, which spares the pass a
  // dynamic_cast per component; only other types (someone's own graphic) need one.
  enum class Kind { Rect, Group, Mask, Graphic, Selectable, Other, Unknown };
  // Compares addresses, not text. A control missing from these lists still works through the
  // Unknown casts, only slower, but a type listed as Other is never tried as a graphic or control,
  // so nothing that draws or needs UpdateLook may go there.
  static Kind KindOf(const Component* k) {
    const char* n = k->TypeName();
    if (n == RectTransform::kTypeName) return Kind::Rect;
    if (n == CanvasGroup::kTypeName) return Kind::Group;
    if (n == RectMask2D::kTypeName) return Kind::Mask;
    if (n == Image::kTypeName || n == Text::kTypeName) return Kind::Graphic;
    if (n == Button::kTypeName || n == Toggle::kTypeName) return Kind::Selectable;
    if (n == ToggleGroup::kTypeName || n == ScrollRect::kTypeName || n == Canvas::kTypeName ||
        n == CanvasScaler::kTypeName || n == GraphicRaycaster::kTypeName)
      return Kind::Other;
    return Kind::Unknown;
  }
  // Tries the cheap address comparison first and falls back to the general lookup when no live
  // component matches.
  static RectTransform* RectOf(const GameObject* go) {
    for (auto& comp : go->components())
      if (comp->TypeName() == RectTransform::kTypeName && !comp->IsDestroying())
        return static_cast<RectTransform*>(comp.get());
    return go->GetComponent<RectTransform>();
  }
};

void Canvas::ForceUpdateCanvases() {
  CanvasPass::Run();
}

// ---------------------------------------------------------------------------------------------
// Drawing and raycasts

namespace {

// The drawing context for a renderer of `width` x `height` pixels; false with no screen.
bool DrawContext(int width, int height, UiDrawContext& ctx) {
  const int sw = Screen::width(), sh = Screen::height();
  if (sw <= 0 || sh <= 0) return false;
  // Factors from screen to renderer pixels: a renderer 960 wide for a screen 1920 wide gives sx =
  // 0.5.
  ctx.sx = static_cast<float>(width) / static_cast<float>(sw);
  ctx.sy = static_cast<float>(height) / static_cast<float>(sh);
  ctx.height = static_cast<float>(height);
  return true;
}

// The art the laid-out canvases show, appended to `needs`.
void ListCanvasArt(UiDrawContext& ctx, std::vector<Sprite::Need>& needs) {
  for (Canvas* c : Registry().order) {
    ctx.scale = c->scaleFactor();
    for (const Canvas::Entry& e : c->entries())
      if (e.alpha > 0)
        Engine::Current().Guard(e.graphic, "NeedsArt",
                                [&] { e.graphic->NeedsArt(ctx, e.world, e.rect, needs); });
  }
}

}  // namespace

void CanvasArt(int width, int height, std::vector<Sprite::Need>& needs) {
  CanvasPass::Run();
  UiDrawContext ctx;
  if (DrawContext(width, height, ctx)) ListCanvasArt(ctx, needs);
}

void DrawCanvases(Renderer& renderer) {
  CanvasPass::Run();
  UiDrawContext ctx;
  if (!DrawContext(renderer.width(), renderer.height(), ctx)) return;
  ctx.renderer = &renderer;
  // New art of the canvases is rasterized together, not one picture per draw.
  auto& needs = Registry().needs;
  // The list lives in the registry, so clearing it keeps its capacity for the next frame.
  needs.clear();
  ListCanvasArt(ctx, needs);
  Sprite::Prepare(needs);
  for (Canvas* c : Registry().order) {
    ctx.scale = c->scaleFactor();
    // Clip indices belong to one canvas, so index 0 here is a different rectangle from index 0 of
    // the canvas before. Each canvas starts with no clip, which the clear after its loop makes
    // true of the renderer as well.
    int clip = -1;
    bool clipped_away = false;
    for (const Canvas::Entry& e : c->entries()) {
      if (e.alpha <= 0) continue;
      if (e.clip != clip) {
        clip = e.clip;
        clipped_away = false;
        if (clip < 0) {
          renderer.ClearClip();
        } else {
          const Rect& r = c->clips()[clip];
          // Edges round outwards, so pixels the mask covers only in part are still drawn.
          const int x0 = static_cast<int>(std::floor(r.xMin() * ctx.sx));
          const int x1 = static_cast<int>(std::ceil(r.xMax() * ctx.sx));
          // Screen y grows upwards while clip rows count from the top, so yMax gives the first
          // row: at height 1080 and sy = 1, a mask from y 100 to 300 covers rows 780 to 980.
          const int y0 = static_cast<int>(std::floor(ctx.height - r.yMax() * ctx.sy));
          const int y1 = static_cast<int>(std::ceil(ctx.height - r.yMin() * ctx.sy));
          // An empty clip is not handed to the renderer; the flag instead skips the entries that
          // share this index. The clip set earlier may stay in place meanwhile, as nothing draws
          // until the index changes.
          clipped_away = x1 <= x0 || y1 <= y0;
          if (!clipped_away) renderer.SetClip(x0, y0, x1 - x0, y1 - y0);
        }
      }
      if (clipped_away) continue;
      Engine::Current().Guard(e.graphic, "Draw",
                              [&] { e.graphic->Draw(ctx, e.world, e.rect, e.alpha); });
    }
    if (clip >= 0) renderer.ClearClip();
  }
}

namespace {

bool Hits(const Canvas& c, const Canvas::Entry& e, Vec2 screen) {
  Graphic* g = e.graphic;
  // Alpha is not tested here, so a graphic faded to 0 can still take touches unless a group or the
  // graphic turns raycasts off.
  if (!e.raycast || !g->raycastTarget || !g->isActiveAndEnabled()) return false;
  if (e.clip >= 0 && !c.clips()[e.clip].Contains(screen)) return false;
  const Affine& w = e.world;
  // The determinant is the area scale of the matrix's x and y part; near zero there is no inverse
  // to take the point back with.
  const float det = w.m[0][0] * w.m[1][1] - w.m[0][1] * w.m[1][0];
  if (std::fabs(det) < 1e-12f) return false;  // scaled to nothing
  // Testing in local space follows a rotated graphic's true outline, while the mask test above
  // uses upright screen bounds.
  const Vec3 local = w.Inverse().Apply({screen.x, screen.y, 0});
  const Vec2 p{local.x, local.y};
  return e.rect.Contains(p) && g->Raycast(p, e.rect);
}

// Asked only of canvases in the order list, which are roots, so a raycaster on a nested canvas has
// no effect here.
bool Raycasts(const Canvas* c) {
  auto* r = c->gameObject()->GetComponent<GraphicRaycaster>();
  return r && r->isActiveAndEnabled();
}

RaycastResult MakeResult(Canvas* c, const Canvas::Entry& e, Vec2 screen) {
  RaycastResult r;
  r.gameObject = e.graphic->gameObject();
  r.graphic = e.graphic;
  r.canvas = c;
  r.screenPosition = screen;
  r.sortingOrder = c->sortingOrder;
  return r;
}

}  // namespace

bool RaycastCanvases(Vec2 screen, RaycastResult& hit) {
  CanvasPass::Run();
  const auto& order = Registry().order;
  for (size_t i = order.size(); i-- > 0;) {
    Canvas* c = order[i];
    if (!Raycasts(c)) continue;
    // This copies a span, not the entries, so it views the canvas's own list and must not outlive
    // the next layout.
    const auto entries = c->entries();
    for (size_t k = entries.size(); k-- > 0;) {
      if (Hits(*c, entries[k], screen)) {
        hit = MakeResult(c, entries[k], screen);
        return true;
      }
    }
  }
  // A miss also empties `hit`, so callers may read its null gameObject without looking at the
  // return value.
  hit = {};
  return false;
}

void RaycastCanvasesAll(Vec2 screen, std::vector<RaycastResult>& hits) {
  hits.clear();
  CanvasPass::Run();
  const auto& order = Registry().order;
  for (size_t i = order.size(); i-- > 0;) {
    Canvas* c = order[i];
    if (!Raycasts(c)) continue;
    const auto entries = c->entries();
    // Runs backwards within a canvas as well as across canvases, which gives the topmost-first
    // order with no sorting.
    for (size_t k = entries.size(); k-- > 0;)
      if (Hits(*c, entries[k], screen)) hits.push_back(MakeResult(c, entries[k], screen));
  }
}

// ---------------------------------------------------------------------------------------------

void RegisterUiComponents() {
  ComponentRegistry::Register<Canvas>();
  ComponentRegistry::Register<CanvasScaler>();
  ComponentRegistry::Register<GraphicRaycaster>();
  ComponentRegistry::Register<EventSystem>();
  ComponentRegistry::Register<StandaloneInputModule>();
  ComponentRegistry::Register<RectTransform>();
  ComponentRegistry::Register<Image>();
  ComponentRegistry::Register<Text>();
  ComponentRegistry::Register<Button>();
  ComponentRegistry::Register<Toggle>();
  ComponentRegistry::Register<ToggleGroup>();
  ComponentRegistry::Register<ScrollRect>();
  ComponentRegistry::Register<CanvasGroup>();
  ComponentRegistry::Register<RectMask2D>();
}

}  // namespace platform
