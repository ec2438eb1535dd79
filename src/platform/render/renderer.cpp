/*
 * Draws textured quads, triangles, lines and circles through SDL's 2D renderer, into a window or
 * an offscreen texture. Drawing, clipping, reading and presenting calls start with NeedTarget,
 * which makes the offscreen texture on first use and does nothing for a window. DrawQuad and
 * FillQuad use SDL's rectangle calls where the corners allow it and otherwise pass two triangles
 * to DrawGeometry. Textures created here are registered in textures_ without being owned, so that
 * the destructor can empty those still held elsewhere. Draw calls are counted in draw_calls_ until
 * Present moves the count to last_draw_calls_.
 */
#include "platform/render/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/render/image_library.h"
#include "platform/render/render_context.h"
#include "platform/render/texture.h"

namespace platform {

namespace {

// Clamping keeps the cast in range and the added half rounds to nearest: 0.5 gives 128, and 1
// gives 255.5, cut to 255.
Uint8 Byte(float v) {
  return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

SDL_Color ToSdl(Color c) {
  return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// Only float noise is removed: 99.995 becomes 100, while 99.95 stays as it is.
float Snap(float pixels) {
  const float whole = std::round(pixels);
  return std::abs(pixels - whole) < 0.01f ? whole : pixels;
}

// Textures sample smoothly when scaled; every texture blends by its alpha.
void PrepareTexture(SDL_Texture* t) {
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
}

}  // namespace

Renderer::~Renderer() {
  if (Engine* e = Engine::CurrentOrNull()) {
    auto& ctx = e->statics().Get<RenderContext>();
    // Another renderer may have become the current one since; that one must stay set.
    if (ctx.renderer == this) ctx.renderer = nullptr;
  }
  // Textures still held elsewhere become empty shells rather than dangle.
  for (Texture* t : textures_) {
    // Textures go before the renderer, because SDL_DestroyRenderer frees the textures made with it
    // and a later destroy would touch freed memory.
    if (t->sdl_) SDL_DestroyTexture(t->sdl_);
    t->sdl_ = nullptr;
    t->owner_ = nullptr;
  }
  textures_.clear();
  if (target_) SDL_DestroyTexture(target_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  // The software renderer draws into this surface, so it is freed after the renderer.
  if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
  std::unique_ptr<Renderer> r(new Renderer());
  // The software renderer draws into a target texture of the screen's size, so a resize keeps
  // every texture (a surface-bound renderer would have to be remade). The target is made when
  // first drawn into: a headless run draws only for its screenshots, and a target of the
  // screen's size is megabytes of memory cleared.
  r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  if (r->surface_) r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
  if (!r->renderer_) {
    Log::Error(std::string("Cannot make the offscreen renderer: ") + SDL_GetError());
    return nullptr;
  }
  r->width_ = std::max(1, width);
  r->height_ = std::max(1, height);
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  r->software_ = true;
  return r;
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, bool vsync,
                                                    std::string* error) {
  std::unique_ptr<Renderer> r(new Renderer());
  r->window_ = window;
  const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  r->renderer_ = SDL_CreateRenderer(window, -1, flags);
  // Without an accelerated driver a software renderer will do, and vsync is then not asked for.
  if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r->renderer_) {
    std::string why = std::string("Cannot make the window's renderer: ") + SDL_GetError();
    if (error)
      *error = std::move(why);
    else
      Log::Error(why);
    return nullptr;
  }
  SDL_RendererInfo info;
  // Asked of SDL rather than inferred from the flags requested, since DrawQuad places pictures
  // differently on a software renderer.
  if (SDL_GetRendererInfo(r->renderer_, &info) == 0)
    r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_SetRenderDrawBlendMode(r->renderer_, SDL_BLENDMODE_BLEND);
  return r;
}

// A failure is remembered, so it is logged once and not retried at every draw. Resize to a
// different size clears the mark while there is no target.
void Renderer::NeedTarget() {
  if (!offscreen() || target_ || target_failed_) return;
  if (MakeTarget(width_, height_)) return;
  target_failed_ = true;
  Log::Error(std::string("Cannot make the offscreen renderer's picture: ") + SDL_GetError());
}

bool Renderer::MakeTarget(int width, int height) {
  // Unbinds the old target first, so the texture destroyed next is not the one being drawn into.
  // Its picture is not carried over to the new one.
  SDL_SetRenderTarget(renderer_, nullptr);
  if (target_) SDL_DestroyTexture(target_);
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width,
                              height);
  if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0) return false;
  // The recorded size changes only once the new target exists and is bound.
  width_ = width;
  height_ = height;
  return true;
}

Renderer* Renderer::current() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->statics().Get<RenderContext>().renderer : nullptr;
}

