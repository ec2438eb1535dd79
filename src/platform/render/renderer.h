#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace platform {

class Texture;

// One vertex of textured geometry, in screen pixels (origin top left, y down, as SDL draws).
struct Vertex {
  Vec2 position;
  Color color;
  Vec2 uv;
};

// The drawing surface of the engine context: a window's renderer, or an offscreen software
// renderer (tests and headless runs) that needs no display. All coordinates are pixels with the
// origin at the top left.
class Renderer {
 public:
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Null (with a log line) when SDL cannot make one.
  static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
  // With `error`, a failure is told there instead of logged.
  static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, bool vsync,
                                                   std::string* error = nullptr);
  // The renderer of the current engine context, or null (no drawing at all).
  static Renderer* current();
  static void SetCurrent(Renderer* renderer);

  bool offscreen() const { return window_ == nullptr; }
  int width() const;
  int height() const;
  // The offscreen surface follows the screen size; a window renderer follows its window.
  void Resize(int width, int height);

  void Clear(Color color);
  void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                    std::span<const int> indices);
  // A quad with corners in the order top-left, top-right, bottom-right, bottom-left and the
  // matching texture coordinates.
  void DrawQuad(const Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], Color tint);
  void FillQuad(const Vec2 (&corners)[4], Color color);
  void DrawLine(Vec2 a, Vec2 b, Color color);
  void DrawCircle(Vec2 centre, float radius, Color color);
  // Limits drawing to a rectangle (scroll views); ClearClip lifts the limit.
  void SetClip(int x, int y, int width, int height);
  void ClearClip();
  void Present();
  // Whether a window's present waits for the display's refresh; false when it cannot be set.
  bool SetVSync(bool vsync);

  // Reads back what was drawn (before Present for a window).
  bool SavePng(const std::string& path);
  Color ReadPixel(int x, int y);

  SDL_Renderer* sdl() const { return renderer_; }
  // Makes a texture from RGBA pixels (straight alpha), e.g. for generated art.
  std::shared_ptr<Texture> CreateTexture(int width, int height, const void* rgba_pixels);
  // Uploads a surface (kept by the caller); null when the upload fails.
  std::shared_ptr<Texture> CreateTextureFromSurface(SDL_Surface* surface);
  size_t liveTextureCount() const { return textures_.size(); }
  // Draw requests of the last presented frame.
  int drawCallsLastFrame() const { return last_draw_calls_; }

 private:
  friend class Texture;
  Renderer() = default;
  std::shared_ptr<Texture> Adopt(SDL_Texture* texture, int width, int height);
  void Forget(Texture* texture);
  bool MakeTarget(int width, int height);
  // Offscreen: makes the target when first drawn into.
  void NeedTarget();

  SDL_Renderer* renderer_ = nullptr;
  int draw_calls_ = 0;
  int last_draw_calls_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen: the renderer's own (tiny) surface
  bool target_failed_ = false;
  SDL_Texture* target_ = nullptr;  // offscreen: what is drawn into, of the screen's size
  int width_ = 0, height_ = 0;     // offscreen size
  bool software_ = false;
  std::vector<Texture*> textures_;  // released when the renderer goes
  std::vector<SDL_Vertex> scratch_;
};

}  // namespace platform