// Keeps a plain pointer and takes no ownership; the destructor clears it if it still names that
// renderer.
void Renderer::SetCurrent(Renderer* renderer) {
  Statics<RenderContext>().renderer = renderer;
}

int Renderer::width() const {
  if (offscreen()) return width_;
  // A window's size can change at any time, so it is asked for at each call, in output pixels.
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int Renderer::height() const {
  if (offscreen()) return height_;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void Renderer::Resize(int width, int height) {
  if (!offscreen() || width <= 0 || height <= 0) return;
  if (width == width_ && height == height_) return;
  // Nothing has been drawn yet: noting the size is enough, as NeedTarget makes the target at that
  // size later.
  if (!target_) {
    width_ = width;
    height_ = height;
    target_failed_ = false;
    return;
  }
  if (!MakeTarget(width, height))
    Log::Error(std::string("Cannot resize the offscreen renderer: ") + SDL_GetError());
}

void Renderer::Clear(Color color) {
  NeedTarget();
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderClear(renderer_);
}

void Renderer::DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const int> indices) {
  NeedTarget();
  ++draw_calls_;
  // A null texture means plain coloured triangles, but a texture whose SDL texture is gone draws
  // nothing.
  if (vertices.empty() || (texture && !texture->sdl())) return;
  // The buffer is a member so that its memory is reused from one call to the next.
  scratch_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    scratch_[i] = {{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}};
  }
  SDL_Texture* t = texture ? texture->sdl() : nullptr;
  // The copy path of DrawQuad leaves its tint set on the texture, so it is reset here.
  if (t) {
    // Vertex colours tint; the texture's own modulation must not tint twice.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  // Without indices SDL takes the vertices in order, three to a triangle.
  SDL_RenderGeometry(renderer_, t, scratch_.data(), static_cast<int>(scratch_.size()),
                     indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()));
}

// The corners run round the quad: c[0] to c[1] is the picture's top edge, c[0] to c[3] its left
// edge, and c[2] lies opposite c[0]. uv follows the same order.
void Renderer::DrawQuad(const Texture* texture, const Vec2 (&c)[4], const Vec2 (&uv)[4],
                        Color tint) {
  NeedTarget();
  ++draw_calls_;
  if (!texture || !texture->sdl() || tint.a <= 0.f) return;
  // A rectangle of the texture landing on a rotated (or mirrored) rectangle of the screen goes
  // through the copy path, which is much faster than triangles on the software renderer.
  const bool uv_rect = uv[0].y == uv[1].y && uv[1].x == uv[2].x && uv[2].y == uv[3].y &&
                       uv[3].x == uv[0].x && uv[0].x < uv[1].x && uv[0].y < uv[3].y;
  const Vec2 u = c[1] - c[0], v = c[3] - c[0];
  const float w = std::sqrt(Dot(u, u)), h = std::sqrt(Dot(v, v));
  if (w < 1e-4f || h < 1e-4f) return;
  // How far c[2] lies from where a parallelogram would put it.
  const Vec2 d = c[2] - (c[1] + v);
  // The dot product divided by both lengths is the cosine of the corner, so the edges may be about
  // 0.06 degrees off square; the last corner may be off by less than 0.05 pixels in all.
  const bool rect = std::abs(Dot(u, v)) <= 1e-3f * w * h && std::abs(d.x) + std::abs(d.y) < 0.05f;
  if (!uv_rect || !rect) {
    const Vertex verts[4] = {
        {c[0], tint, uv[0]}, {c[1], tint, uv[1]}, {c[2], tint, uv[2]}, {c[3], tint, uv[3]}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(texture, verts, kIndices);
    return;
  }
  SDL_Texture* t = texture->sdl();
  const SDL_Color col = ToSdl(tint);
  SDL_SetTextureColorMod(t, col.r, col.g, col.b);
  SDL_SetTextureAlphaMod(t, col.a);

  const bool whole = uv[0].x == 0.f && uv[0].y == 0.f && uv[2].x == 1.f && uv[2].y == 1.f;
  SDL_Rect src{0, 0, 0, 0};
  if (!whole) {
    const float full_w = static_cast<float>(texture->width()),
                full_h = static_cast<float>(texture->height());
    // Both edges are rounded and then subtracted, so neighbouring cells share their border: thirds
    // of a 100 pixel texture start at 0, 33 and 67 and are 33, 34 and 33 wide. A sliver still gets
    // one pixel.
    src.x = static_cast<int>(std::lround(uv[0].x * full_w));
    src.y = static_cast<int>(std::lround(uv[0].y * full_h));
    src.w = std::max(1, static_cast<int>(std::lround(uv[2].x * full_w)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(uv[2].y * full_h)) - src.y);
  }
  // The rectangle is built round the centre because SDL turns it about its own centre when given
  // no other point.
  const Vec2 centre = (c[0] + c[2]) * 0.5f;
  // Sizes a hair off a whole pixel come from float noise; SDL truncates them, which would turn
  // a plain copy into a one pixel shorter, scaled (slow and blurred) one.
  float sw = Snap(w), sh = Snap(h);
  // Art rasterized for this size is within a pixel of it: copied at its own size it is neither
  // scaled (slow on the software renderer) nor resampled (soft), and sits on whole pixels.
  const float tw = static_cast<float>(whole ? texture->width() : src.w),
              th = static_cast<float>(whole ? texture->height() : src.h);
  // Both sides must be within a pixel: 64 x 64 art meant for 63.4 x 63.4 is drawn at 64 x 64, but
  // a quad of 63.4 x 80 is scaled.
  const bool unscaled = std::abs(sw - tw) < 1.f && std::abs(sh - th) < 1.f;
  if (unscaled) sw = tw, sh = th;
  SDL_FRect dst{centre.x - sw * 0.5f, centre.y - sh * 0.5f, sw, sh};
  // A scaled picture on an accelerated renderer keeps its fractional position; the others move to
  // whole pixels, for example from 68.25 to 68.
  if (software_ || unscaled) {
    // The software renderer truncates positions; rounding puts the picture where it belongs.
    dst.x = std::round(dst.x);
    dst.y = std::round(dst.y);
  }
  // y points down, so an unmirrored quad has a positive cross product of its edges.
  const bool mirrored = u.x * v.y - u.y * v.x < 0;
  // A horizontal flip reverses the top edge, so the rotation is measured from the reversed edge.
  // For u = (-10, 0) and v = (0, 10) the cross product is -100, the axis (10, 0) and the angle 0,
  // leaving the flip alone.
  const Vec2 axis = mirrored ? Vec2{-u.x, -u.y} : u;
  // With y pointing down a positive angle turns clockwise, which is also SDL's direction: a top
  // edge running straight down gives 90.
  double angle = std::atan2(axis.y, axis.x) * 180.0 / std::numbers::pi;
  SDL_RendererFlip flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  // For u = (10, 0) and v = (0, -10) the axis points left, and atan2 may give 180 or -180
  // depending on the sign of zero, hence the inner abs. Half a turn with a horizontal flip equals
  // a vertical flip.
  if (mirrored && std::abs(std::abs(angle) - 180.0) < 1e-3) {
    // A vertical mirror: no rotation needed.
    angle = 0;
    flip = SDL_FLIP_VERTICAL;
  }
  if (std::abs(angle) < 1e-3 && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(renderer_, t, whole ? nullptr : &src, &dst);
  else
    SDL_RenderCopyExF(renderer_, t, whole ? nullptr : &src, &dst, angle, nullptr, flip);
}

void Renderer::FillQuad(const Vec2 (&c)[4], Color color) {
  NeedTarget();
  ++draw_calls_;
  if (color.a <= 0.f) return;
  // Exact comparison: a quad that is even slightly rotated, or whose first edge is vertical, takes
  // the triangle path below.
  if (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) {
    const SDL_Color col = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    // The smaller coordinates and absolute lengths let a mirrored quad give the same rectangle.
    const float x0 = std::min(c[0].x, c[1].x), y0 = std::min(c[0].y, c[3].y);
    const SDL_FRect r{x0, y0, std::abs(c[1].x - c[0].x), std::abs(c[3].y - c[0].y)};
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  const Vertex verts[4] = {
      {c[0], color, {}}, {c[1], color, {}}, {c[2], color, {}}, {c[3], color, {}}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  DrawGeometry(nullptr, verts, kIndices);
}

void Renderer::DrawLine(Vec2 a, Vec2 b, Color color) {
  NeedTarget();
  ++draw_calls_;
  const SDL_Color col = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
}

void Renderer::DrawCircle(Vec2 centre, float radius, Color color) {
  NeedTarget();
  ++draw_calls_;
  if (radius <= 0) return;
  constexpr int kMaxSegments = 96;
  SDL_FPoint points[kMaxSegments + 1];
  // Larger circles get more segments, within limits: radius 4 gives 14, raised to 16; radius 40
  // gives 32; from radius 168 on it stays at 96.
  const int n = std::clamp(static_cast<int>(radius * 0.5f) + 12, 16, kMaxSegments);
  // Runs to n inclusive, so the last point meets the first and closes the outline; this is why the
  // array has one element more than the most segments.
  for (int i = 0; i <= n; ++i) {
    const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
    points[i] = {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
  }
  const SDL_Color col = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  SDL_RenderDrawLinesF(renderer_, points, n + 1);
}

void Renderer::SetClip(int x, int y, int width, int height) {
  // The target has to be bound before the clip is set, as SDL's clip does not carry over to a
  // newly bound target.
  NeedTarget();
  const SDL_Rect r{x, y, std::max(0, width), std::max(0, height)};
  SDL_RenderSetClipRect(renderer_, &r);
}

void Renderer::ClearClip() {
  NeedTarget();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::Present() {
  NeedTarget();
  last_draw_calls_ = draw_calls_;
  draw_calls_ = 0;
  // Offscreen there is nothing to show, but SDL may still hold queued drawing; the flush carries
  // it out.
  if (offscreen())
    SDL_RenderFlush(renderer_);
  else
    SDL_RenderPresent(renderer_);
}

// True only for a window whose driver accepted the change; offscreen it is false.
bool Renderer::SetVSync(bool vsync) {
  return !offscreen() && SDL_RenderSetVSync(renderer_, vsync ? 1 : 0) == 0;
}

bool Renderer::SavePng(const std::string& path) {
  NeedTarget();
  const int w = width(), h = height();
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                         shot->pitch) == 0;
  const char* why = nullptr;
  const ImageLibrary* img = ImageLibrary::Get(&why);
  // Puts the reason where the log line below reads it, so a missing image library is reported like
  // an SDL failure.
  if (!img) SDL_SetError("%s", why);
  ok = ok && img && img->IMG_SavePNG(shot, path.c_str()) == 0;
  if (!ok) Log::Error("Cannot save the screenshot " + path + ": " + SDL_GetError());
  if (shot) SDL_FreeSurface(shot);
  return ok;
}

// A failed read gives transparent black, which the caller cannot tell from a pixel of that colour.
Color Renderer::ReadPixel(int x, int y) {
  NeedTarget();
  const SDL_Rect r{x, y, 1, 1};
  Uint32 px = 0;
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0)
    return {0, 0, 0, 0};
  // The format has alpha in the top byte, then red, green and blue: 0xFF336699 reads as red 0.2,
  // green 0.4, blue 0.6 and alpha 1.
  auto ch = [px](int shift) { return static_cast<float>((px >> shift) & 0xff) / 255.f; };
  return {ch(16), ch(8), ch(0), ch(24)};
}

std::shared_ptr<Texture> Renderer::Adopt(SDL_Texture* texture, int width, int height) {
  PrepareTexture(texture);
  auto t = std::make_shared<Texture>(texture, width, height);
  t->owner_ = this;
  // The texture remembers its slot so that Forget finds it without a search.
  t->owner_index_ = textures_.size();
  textures_.push_back(t.get());
  return t;
}

void Renderer::Forget(Texture* texture) {
  const size_t i = texture->owner_index_;
  if (i >= textures_.size() || textures_[i] != texture) return;
  // The last entry fills the gap and learns its new slot, so removal takes constant time but
  // changes the order: forgetting A in A, B, C leaves C, B. Removing the last entry just assigns
  // it to itself.
  textures_[i] = textures_.back();
  textures_[i]->owner_index_ = i;
  textures_.pop_back();
  texture->owner_ = nullptr;
}

// Expects rows of width * 4 bytes without padding, in the byte order red, green, blue, alpha. The
// surface only borrows the pixels and the texture gets a copy, so the caller may release them
// after the return.
std::shared_ptr<Texture> Renderer::CreateTexture(int width, int height, const void* rgba_pixels) {
  if (width <= 0 || height <= 0 || !rgba_pixels) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(rgba_pixels), width, height,
                                                      32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto t = CreateTextureFromSurface(s);
  SDL_FreeSurface(s);
  return t;
}

// The surface stays the caller's to free, whether or not a texture is made.
std::shared_ptr<Texture> Renderer::CreateTextureFromSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  // The renderer picks its own pixel format, so drawing needs no conversion later.
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!t) {
    Log::Error(std::string("Cannot make a texture: ") + SDL_GetError());
    return nullptr;
  }
  return Adopt(t, surface->w, surface->h);
}

}  // namespace platform
